// The real screen and key layers in a terminal: termdrive runs in tmux, keys
// go in through send-keys, the screen comes back through capture-pane, and
// every way out must leave the terminal as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process_run.h"
#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TerminalE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    dir = fs::temp_directory_path() / ("kvterm-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Runs termdrive with mode under a shell that records the terminal modes
  // before and after it and its exit status.
  void start(const std::string& mode, const std::string& prefix = "",
             const std::vector<std::string>& env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {
    const std::string script = prefix +
        "stty -g >\"$1/before\"; \"$2\" \"$3\"; echo \"exit=$?\"; stty -g >\"$1/after\"; exec sleep 60";
    ASSERT_TRUE(tmux().start({"sh", "-c", script, "sh", dir.string(), TERMDRIVE_PATH, mode}, env));
  }

  // The terminal is back as it was: modes, main screen, cursor, autowrap.
  void expectRestored(const std::string& exitText) {
    ASSERT_TRUE(tmux().waitForText(exitText)) << tmux().capture();
    ASSERT_TRUE(tmux().waitFor([&](const std::string&) { return fs::exists(dir / "after"); }));
    EXPECT_EQ(readFile(dir / "before"), readFile(dir / "after"));
    EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
  }

  // Sends one key and waits for the key test to list its line.
  void keyShows(const std::vector<std::string>& keys, const std::string& line, bool text = false) {
    if (text) tmux().sendText(keys[0]);
    else tmux().sendKeys(keys);
    EXPECT_TRUE(tmux().waitForText(line, 3000)) << "after " << keys[0] << ":\n" << tmux().capture();
  }

  fs::path dir;
  std::unique_ptr<e2e::TmuxSession> session = std::make_unique<e2e::TmuxSession>(80, 25);
  e2e::TmuxSession& tmux() { return *session; }
};

TEST_F(TerminalE2E, KeyTestShowsTheCodesOfTmuxKeys) {
  start("--keytest");
  ASSERT_TRUE(tmux().waitForText("Key test")) << tmux().capture();
  EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag}"), "1 0");
  keyShows({"F1"}, " 3B00  F1");
  keyShows({"Up"}, " 4800  Up");
  keyShows({"C-Left"}, " 7300  ^Left");
  keyShows({"C-PageUp"}, " 8400  ^PgUp");
  keyShows({"S-F1"}, " 5400  #F1");
  keyShows({"M-x"}, " 2D00  @X");
  keyShows({"C-c"}, " 2E03  ^C");  // a key, not a signal
  keyShows({"BTab"}, " 0F00  #Tab");
  keyShows({"a"}, " 1E61  a");
  keyShows({"\xc3\xa4"}, " 0084  \xc3\xa4", true);
  keyShows({"C-j"}, " 1C0A  ^Enter");
  keyShows({"Enter"}, " 1C0D  Enter");
  keyShows({"BSpace"}, " 0E08  Back");
  keyShows({"F12"}, " 8600  F12");
  keyShows({"Escape"}, " 011B  Esc");
  tmux().sendKeys({"Escape"});
  expectRestored("exit=0");
}

TEST_F(TerminalE2E, KorvedKeyTestNeedsNoConfiguration) {
  const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
  if (!fs::exists(korved)) GTEST_SKIP() << "korved is not built";
  // An empty home: no language file, no configuration anywhere.
  fs::create_directories(dir / "home");
  const std::string script =
      "cd \"$1/home\"; stty -g >\"$1/before\"; \"$2\" --keytest; echo \"exit=$?\"; "
      "stty -g >\"$1/after\"; exec sleep 60";
  ASSERT_TRUE(tmux().start({"sh", "-c", script, "sh", dir.string(), korved},
                           {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "KORVANE_HOME=" + (dir / "home").string()}));
  ASSERT_TRUE(tmux().waitForText("Key test")) << tmux().capture();
  keyShows({"F1"}, " 3B00  F1");
  // With tmux's extended keys, the terminal tells Ctrl-Enter and Ctrl-Tab apart.
  tmux().tmux({"set-option", "-s", "extended-keys", "on"});
  keyShows({"C-Enter"}, " 1C0A  ^Enter");
  keyShows({"C-Tab"}, " 9400  ^Tab");
  keyShows({"Escape"}, " 011B  Esc");
  tmux().sendKeys({"Escape"});
  expectRestored("exit=0");
}

