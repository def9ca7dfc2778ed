// The editor's lifetime in a terminal, on the demo setup that mkdemo
// writes: the start-up window, the area list with its counts, moving,
// searching, tagging, list modes, the scan, opening an area and quitting,
// with the exit banner and code on the user's screen afterwards.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/config/areacomplete.h"
#include "editor/config/arealist.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/config/baseoptions.h"
#include "tests/e2e/demo_copy.h"
#include "tests/e2e/process_run.h"
#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// True when line holds n as a number of its own (a blank before it, no
// digit after it).
bool hasNumber(const std::string& line, std::int64_t n) {
  const std::string t = " " + std::to_string(n);
  for (auto at = line.find(t); at != std::string::npos; at = line.find(t, at + 1)) {
    const std::size_t end = at + t.size();
    if (end == line.size() || line[end] < '0' || line[end] > '9') return true;
  }
  return false;
}

struct AreaCounts {
  std::int32_t count = 0;
  std::int32_t lastread = 0;
};

using e2e::slurp;

class LifetimeE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(e2e::pristineDemo().empty()) << "mkdemo failed";
    root = fs::temp_directory_path() /
           ("kvlife-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    config = e2e::copyDemo(root / "demo");
  }
  void TearDown() override {
    endSession();
    if (!root.empty()) fs::remove_all(root);
  }

  // Ends the tmux server and waits for korved: its terminal gone, it still
  // writes its state files on the way out.
  void endSession() {
    if (!session) return;
    const int pane = session->panePid();  // 0 once the server is gone
    const int pid = pane > 0 ? e2e::childProcess(pane) : 0;
    session.reset();
    for (int i = 0; pid > 0 && i < 500 && e2e::processRunning(pid); ++i) ::usleep(20000);
  }

  // Writes the configuration (with extra lines) and the key file
  // additions, then starts korved in a terminal of the given size.
  void start(const std::string& extraConfig = "", const std::string& extraKeys = "", int w = 80, int h = 25,
             const std::string& size = "") {
    std::ofstream(root / "demo" / "korved.cfg", std::ios::trunc) << config << extraConfig;
    if (!extraKeys.empty()) std::ofstream(root / "demo" / "zephkeys.cfg", std::ios::app) << extraKeys;
    session = std::make_unique<e2e::TmuxSession>(w, h);
    const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
    ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\" $3; echo \"EXIT=$?\"", korved,
                                (root / "demo" / "korved.cfg").string(), root.string(), size},
                               {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
  }

  // The line of the screen that holds text (empty when none does).
  std::string lineWith(const std::string& screen, const std::string& text) {
    for (const std::string& l : e2e::lines(screen))
      if (l.find(text) != std::string::npos) return l;
    return {};
  }
  std::string statusLine() {
    const auto l = e2e::lines(session->capture());
    return l.size() >= 25 ? l[24] : std::string();
  }
  // The tag the status line names ("...TAG: lastread ..."), or "".
  std::string statusTag() {
    const std::string l = statusLine();
    const auto end = l.find(": lastread");
    if (end == std::string::npos) return {};
    std::size_t begin = l.rfind("\u2502", end);  // after the banner's bar
    begin = begin == std::string::npos ? 0 : begin + std::string("\u2502").size();
    const auto blank = l.rfind(' ', end);
    if (blank != std::string::npos && blank + 1 > begin) begin = blank + 1;
    return l.substr(begin, end - begin);
  }
  bool waitStatus(const std::string& text) {
    return session->waitFor([&](const std::string& s) {
      const auto l = e2e::lines(s);
      return l.size() >= 25 && l[24].find(text) != std::string::npos;
    });
  }

  // Count and lastread of every area of the demo, read from the bases.
  std::map<std::string, AreaCounts> demoCounts() {
    std::map<std::string, AreaCounts> counts;
    EXPECT_TRUE(readConfig((root / "demo" / "korved.cfg").string()));
    EXPECT_TRUE(completeAreaList(areaList(), ::config()));
    const MsgBaseOptions opt = msgBaseOptionsFrom(::config());
    for (const AreaRecord& a : areaList().areas) {
      if (a.isSeparator()) continue;
      auto base = openMsgBase(a, opt);
      EXPECT_TRUE(base && base->open()) << a.tag;
      if (!base) continue;
      counts[a.tag] = {base->msgCount(), base->getLastRead()};
      base->close();
    }
    return counts;
  }

  fs::path root;
  std::string config;
  std::unique_ptr<e2e::TmuxSession> session;
};

