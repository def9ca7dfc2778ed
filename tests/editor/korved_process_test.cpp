// The built korved as a process: usage text, language file failures and a
// clean start-up, each with its exit code and exact output.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"

#include "common/le.h"

namespace fs = std::filesystem;

namespace {

using e2e::slurp;
using Result = e2e::ProcessResult;

class KorvedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "korved.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    home_ = root_ / "home";
    work_ = root_ / "work";
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs a program with KORVANE_HOME set to home_ and work_ as current
  // directory, capturing both output streams.
  Result run(const std::string& program, std::vector<std::string> args) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = work_;
    setup.env = {{"KORVANE_HOME", home_.string()}};
    return e2e::runProcess(program, std::move(args), setup);
  }

  // A copy of korved alone in a directory, so that no language file is
  // found beside it.
  std::string lonelyKorved() {
    const fs::path bin = root_ / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved", bin / "korved");
    return (bin / "korved").string();
  }
  void putLanguageFile(const fs::path& dir) {
    fs::create_directories(dir);
    fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", dir / "korved.lng", fs::copy_options::overwrite_existing);
  }

  const std::string korved_ = std::string(KORVANE_BIN_DIR) + "/korved";
  fs::path root_, home_, work_;
};

const char kUsageHead[] =
    "\nKorvane/386 1.51.1\n\nUsage: KORVED.EXE <options>\n\n"
    "       -h, --help             show this help\n"
    "       -w, --write            write areafile\n"
    "       -c <file>, --config    read config file [";
const char kUsageTail[] =
    "]\n"
    "       -sw, --screenwidth     set screen width\n"
    "       -sh, --screenheight    set screen height\n";