TEST_F(TerminalE2E, DemoDrawsGlyphsBoxesAndColours) {
  start("--demo");
  ASSERT_TRUE(tmux().waitForText("Double box on blue")) << tmux().capture();
  const auto rows = e2e::lines(tmux().capture());
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(rows[0].substr(0, 9), "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90");  // ╔══
  EXPECT_NE(rows[1].find("\xe2\x95\x91 Double box on blue"), std::string::npos);
  EXPECT_NE(rows[3].find("\xe2\x95\x9f\xe2\x94\x80"), std::string::npos);  // ╟─ separator
  EXPECT_NE(rows[1].find("\xe2\x98\xba\xe2\x98\xbb\xe2\x99\xa5"), std::string::npos);  // ☺☻♥
  EXPECT_NE(rows[1].find("\xe2\x96\xba\xe2\x97\x84"), std::string::npos);  // ►◄ of 10h 11h
  EXPECT_NE(rows[1].find("\xe2\x8c\x82"), std::string::npos);              // ⌂ of 7Fh
  EXPECT_NE(rows[7].find("\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x94\x82"), std::string::npos);  // ░▒▓│
  const std::string colours = tmux().capture(true);
  EXPECT_NE(colours.find("44m"), std::string::npos) << "blue background";
  EXPECT_NE(colours.find("93"), std::string::npos) << "bright yellow foreground";
  tmux().sendKeys({"M-Left"});
  EXPECT_TRUE(tmux().waitForText("key 9B00 @Left"));
  tmux().sendKeys({"Escape"});
  ASSERT_TRUE(tmux().waitForText("key 011B Esc"));
  tmux().sendKeys({"Escape"});
  expectRestored("demo done");
  EXPECT_TRUE(tmux().waitForText("exit=0"));
}

TEST_F(TerminalE2E, AsciiLookAlikesWithoutUtf8Locale) {
  start("--demo", "", {"LANG=C", "LC_ALL=C"});
  ASSERT_TRUE(tmux().waitForText("Double box on blue")) << tmux().capture();
  const auto rows = e2e::lines(tmux().capture());
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 5), "+----");
  EXPECT_EQ(rows[1].substr(0, 2), "| ");
  for (const auto& row : rows)
    for (unsigned char c : row) ASSERT_LT(c, 0x80) << row;
  tmux().sendKeys({"Escape"});
  ASSERT_TRUE(tmux().waitForText("key 011B Esc"));
  tmux().sendKeys({"Escape"});
  expectRestored("exit=0");
}

TEST_F(TerminalE2E, SignalsAndCrashesGiveTheTerminalBack) {
  struct Case {
    int sig;
    std::string exit;
  };
  // A SIGHUP is the end of input, not a death: the demo's key loop ends
  // and it leaves normally ("demo done"), the terminal given back. Every
  // other signal whose default action ends a program gives the terminal
  // back first and then ends it the same way (the shell sees 128 + signal).
  std::vector<Case> cases = {{SIGHUP, "demo done\nexit=0"}, {0, "exit=134"}};
  for (int sig : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
                  SIGVTALRM, SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMAX})
    cases.push_back({sig, "exit=" + std::to_string(128 + sig)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig == 0 ? std::string("abort") : std::string(::strsignal(c.sig)));
    session = std::make_unique<e2e::TmuxSession>(80, 25);
    fs::remove(dir / "after");
    start("--demo", "ulimit -c 0; ");  // no core files from SIGABRT, SIGSYS and friends
    ASSERT_TRUE(tmux().waitForText("Double box")) << tmux().capture();
    EXPECT_EQ(tmux().format("#{alternate_on}"), "1");
    if (c.sig != 0) {
      const int pid = e2e::childProcess(tmux().panePid());
      ASSERT_GT(pid, 0);
      ::kill(pid, c.sig);
    } else {
      tmux().sendKeys({"F5"});  // the demo aborts
    }
    expectRestored(c.exit);
  }
}

TEST_F(TerminalE2E, StopGivesTheTerminalBackAndContinueRepaints) {
  // Under a job-control shell the stop really happens: the shell sees a
  // stopped job (status 148) and finds its terminal as it left it.
  start("--demo", "set -m; ");
  ASSERT_TRUE(tmux().waitForText("Double box")) << tmux().capture();
  int pid = e2e::childProcess(tmux().panePid());
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGTSTP);
  expectRestored("exit=148");
  ::kill(pid, SIGKILL);

  // Without job control the stop is void; the program takes the terminal
  // again at once and repaints, and so it does on SIGCONT.
  session = std::make_unique<e2e::TmuxSession>(80, 25);
  fs::remove(dir / "after");
  start("--demo");
  ASSERT_TRUE(tmux().waitForText("Double box")) << tmux().capture();
  pid = e2e::childProcess(tmux().panePid());
  ASSERT_GT(pid, 0);
  tmux().sendKeys({"F2"});
  ASSERT_TRUE(tmux().waitForText("key 3C00 F2"));
  ::kill(pid, SIGTSTP);
  ::kill(pid, SIGCONT);
  ASSERT_TRUE(tmux().waitForText("Double box on blue")) << tmux().capture();
  EXPECT_EQ(tmux().format("#{alternate_on}"), "1");
  tmux().sendKeys({"F3"});  // still reading keys in raw mode
  EXPECT_TRUE(tmux().waitForText("key 3D00 F3"));
  tmux().sendKeys({"Escape"});
  ASSERT_TRUE(tmux().waitForText("key 011B Esc"));
  tmux().sendKeys({"Escape"});
  expectRestored("exit=0");
}

}  // namespace