TEST_F(LifetimeE2E, StartUpWindowThenAreaListWithCountsAndExitBanner) {
  // A tiny Hudson warning size keeps the start-up window up behind the box.
  start("HudsonSizeWarn 1\n");
  ASSERT_TRUE(session->waitForText("has grown past")) << session->capture();
  std::string screen = session->capture();
  EXPECT_NE(screen.find("Korvane/386 1.51.1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("FidoNet mail reader"), std::string::npos);
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550\u2557"), std::string::npos) << "the logo's O";
  session->sendKeys({"Enter"});

  const auto counts = demoCounts();
  ASSERT_GE(counts.size(), 4u);
  // The start-up scan fills in every count and unread count.
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    for (const auto& [tag, c] : counts)
      if (!hasNumber(lineWith(s, tag), c.count)) return false;
    return true;
  }, 10000)) << session->capture();
  screen = session->capture();
  EXPECT_NE(screen.find("Description"), std::string::npos);
  int unreadAreas = 0;
  for (const auto& [tag, c] : counts) {
    const std::string line = lineWith(screen, tag);
    const bool unread = c.count > 0 && c.lastread < c.count;
    unreadAreas += unread;
    EXPECT_TRUE(hasNumber(line, unread ? c.count - c.lastread : 0)) << line;
    EXPECT_EQ(line.find("\u25BA") != std::string::npos, unread) << line;
  }
  EXPECT_GT(unreadAreas, 0) << "the demo has unread areas";
  const AreaCounts& current = counts.at(statusTag());
  EXPECT_NE(statusLine().find(": lastread " + std::to_string(current.lastread) + " of " +
                              std::to_string(current.count)),
            std::string::npos)
      << statusLine();

  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Leave Korvane?"));
  session->sendKeys({"y"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  screen = session->capture();
  EXPECT_NE(screen.find("Korvane/386 1.51.1\nEXIT=0"), std::string::npos) << screen;
  EXPECT_TRUE(fs::exists(root / "demo" / "zephlast.dat"));
}

TEST_F(LifetimeE2E, MovingSearchingTaggingAndListModes) {
  start("", "F7 AreaShowAll\nF8 AreaShowUnread\n");
  ASSERT_TRUE(session->waitForText("Description"));
  const auto counts = demoCounts();
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return s.find(": lastread") != std::string::npos; }));
  const std::string first = statusLine();
  session->sendKeys({"Down"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return statusLine() != first; }));

  // Typing part of a tag selects it: the last tag whose first letters no
  // other tag has.
  std::string target, typed;
  for (const auto& [tag, n] : counts) {
    const std::string head = tag.substr(0, std::min<std::size_t>(tag.size(), 7));
    bool unique = true;
    for (const auto& [other, m] : counts)
      if (other != tag && other.find(head) != std::string::npos) unique = false;
    if (unique) target = tag, typed = head;
  }
  ASSERT_FALSE(target.empty());
  session->sendText(typed);
  ASSERT_TRUE(waitStatus(target + ":")) << statusLine();

  // Space tags it (the tag mark appears) and moves on; Alt-T lists the
  // tagged areas only.
  session->sendKeys({"Space"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    return lineWith(s, target).find("\u25A0") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"M-t"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    for (const auto& [tag, n] : counts)
      if ((lineWith(s, tag).empty()) != (tag != target)) return false;
    return true;
  })) << session->capture();
  session->sendKeys({"F7"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    for (const auto& [tag, n] : counts)
      if (lineWith(s, tag).empty()) return false;
    return true;
  })) << session->capture();

  // Esc asks first; "n" stays, Ctrl-Q leaves without asking.
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Leave Korvane?"));
  session->sendKeys({"n"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Leave Korvane?") == std::string::npos; }));
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

TEST_F(LifetimeE2E, ScanCommandAndOpeningAnArea) {
  // Without the start-up scan the counts are unknown until Alt-S.
  std::string cfg = config;
  for (const char* line : {"AreaScan *\n", "AreaPmScan *\n"}) {
    const auto at = cfg.find(line);
    if (at != std::string::npos) cfg.erase(at, std::string(line).size());
  }
  config = cfg;
  start();
  ASSERT_TRUE(session->waitForText("Description"));
  const auto counts = demoCounts();
  const auto& [tag, n] = *counts.begin();
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return lineWith(s, tag).find(" - ") != std::string::npos; }))
      << session->capture();
  session->sendKeys({"M-s"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    for (const auto& [t, c] : counts)
      if (!hasNumber(lineWith(s, t), c.count)) return false;
    return true;
  }, 10000)) << session->capture();

  // Enter opens the current area in the message list, at its lastread
  // message ("lastread/count" in the frame's top line); Esc goes back.
  session->sendKeys({"Home"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return statusLine().find(": lastread") != std::string::npos; }));
  const std::string current = statusTag();
  ASSERT_EQ(counts.count(current), 1u) << statusLine();
  const AreaCounts& here = counts.at(current);
  ASSERT_GT(here.count, 0) << current;
  const std::string place =
      " " + std::to_string(std::max(here.lastread, 1)) + "/" + std::to_string(here.count) + " ";
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return e2e::lines(s)[0].find(place) != std::string::npos; }))
      << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