TEST_F(KorvedTest, HelpPrintsTheUsageAndExits255) {
  const Result r = run(korved_, {"-h"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, kUsageHead + (home_ / "korved.cfg").string() + kUsageTail);
  EXPECT_EQ(r.err, "");

  // An earlier -c shows in the brackets; a korved.cfg in the current
  // directory is the default otherwise.
  EXPECT_EQ(run(korved_, {"/C", "/etc/fido.cfg", "--HELP"}).out, kUsageHead + std::string("/etc/fido.cfg") + kUsageTail);
  std::ofstream(work_ / "korved.cfg") << "";
  const Result bad = run(korved_, {"-nonsense"});
  EXPECT_EQ(bad.exitCode, 255);
  EXPECT_EQ(bad.out, kUsageHead + std::string("korved.cfg") + kUsageTail);
  EXPECT_FALSE(fs::exists(home_)) << "nothing is touched before the command line is read";
}

// Past start-up, without a terminal and without -w, the editor stops before
// reading its configuration: this message and exit code 1.
const char kNoTerminal[] = "korved needs a terminal; with -w it writes the areafile without one.\n";

TEST_F(KorvedTest, GoodLanguageFileGetsThroughStartUpAndIsStampedOnce) {
  putLanguageFile(home_);
  const Result r = run(korved_, {"-c", "x.cfg", "-sw", "100"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kNoTerminal);
  const std::string stamped = slurp(home_ / "korved.lng");
  EXPECT_NE(le::get32(reinterpret_cast<const std::uint8_t*>(stamped.data()) + 138), 0u);
  EXPECT_EQ(run(korved_, {}).err, kNoTerminal);
  EXPECT_EQ(slurp(home_ / "korved.lng"), stamped) << "a stamped file is not written again";
}

TEST_F(KorvedTest, MissingLanguageFileIsCopiedFromBesideTheProgram) {
  // home_ does not exist yet: the copy beside the build's korved is taken.
  const Result r = run(korved_, {});
  EXPECT_EQ(r.err, kNoTerminal) << r.out;
  EXPECT_TRUE(fs::is_regular_file(home_ / "korved.lng"));
}

TEST_F(KorvedTest, CharsetMapsAreCopiedIntoAProgramDirectoryThatLacksThem) {
  // From an installation's share/korvane, and in a build tree from beside
  // korved; a map already there is never replaced.
  const fs::path bin = KORVANE_BIN_DIR;
  const fs::path share = root_ / "prefix" / "share" / "korvane";
  fs::create_directories(root_ / "prefix" / "bin");
  fs::create_directories(share);
  fs::copy_file(bin / "korved", root_ / "prefix" / "bin" / "korved");
  for (const char* f : {"korved.lng", "readmaps.dat", "writmaps.dat"}) fs::copy_file(bin / f, share / f);
  struct Case {
    const char* name;
    std::string program;
    fs::path pristine;
  };
  for (const Case& c : {Case{"installed", (root_ / "prefix" / "bin" / "korved").string(), share},
                        Case{"build tree", korved_, bin}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home_);
    EXPECT_EQ(run(c.program, {}).err, kNoTerminal);
    for (const char* f : {"korved.lng", "readmaps.dat", "writmaps.dat"})
      EXPECT_TRUE(fs::is_regular_file(home_ / f)) << f;
    EXPECT_EQ(slurp(home_ / "readmaps.dat"), slurp(c.pristine / "readmaps.dat"));
    EXPECT_EQ(slurp(home_ / "writmaps.dat"), slurp(c.pristine / "writmaps.dat"));

    fs::remove(home_ / "readmaps.dat");
    std::ofstream(home_ / "writmaps.dat", std::ios::trunc) << "mine";
    EXPECT_EQ(run(c.program, {}).err, kNoTerminal);
    EXPECT_EQ(slurp(home_ / "readmaps.dat"), slurp(c.pristine / "readmaps.dat"));
    EXPECT_EQ(slurp(home_ / "writmaps.dat"), "mine");
  }
}

TEST_F(KorvedTest, LanguageFileFailures) {
  const std::string korved = lonelyKorved();
  const std::string path = (home_ / "korved.lng").string();

  Result r = run(korved, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Error opening language file " + path + ".\n");

  putLanguageFile(home_);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  r = run(korved, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Error opening language file " + path + ".\n");
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

  std::string file = slurp(path);
  file[8] = 8;  // revision 8
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  r = run(korved, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Invalid language file. (required rev9.0)\n");

  file[8] = 9;
  file.resize(file.size() - 2);  // cut inside the last text
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  r = run(korved, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "CRC-error while reading language file.\n");

  // The current directory's file comes before the program directory's.
  putLanguageFile(work_);
  EXPECT_EQ(run(korved, {}).err, kNoTerminal);
}

TEST_F(KorvedTest, CommandLineErrorsComeBeforeTheLanguageFile) {
  const Result r = run(lonelyKorved(), {"-c"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, kUsageHead + (home_ / "korved.cfg").string() + kUsageTail);
}

// -w without a terminal: the configuration is read, the areafile written,
// status texts go to standard error, and the banner ends standard output.
TEST_F(KorvedTest, WriteAreafileHeadless) {
  const fs::path demo = root_ / "demo";
  ASSERT_EQ(std::system((std::string(KORVANE_BIN_DIR) + "/mkdemo '" + demo.string() + "' >/dev/null").c_str()), 0);
  const Result r = run(korved_, {"-w", "-c", (demo / "korved.cfg").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "\nKorvane/386 1.51.1\n");
  EXPECT_EQ(r.err, "Reading configuration...\nConfiguration read.\nWriting the areafile...\n");
  const std::string areafile = slurp(demo / "areafile.inc");
  EXPECT_EQ(areafile.rfind("; Areafile created by Korvane 1.51.1\n\n", 0), 0u) << areafile;
  EXPECT_NE(areafile.find("AREADEF"), std::string::npos);
}

TEST_F(KorvedTest, WriteAreafileFailuresEndWithExitCode1) {
  putLanguageFile(home_);
  // No area, address or name: the configuration is unusable, nothing is written.
  std::ofstream(work_ / "empty.cfg") << "; nothing\n";
  Result r = run(korved_, {"-w", "-c", "empty.cfg"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("No message areas are configured.\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Writing the areafile"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "\nKorvane/386 1.51.1\n");

  // A data directory that cannot be written: text 172 and exit code 1.
  std::ofstream(work_ / "one.cfg") << "Address 2:240/5853.7\nUserName \"Test User\"\n"
                                   << "DataPath " << (work_ / "missing" / "dir").string() << "\n"
                                   << "AreaDef LOCAL \"Local\" A Local Fido " << work_.string() << "/local .\n";
  r = run(korved_, {"-w", "-c", "one.cfg"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Cannot write file "), std::string::npos) << r.err;
}

}  // namespace
