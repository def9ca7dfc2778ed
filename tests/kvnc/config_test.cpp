// kvnc.cfg: keywords, faults with their texts, and the file name chosen by
// day of the year.
#include "kvnc/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvnc/compiler.h"

namespace fs = std::filesystem;

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvcfgXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

  // Reads a configuration text; returns the result, the printed text in out.
  int read(const std::string& text, _config& cfg, std::string& out, int yday = 125) {
    const fs::path p = dir_ / "kvnc.cfg";
    std::ofstream(p, std::ios::binary) << text;
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* mem = open_memstream(&buf, &len);
    const int r = read_config(p.string(), cfg, yday, mem);
    std::fclose(mem);
    out.assign(buf, len);
    std::free(buf);
    return r;
  }

  fs::path dir_;
};

TEST_F(ConfigTest, KeywordsAndComments) {
  _config cfg;
  std::string out;
  const std::string text =
      "# comment\n"
      "; another\n"
      "  \n"
      "nodelist /nl/NODELIST.122 ; cut here\n"
      "NODELIST /nl/points.txt points24\n"
      "NodeList /nl/boss.txt BOSS 3\n"
      "NODELIST \\nl\\zone.txt 21 22 23\n"  // a fifth word does not count

      "NODEPATH /out/dir\r\n"
      "INCLUDE 2:240/12\n"
      "EXCLUDE\t2:240/*\n"
      "|piped comment\n";
  ASSERT_EQ(read(text, cfg, out), 0) << out;
  EXPECT_EQ(out, "");
  ASSERT_EQ(cfg.count, 4);
  EXPECT_EQ(cfg.nodelist[0].file, "/nl/NODELIST.122");
  EXPECT_EQ(cfg.nodelist[0].type, kFidoNodelist);
  EXPECT_EQ(cfg.nodelist[0].zone, 0);
  EXPECT_EQ(cfg.nodelist[1].type, kPoints24);
  EXPECT_EQ(cfg.nodelist[1].zone, 2);
  EXPECT_EQ(cfg.nodelist[2].type, kBossPointlist);
  EXPECT_EQ(cfg.nodelist[2].zone, 3);
  EXPECT_EQ(cfg.nodelist[3].file, "/nl/zone.txt");
  EXPECT_EQ(cfg.nodelist[3].zone, 22);
  EXPECT_EQ(cfg.base, "/out/dir");
  ASSERT_EQ(cfg.include.count(), 1);
  EXPECT_STREQ(cfg.include.text(0), "2:240/12");
  ASSERT_EQ(cfg.exclude.count(), 1);
  EXPECT_STREQ(cfg.exclude.text(0), "2:240/*");
}

TEST_F(ConfigTest, FaultsAreReportedLineByLine) {
  _config cfg;
  std::string out;
  std::string text = "FOO bar\nNODELIST x.txt Fidonet\nNODELIST\n";
  for (int i = 0; i < 31; ++i) text += "NODELIST n" + std::to_string(i) + "\n";
  EXPECT_EQ(read(text, cfg, out), 4);
  EXPECT_EQ(out,
            "Unknown keyword 'FOO', line 1.\n"
            "Syntax error 'Fidonet', line 2.\n"
            "Syntax error 'NODELIST', line 3.\n"
            "Too many nodelists.\n");
  EXPECT_EQ(cfg.count, 30);
}

TEST_F(ConfigTest, MissingFile) {
  _config cfg;
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* mem = open_memstream(&buf, &len);
  EXPECT_EQ(read_config((dir_ / "none.cfg").string(), cfg, 0, mem), -1);
  std::fclose(mem);
  EXPECT_EQ(std::string(buf, len), "Error opening configuration " + (dir_ / "none.cfg").string() + ".\n");
  std::free(buf);

  // A directory, a device or a pipe is no configuration: never an empty one
  // (it would replace the indexes with empty ones), never read for ever.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  for (const std::string& name : {dir_.string(), std::string("/dev/zero"), (dir_ / "pipe").string()}) {
    mem = open_memstream(&buf, &len);
    EXPECT_EQ(read_config(name, cfg, 0, mem), -1);
    std::fclose(mem);
    EXPECT_EQ(std::string(buf, len), "Error opening configuration " + name + ": not a regular file.\n");
    std::free(buf);
  }
}