TEST_F(LifetimeE2E, HangUpStoresTheLastreadAndWritesTheStateFiles) {
  // A terminal that goes away (its pane killed: the kernel hangs it up) and
  // a SIGHUP sent to the program while its terminal stays both end the
  // program as the end of input would: the open window is left the normal
  // way, its lastread stored, and the state file written whole.
  struct Case {
    const char* name;
    bool inReader;    // else in the message list
    bool killPane;    // else SIGHUP to korved
  };
  for (const Case c : {Case{"pane killed, reader open", true, true}, Case{"SIGHUP, message list open", false, false}}) {
    SCOPED_TRACE(c.name);
    endSession();
    fs::remove_all(root / "demo");
    config = e2e::copyDemo(root / "demo");
    start();
    ASSERT_TRUE(session->waitForText("Description")) << session->capture();
    const std::string tag = "FIDO.GENERAL";
    const AreaCounts before = demoCounts().at(tag);
    ASSERT_LT(before.lastread + 1, before.count) << "room to move on";
    session->sendText("FIDO.GEN");
    ASSERT_TRUE(waitStatus(tag + ":")) << statusLine();
    session->sendKeys({"Enter"});
    const std::int32_t first = std::max(before.lastread, 1);
    const std::string total = "/" + std::to_string(before.count) + " ";
    ASSERT_TRUE(session->waitFor([&](const std::string& s) {
      return e2e::lines(s)[0].find(" " + std::to_string(first) + total) != std::string::npos;
    })) << session->capture();
    const std::int32_t expected = first + 1;
    if (c.inReader) {
      // The header box names the message shown: "Msg   28 of 70 (#28)".
      const auto showing = [&](std::int32_t n) {
        return session->waitFor([&](const std::string& s) {
          return e2e::lines(s)[0].find(" " + std::to_string(n) + " of " + std::to_string(before.count) + " (#") !=
                 std::string::npos;
        });
      };
      session->sendKeys({"Enter"});
      ASSERT_TRUE(showing(first)) << session->capture();
      session->sendKeys({"Right"});
      ASSERT_TRUE(showing(expected)) << session->capture();
    } else {
      session->sendKeys({"Down"});
      ASSERT_TRUE(session->waitFor([&](const std::string& s) {
        return e2e::lines(s)[0].find(" " + std::to_string(expected) + total) != std::string::npos;
      })) << session->capture();
    }
    const int pid = e2e::childProcess(session->panePid());
    ASSERT_GT(pid, 0);
    if (c.killPane) {
      session->tmux({"kill-session", "-t", "kv"});
    } else {
      ::kill(pid, SIGHUP);
      // The terminal is still there: the program gives it back and says goodbye.
      EXPECT_TRUE(session->waitForText("Korvane/386 1.51.1\nEXIT=0")) << session->capture();
    }
    for (int i = 0; i < 500 && e2e::processRunning(pid); ++i) ::usleep(20000);
    ASSERT_FALSE(e2e::processRunning(pid)) << "korved still runs after the hang-up";

    EXPECT_EQ(demoCounts().at(tag).lastread, expected);
    EXPECT_TRUE(fs::is_regular_file(root / "demo" / "zephlast.dat"));
    for (const auto& e : fs::directory_iterator(root / "demo"))
      EXPECT_NE(e.path().filename().string().rfind(".zephlast", 0), 0u) << "left behind: " << e.path();
  }
}

