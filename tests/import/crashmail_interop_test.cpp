// Interop with crashmail: a packet is tossed by it into JAM and *.MSG echo
// areas and a netmail area; korved -w, run headless on a configuration that
// imports crashmail's configuration, must list exactly the areas crashmail
// keeps bases for, with the tossed mail found in them by kvmsg. Then
// crashexport writes the AREAS.BBS of the same configuration, and its
// import must give the same echo areas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/config/arealist.h"
#include "tests/config/config_fixture.h"
#include "tests/e2e/process_run.h"
#include "tests/msgbase/pkt_support.h"

namespace fs = std::filesystem;

namespace {

using pkttest::Addr4;
using pkttest::PktMessage;

const Addr4 kSelf{2, 250, 10, 0};
const Addr4 kPeer{2, 250, 1, 0};

// One AREADEF line of areafile.inc: kind (the column holds its first five
// letters), format and path (board for Hudson).
struct Listed {
  std::string kind, format, path;
  friend bool operator==(const Listed&, const Listed&) = default;
};
void PrintTo(const Listed& l, std::ostream* os) { *os << l.kind << " " << l.format << " " << l.path; }

std::map<std::string, Listed> areafileAreas(const std::string& text) {
  static const std::regex def(
      R"re(^AREADEF (\S+)\s+"(?:[^"\\]|\\.)*"\s+\S*\s+(Echom|Netma|Local)\s+(Opus|Hudson|JAM|Squish)\s+(\S+))re");
  std::map<std::string, Listed> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, def)) out[m[1]] = {m[2], m[3], m[4]};
  }
  return out;
}

PktMessage message(const std::string& subject, const std::vector<std::string>& lines) {
  PktMessage m;
  m.orig = kPeer;
  m.dest = kSelf;
  m.written.tm_year = 124;
  m.written.tm_mon = 4;
  m.written.tm_mday = 30;
  m.written.tm_hour = 12;
  m.from = "Peer Sysop";
  m.to = "All";
  m.subject = subject;
  m.lines = lines;
  return m;
}

PktMessage echo(const std::string& area, const std::string& subject) {
  return message(subject, {"AREA:" + area, "Text of " + subject + ".", "--- TestPkt",
                           " * Origin: The peer (2:250/1)", "SEEN-BY: 250/1 10", "\x01PATH: 250/1"});
}

class CrashmailInterop : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    crashmail_ = pkttest::findProgram("crashmail");
    crashexport_ = pkttest::findProgram("crashexport");
    if (crashmail_.empty() || crashexport_.empty())
      GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
  }
  // The subjects of the messages kvmsg lists in base (kind:path).
  std::vector<std::string> subjects(const std::string& base) {
    e2e::ProcessSetup setup;
    setup.scratch = dir() / "kvmsg";
    fs::create_directories(setup.scratch);
    const e2e::ProcessResult r = e2e::runProcess(std::string(KORVANE_BIN_DIR) + "/kvmsg", {"list", base}, setup);
    EXPECT_EQ(r.exitCode, 0) << base << ": " << r.err;
    std::vector<std::string> out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::istringstream cols(line);
      for (std::string c; std::getline(cols, c, '\t');) f.push_back(c);
      if (f.size() > 4) out.push_back(f[4]);
    }
    return out;
  }
  std::string crashmail_, crashexport_;
};

