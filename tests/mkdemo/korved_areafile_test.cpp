// korved -w end to end on a generated demo setup: run without a terminal,
// it writes areafile.inc into the data directory, prints only its banner
// on standard output (no terminal control at all) and ends with 0; an
// areafile that cannot be written ends with 1 and the report.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace {

using e2e::slurp;
using Result = e2e::ProcessResult;

class KorvedAreafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "korvedw.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    demo_ = root_ / "demo";
    const std::string cmd = std::string(KORVANE_BIN_DIR) + "/mkdemo " + demo_.string() + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override { fs::remove_all(root_); }

  // korved with standard input from /dev/null and both outputs in files:
  // no terminal anywhere, as under cron.
  Result korved(std::vector<std::string> args) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.noTerminal = true;
    setup.env = {{"KORVANE_HOME", (root_ / "home").string()}};
    return e2e::runProcess(std::string(KORVANE_BIN_DIR) + "/korved", std::move(args), setup);
  }

  std::vector<std::string> areafileLines() {
    std::vector<std::string> lines;
    std::istringstream in(slurp(demo_ / "areafile.inc"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path root_, demo_;
};

TEST_F(KorvedAreafileTest, WritesTheAreafileHeadless) {
  const Result r = korved({"-w", "-c", (demo_ / "korved.cfg").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "\nKorvane/386 1.51.1\n");
  // Only the status texts: the generated configuration reads without a fault.
  EXPECT_EQ(r.err, "Reading configuration...\nConfiguration read.\nWriting the areafile...\n");

  const std::vector<std::string> lines = areafileLines();
  ASSERT_EQ(lines.size(), 2u + 4u + 12u);
  EXPECT_EQ(lines[0], "; Areafile created by Korvane 1.51.1");
  EXPECT_EQ(lines[1], "");
  // Group sort (the default) in the configured group order: netmail,
  // echomail, local, each under its heading, tags in order inside a group.
  const std::string pathNet = (demo_ / "bases/netmail").string();
  const std::string pathLong = (demo_ / "bases/linuxusr").string();
  const int pathWidth = static_cast<int>(pathLong.size());
  char want[512];
  std::snprintf(want, sizeof want, "AREADEF %-14s %-44s %5s %-5s %-7s %-*s %s (%s) \"\"", "FIDO.GENERAL",
                "\"General chat for FidoNet sysops and points\"", "E", "Echom", "JAM", pathWidth,
                (demo_ / "bases/fidogen").c_str(), "2:280/1027.4", "LOC");
  std::vector<std::string> firstWords;
  for (const std::string& l : lines) firstWords.push_back(l.substr(0, l.find(' ', 8)));
  EXPECT_EQ(std::vector<std::string>(firstWords.begin() + 2, firstWords.end()),
            (std::vector<std::string>{"AREASEP N", "AREADEF NET.ARCHIVE", "AREADEF NETMAIL", "AREASEP E",
                                      "AREADEF FIDO.GENERAL", "AREADEF LINUX.USER", "AREADEF MODEM.TALK",
                                      "AREADEF R24.SYSOP", "AREADEF TECH.HELP", "AREADEF TREFFPUNKT",
                                      "AREASEP L", "AREADEF LOCAL.BBS",
                                      "AREADEF LOCAL.NOTES", "AREASEP R", "AREADEF RU.FIDO",
                                      "AREADEF RU.MODEM"}));
  EXPECT_EQ(lines[6], want);
  std::snprintf(want, sizeof want, "AREADEF %-14s %-44s %5s %-5s %-7s %-*s %s (%s) \"\"", "NETMAIL",
                "\"Netmail to and from this point\"", "N", "Netma", "Opus", pathWidth, pathNet.c_str(),
                "2:280/1027.4", "PVT LOC");
  EXPECT_EQ(lines[4], want);
  std::snprintf(want, sizeof want, "AREADEF %-14s %-44s %5s %-5s %-7s %-*s %s (%s) \"\"", "R24.SYSOP",
                "\"Region 24 sysop echo\"", "E", "Echom", "Hudson", pathWidth, "1", "2:280/1027.4", "LOC");
  EXPECT_EQ(lines[9], want);
  EXPECT_EQ(lines[2], "AREASEP N              \"Netmail\"");
}

TEST_F(KorvedAreafileTest, AnAreafileThatCannotBeWrittenEndsWithOne) {
  std::string cfg = slurp(demo_ / "korved.cfg");
  cfg += "\nDataPath " + (root_ / "no-such-dir").string() + "\n";
  std::ofstream(demo_ / "broken.cfg") << cfg;
  const Result r = korved({"-w", "-c", (demo_ / "broken.cfg").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Cannot write file " + (root_ / "no-such-dir/areafile.inc").string() + "."),
            std::string::npos)
      << r.err;
}

TEST_F(KorvedAreafileTest, AConfigurationWithoutAreasWritesNothing) {
  std::ofstream(demo_ / "empty.cfg") << "Address 2:280/1027.4\nUserName \"Mara Lindqvist\"\nDataPath "
                                     << demo_.string() << "\n";
  const Result r = korved({"-w", "-c", (demo_ / "empty.cfg").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("No message areas are configured."), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(demo_ / "areafile.inc"));
}

}  // namespace