TEST_F(LifetimeE2E, ScreenLargerThanTheTerminalShowsItsTopLeftCorner) {
  // A screen larger than its terminal (-sw/-sh, or a terminal made smaller
  // while the editor runs) is cut at the terminal's edges: nothing of the
  // columns beyond piles into the last one (the frame's corner, the clock's
  // digits), nothing below scrolls the terminal.
  struct Case {
    const char* name;
    int w, h;
    const char* size;
    bool shrink;  // to 80 x 25 once the area list is up
  };
  // True when the row's last visible character is a digit (the clock's end).
  const auto endsInDigit = [](std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return !row.empty() && row.back() >= '0' && row.back() <= '9';
  };
  for (const Case c : {Case{"-sw 100 -sh 30", 80, 25, "-sw 100 -sh 30", false},
                       Case{"100 columns shrunk to 80", 100, 25, "", true}}) {
    SCOPED_TRACE(c.name);
    start("", "", c.w, c.h, c.size);
    ASSERT_TRUE(session->waitForText("Description")) << session->capture();
    if (c.shrink) {
      // The clock ticks in the status line's last columns before the shrink.
      ASSERT_TRUE(session->waitFor([&](const std::string& s) {
        const auto l = e2e::lines(s);
        return l.size() >= 25 && endsInDigit(l[24]);
      })) << session->capture();
      session->tmux({"resize-window", "-t", "kv", "-x", "80", "-y", "25"});
      ASSERT_TRUE(session->waitFor([&](const std::string&) { return session->format("#{pane_width}") == "80"; }));
      // A key read after the resize means the repaint it asked for is done:
      // the status line then names the next area.
      const std::string before = statusTag();
      session->sendKeys({"Down"});
      ASSERT_TRUE(session->waitFor([&](const std::string&) {
        const std::string now = statusTag();
        return !now.empty() && now != before;
      })) << session->capture();
    }
    const std::string screen = session->capture();
    const auto l = e2e::lines(screen);
    ASSERT_GE(l.size(), 1u) << screen;
    EXPECT_EQ(l[0].rfind("\u250c", 0), 0u) << "the frame's top-left corner is in row 0\n" << screen;
    if (c.shrink) {
      // The window was laid out again for 80 columns: its own corner ends the
      // row, once; nothing of the 100-column window is left.
      EXPECT_EQ(l[0].find("\u2510"), l[0].size() - 3) << "the corner of the relaid window in column 80\n" << screen;
    } else {
      EXPECT_EQ(l[0].find("\u2510"), std::string::npos) << "no top-right corner piled into column 80\n" << screen;
    }
    if (c.shrink) {
      ASSERT_GE(l.size(), 25u);
      EXPECT_NE(l[24].find(": lastread"), std::string::npos) << "the status line stays in the last row\n" << screen;
      // The clock moved whole to the new right edge: hh:mm:ss in columns 72-79.
      std::string row = l[24];
      while (!row.empty() && row.back() == ' ') row.pop_back();
      ASSERT_GE(row.size(), 8u) << screen;
      EXPECT_TRUE(endsInDigit(row) && row[row.size() - 3] == ':' && row[row.size() - 6] == ':')
          << "the whole clock at the new edge\n" << screen;
    }
    session->sendKeys({"C-q"});
    ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
    endSession();
  }
}