TEST_F(CrashmailInterop, ImportedAreasHoldWhatCrashmailTossed) {
  const std::string root = dir().string();
  std::string cfg = pkttest::crashmailConfig(root, kSelf, kPeer,
                                             {{"NETMAIL", "JAM", root + "/netmail"},
                                              {"ECHO.JAM", "JAM", root + "/echojam"},
                                              {"ECHO.MSG", "MSG", root + "/echomsg"}});
  cfg += "DESCRIPTION \"Messages in MSG files\"\nGROUP B\n"
         "AREA \"PASS.THRU\" 2:250/10\nEXPORT 2:250/1\n"
         "AREA \"DEFAULT\" 2:250/10 JAM \"" + root + "/%a\"\n"
         "LOCALAREA \"LOCAL\" 2:250/10 JAM \"" + root + "/local\"\n";
  writeFile("crashmail.prefs", cfg);
  PktMessage net = message("Netmail", {"\x01INTL 2:250/10 2:250/1", "\x01MSGID: 2:250/1 44444444", "Hi."});
  net.to = "Test Sysop";
  net.attr = 1;
  writeFile("in/0badcafe.pkt",
            pkttest::buildPacket(kPeer, kSelf, net.written,
                                 {echo("ECHO.JAM", "First jam"), echo("ECHO.MSG", "Only msg"),
                                  echo("ECHO.JAM", "Second jam"), echo("PASS.THRU", "Passing"), net}));
  const int rc = pkttest::runProgram({crashmail_, "SETTINGS", root + "/crashmail.prefs", "TOSS", "NOSECURITY"},
                                     root + "/run.log");
  ASSERT_EQ(rc, 0) << e2e::slurp(root + "/run.log") << e2e::slurp(root + "/crashmail.log");

  // korved -w, headless, on a configuration that takes its areas from crashmail.
  fs::create_directories(dir() / "kv");
  writeFile("kv/korved.cfg", "UserName \"Test Sysop\"\nDataPath " + root + "/kv\nAreaFile CrashMail " + root +
                                 "/crashmail.prefs\n");
  e2e::ProcessSetup setup;
  setup.scratch = dir() / "korved";
  setup.noTerminal = true;
  setup.env = {{"KORVANE_HOME", root + "/home"}};
  fs::create_directories(setup.scratch);
  const e2e::ProcessResult r =
      e2e::runProcess(std::string(KORVANE_BIN_DIR) + "/korved", {"-w", "-c", root + "/kv/korved.cfg"}, setup);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::map<std::string, Listed> listed = areafileAreas(e2e::slurp(dir() / "kv" / "areafile.inc"));
  // The bases crashmail keeps: no template, no pass-through area.
  const std::map<std::string, Listed> want{
      {"NETMAIL", {"Netma", "JAM", root + "/netmail"}},
      {"ECHO.JAM", {"Echom", "JAM", root + "/echojam"}},
      {"ECHO.MSG", {"Echom", "Opus", root + "/echomsg"}},
      {"LOCAL", {"Local", "JAM", root + "/local"}},
  };
  EXPECT_EQ(listed, want) << e2e::slurp(dir() / "kv" / "areafile.inc");
  EXPECT_EQ(subjects("jam:" + root + "/echojam"), (std::vector<std::string>{"First jam", "Second jam"}));
  EXPECT_EQ(subjects("msg:" + root + "/echomsg"), (std::vector<std::string>{"Only msg"}));
  EXPECT_EQ(subjects("jam:" + root + "/netmail"), (std::vector<std::string>{"Netmail"}));

  // crashexport's AREAS.BBS of the same configuration: the same echo areas.
  const std::string bbs = root + "/areas.bbs";
  ASSERT_EQ(pkttest::runProgram({crashexport_, root + "/crashmail.prefs", bbs, "AREASBBS"}, root + "/export.log"), 0)
      << e2e::slurp(root + "/export.log");
  EXPECT_EQ(readCfg("AreaFile AreasBbs " + bbs + "\n"), "");
  std::map<std::string, Listed> fromBbs;
  for (const AreaRecord& a : areaList().areas) {
    fromBbs[a.tag] = {a.kind() == 1 ? "Echom" : "?", a.format() == 3 ? "JAM" : a.format() == 1 ? "Opus" : "?",
                      a.path};
  }
  std::map<std::string, Listed> echoes = want;
  std::erase_if(echoes, [](const auto& e) { return e.second.kind != "Echom"; });
  EXPECT_EQ(fromBbs, echoes) << e2e::slurp(bbs);
}

}  // namespace