TEST_F(ConfigTest, WildcardNameClosestToToday) {
  for (const char* n : {"nodelist.120", "nodelist.127", "nodelist.000", "nodelist.txt", "NODELIST.200"})
    touch(n);
  fs::create_directory(dir_ / "nodelist.126");  // directories do not count
  const std::string d = dir_.string() + "/";
  EXPECT_EQ(resolve_nodelist(d + "nodelist.*", 125), d + "nodelist.127");
  EXPECT_EQ(resolve_nodelist(d + "nodelist.*", 123), d + "nodelist.120") << "tie: first by name";
  EXPECT_EQ(resolve_nodelist(d + "nodelist.*", 190), d + "NODELIST.200") << "names match in any case";
  EXPECT_EQ(resolve_nodelist(d + "nodelist.1?0", 125), d + "nodelist.120");
  EXPECT_EQ(resolve_nodelist(d + "other.*", 125), "");
  EXPECT_EQ(resolve_nodelist(d + "plain.name", 125), d + "plain.name");
}

// Names and addresses go through the common matcher, whose work grows with
// the text times the pattern, so a pattern of many stars ends at once.
TEST_F(ConfigTest, PatternsOfManyStarsEndQuickly) {
  const std::string longname = std::string(200, 'n') + ".123";
  touch(longname);
  const std::string d = dir_.string() + "/";
  EXPECT_EQ(resolve_nodelist(d + "*?*?*?*?*?*?*?*?x", 125), "");
  EXPECT_EQ(resolve_nodelist(d + "*?*?*?*?*?*?*?*?3", 125), d + longname);
  _config cfg;
  cfg.exclude.insertText("*?*?*?*?*?*?*?*?x");
  cfg.exclude.insertText("*?*?*?*?*?*?*?*?7");
  EXPECT_TRUE(address_wanted(cfg, aka{2, 240, 12, 0}));
  EXPECT_FALSE(address_wanted(cfg, aka{2, 240, 12, 7}));
}

// Nodelists copied from DOS are spelled NODELIST.122; a configuration may
// spell them either way, directories included.
TEST_F(ConfigTest, NamesAreFoundWithoutRegardToCase) {
  fs::create_directory(dir_ / "Nodes");
  std::ofstream(dir_ / "Nodes/nodelist.122") << "x";
  std::ofstream(dir_ / "Nodes/PNT5000.120") << "x";
  const std::string d = dir_.string() + "/";
  EXPECT_EQ(resolve_nodelist(d + "NODES/NODELIST.122", 0), d + "Nodes/nodelist.122");
  EXPECT_EQ(resolve_nodelist(d + "nodes\\Nodelist.122", 0), d + "Nodes/nodelist.122");
  EXPECT_EQ(resolve_nodelist(d + "NODES/NODELIST.*", 122), d + "Nodes/nodelist.122");
  EXPECT_EQ(resolve_nodelist(d + "nodes/pnt5000.*", 122), d + "Nodes/PNT5000.120");
  // A name found nowhere stays as written, so messages show what was asked.
  EXPECT_EQ(resolve_nodelist(d + "NODES/NONE.TXT", 0), d + "NODES/NONE.TXT");
  // The configured name is kept beside the resolved one.
  _config cfg;
  std::string out;
  ASSERT_EQ(read(std::string("NODELIST ") + d + "NODES/NODELIST.*\n", cfg, out, 122), 0) << out;
  EXPECT_EQ(cfg.nodelist[0].name, d + "NODES/NODELIST.*");
  EXPECT_EQ(cfg.nodelist[0].file, d + "Nodes/nodelist.122");
}

TEST(AddressWanted, IncludeWinsOverExclude) {
  _config cfg;
  cfg.exclude.insertText("2:240/*");
  cfg.include.insertText("2:240/12");
  EXPECT_TRUE(address_wanted(cfg, aka{2, 240, 12, 0})) << "a pattern without point names the node";
  EXPECT_FALSE(address_wanted(cfg, aka{2, 240, 12, 1}));
  EXPECT_FALSE(address_wanted(cfg, aka{2, 240, 13, 0}));
  EXPECT_TRUE(address_wanted(cfg, aka{2, 241, 13, 0}));
  EXPECT_TRUE(address_wanted(_config{}, aka{2, 240, 13, 0}));
}

}  // namespace