TEST_F(LifetimeE2E, ConfigurationFaultsShowWholeAndArePrintedAtTheEnd) {
  // The configuration's path alone is wider than a box at 80 columns: the
  // fault goes on over more rows with its keyword and line number, and is
  // printed again to standard error when the editor ends.
  ASSERT_EQ(config.back(), '\n');
  const std::string number = std::to_string(std::count(config.begin(), config.end(), '\n') + 1);
  const std::string fault =
      (root / "demo" / "korved.cfg").string() + ": unknown keyword UnknownWordXyz in line " + number + ".";
  ASSERT_GT(fault.size(), 80u);
  start("UnknownWordXyz 1\n");
  ASSERT_TRUE(session->waitForText("UnknownWordXyz in line " + number + ".")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  // The history too: the pane's end notice may have scrolled the top row away.
  const std::string joined = session->tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "kv:0.0"});
  EXPECT_NE(joined.find(fault + "\n"), std::string::npos) << joined;
}

TEST_F(LifetimeE2E, WriteAreafileInATerminalEndsWithoutTheAreaList) {
  start("", "", 80, 25, "-w");
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  EXPECT_EQ(session->capture().find("Description"), std::string::npos);
  EXPECT_NE(session->capture().find("Korvane/386 1.51.1\nEXIT=0"), std::string::npos) << session->capture();
  EXPECT_EQ(slurp(root / "demo" / "areafile.inc").rfind("; Areafile created by Korvane 1.51.1\n", 0), 0u);
}

TEST_F(LifetimeE2E, CommandLineScreenSizeWinsOverTheTerminal) {
  // The terminal is larger; the editor draws exactly 132 x 50.
  start("", "", 140, 52, "-sw 132 -sh 50");
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    const auto l = e2e::lines(s);
    return l.size() > 49 && l[49].find(": lastread") != std::string::npos;
  })) << session->capture();
  const auto l = e2e::lines(session->capture());
  EXPECT_EQ(l[0].rfind("\u2510"), l[0].size() - 3) << "top right corner in column 131";
  EXPECT_EQ(l[48].find("\u2514"), 0u) << "bottom border in row 48";
  EXPECT_EQ(l[50].find_first_not_of(' '), std::string::npos) << "nothing below row 49";
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

// The screen as tmux shows it: every row there, the status line on the
// last one, the area list's frame reaching the last column and the row
// above the status line, and nothing past the right edge.
void expectFilled(e2e::TmuxSession& session, int w, int h) {
  ASSERT_TRUE(session.waitFor([&](const std::string& s) {
    const auto l = e2e::lines(s);
    return static_cast<int>(l.size()) >= h && l[static_cast<std::size_t>(h - 1)].find("Korvane/386") == 1 &&
           l[static_cast<std::size_t>(h - 2)].rfind("\u2514", 0) == 0 && l[0].rfind("\u2510") != std::string::npos &&
           l[0].rfind("\u2510") == l[0].size() - 3;
  })) << w << "x" << h << "\n" << session.capture();
  const auto l = e2e::lines(session.capture());
  // The top right corner is in the last column: the row holds w glyphs.
  std::size_t glyphs = 0;
  for (unsigned char c : l[0]) glyphs += (c & 0xC0) != 0x80;
  EXPECT_EQ(glyphs, static_cast<std::size_t>(w)) << l[0];
}

TEST_F(LifetimeE2E, WindowsFollowTheTerminalSize) {
  start();
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  const auto resize = [&](int w, int h) {
    session->tmux({"resize-window", "-t", "kv", "-x", std::to_string(w), "-y", std::to_string(h)});
  };
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{132, 43}, Size{80, 25}}) {
    resize(s.w, s.h);
    expectFilled(*session, s.w, s.h);
  }
  resize(70, 20);
  ASSERT_TRUE(session->waitForText("too small (70x20)")) << session->capture();
  session->sendKeys({"Down"});  // only waits
  resize(100, 30);
  expectFilled(*session, 100, 30);
  EXPECT_EQ(session->capture().find("too small"), std::string::npos);

  // A burst of resizes, as when a window is dragged: the last size wins.
  for (int i = 0; i < 10; ++i) resize(90 + i * 4, 26 + i);
  expectFilled(*session, 126, 35);

  // The message list follows, its cursor on the same message ("n/count"
  // in the frame's top line); so does the reader.
  resize(80, 25);
  expectFilled(*session, 80, 25);
  session->sendKeys({"Enter"});
  const std::regex placeRe(" [0-9]+/[0-9]+ ");
  std::string place;
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    std::smatch m;
    const auto l = e2e::lines(s);
    if (l.empty() || !std::regex_search(l[0], m, placeRe)) return false;
    place = m.str();
    return true;
  })) << session->capture();
  const auto showsAt = [&](int w, int h, const std::function<bool(const std::vector<std::string>&)>& more) {
    return session->waitFor([&](const std::string& s) {
      const auto l = e2e::lines(s);
      if (static_cast<int>(l.size()) < h || l[static_cast<std::size_t>(h - 1)].find("Korvane/386") != 1) return false;
      std::size_t glyphs = 0;
      for (unsigned char c : l[static_cast<std::size_t>(h - 1)]) glyphs += (c & 0xC0) != 0x80;
      // The clock's field ends in a blank in the last column.
      return glyphs == static_cast<std::size_t>(w - 1) && more(l);
    });
  };
  for (const Size s : {Size{132, 43}, Size{80, 25}, Size{70, 20}, Size{100, 30}}) {
    resize(s.w, s.h);
    if (s.w < 80) {
      ASSERT_TRUE(session->waitForText("too small (70x20)")) << session->capture();
      continue;
    }
    EXPECT_TRUE(showsAt(s.w, s.h, [&](const auto& l) { return l[0].find(place) != std::string::npos; }))
        << s.w << "x" << s.h << " " << place << "\n" << session->capture();
  }
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return e2e::lines(s)[0].find(place) == std::string::npos; }))
      << session->capture();
  for (const Size s : {Size{132, 43}, Size{80, 25}}) {
    resize(s.w, s.h);
    EXPECT_TRUE(showsAt(s.w, s.h, [](const auto& l) { return l[0].find("Msg") != std::string::npos; }))
        << s.w << "x" << s.h << "\n" << session->capture();
  }
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

TEST_F(LifetimeE2E, UnderTheTooSmallNoticeKeysWaitAndAltXEnds) {
  start();
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  session->tmux({"resize-window", "-t", "kv", "-x", "70", "-y", "20"});
  ASSERT_TRUE(session->waitForText("too small (70x20)")) << session->capture();
  session->sendKeys({"C-q"});  // would quit the area list: here it only waits
  ::usleep(300000);
  EXPECT_EQ(session->capture().find("EXIT="), std::string::npos) << session->capture();
  session->sendKeys({"M-x"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  EXPECT_EQ(session->format("#{alternate_on}"), "0");
}

TEST_F(LifetimeE2E, CommandLineSizeStaysWhenTheTerminalResizes) {
  start("", "", 80, 25, "-sw 80 -sh 25");
  ASSERT_TRUE(session->waitForText("Description")) << session->capture();
  session->tmux({"resize-window", "-t", "kv", "-x", "132", "-y", "43"});
  ::usleep(300000);
  session->tmux({"resize-window", "-t", "kv", "-x", "100", "-y", "30"});
  expectFilled(*session, 80, 25);
  const auto l = e2e::lines(session->capture());
  for (std::size_t y = 25; y < l.size(); ++y) EXPECT_EQ(l[y].find_first_not_of(' '), std::string::npos) << y;
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

}  // namespace
