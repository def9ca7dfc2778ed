// The nodelist window from the reader, in a terminal, on the demo setup
// with the two real nodelists compiled by kvnc: it opens at the sender,
// takes a typed address and a typed name, moves, and Escape gives the
// reader back untouched. Without a nodelist the reader says so.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/demo_copy.h"
#include "tests/e2e/tmux_session.h"
#include "tests/nodelist/kvnc_support.h"

namespace fs = std::filesystem;

namespace {

class LookupE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(e2e::pristineDemo().empty()) << "mkdemo failed";
    root = fs::temp_directory_path() / ("kvlookup-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::create_directories(root / "nl");
    e2e::copyDemo(root / "demo");
  }
  void TearDown() override {
    session.reset();
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  // Leaves the reader, the list and the program, so that it has written its
  // state files before the directory goes.
  void quit() {
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).rfind("\u2554", 0) == 0; }))
        << session->capture();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(1).find(" Area ") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Leave Korvane?"));
    session->sendKeys({"y"});
    ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  }

  void start(const std::string& nodelistLine) {
    if (!nodelistLine.empty()) std::ofstream(root / "demo" / "korved.cfg", std::ios::app) << nodelistLine << "\n";
    session = std::make_unique<e2e::TmuxSession>(80, 25);
    const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
    ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\"; echo \"EXIT=$?\"", korved,
                                (root / "demo" / "korved.cfg").string(), root.string()},
                               {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(session->waitForText(": lastread")) << session->capture();
    // The first area's list, then its first message in the reader.
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("\u2554") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
  }
  std::string line(int row) {
    const auto l = e2e::lines(session->capture());
    return row < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(row)] : std::string();
  }
  // Replaces the search text: Backspace over what is there, then the text.
  void search(const std::string& text) {
    session->sendKeys(std::vector<std::string>(40, "BSpace"));
    session->sendText(text);
  }

  fs::path root;
  std::unique_ptr<e2e::TmuxSession> session;
};

}  // namespace

TEST_F(LookupE2E, SenderWindowSearchesMovesAndCloses) {
  ASSERT_TRUE(nodelisttest::compileRealNodelists(root / "nl"));
  start("NodelistLookup Kvnc " + (root / "nl").string());
  // The reader without its status line, whose clock goes on.
  auto readerRows = [&] {
    std::string s = session->capture();
    return s.substr(0, s.find(" Korvane/"));
  };
  const std::string reader = readerRows();

  session->sendKeys({"F11"});
  ASSERT_TRUE(session->waitForText("Phone:")) << session->capture();

  search("2:201/111");
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(2).find("2:201/111") != std::string::npos &&
           line(1).find("Capital City, Haninge") != std::string::npos;
  })) << session->capture();
  // The found entry near the middle, the entries before it above.
  const std::string screen = session->capture();
  EXPECT_NE(screen.find(" Christer Jonson           2:201/111                Haninge"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Phone: 46-8-53043088"), std::string::npos) << screen;
  EXPECT_NE(screen.find("9600,V90C,CM,XX,INA:bejo.dyndns.org,IBN"), std::string::npos) << screen;
  EXPECT_NE(screen.find("2:201/0 "), std::string::npos) << screen;

  session->sendKeys({"Down"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(1).find("Skeleton Crew, Nacka") != std::string::npos;
  })) << session->capture();
  EXPECT_NE(line(23).find("Fredrik Jacobsson"), std::string::npos) << session->capture();

  // A taller terminal: more rows, the cursor's entry and the search text kept.
  session->tmux({"resize-window", "-t", "kv", "-x", "100", "-y", "35"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(33).find("Fredrik Jacobsson") != std::string::npos && line(2).find("2:201/111") != std::string::npos;
  })) << session->capture();
  EXPECT_NE(session->capture().find("2:201/499"), std::string::npos) << session->capture();
  session->tmux({"resize-window", "-t", "kv", "-x", "80", "-y", "25"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(23).find("Fredrik Jacobsson") != std::string::npos && line(1).find("Skeleton Crew") != std::string::npos;
  })) << session->capture();

  search("Bjorn Felten");
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(1).find("Fidonews Editor, Sweden") != std::string::npos;
  })) << session->capture();
  EXPECT_NE(session->capture().find(" Felten, Bjorn             2:2/2 "), std::string::npos) << session->capture();

  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return s.find("Phone:") == std::string::npos; }))
      << session->capture();
  EXPECT_EQ(readerRows(), reader);
  quit();
}

// Shift-F10 in the header form looks up the to name; the choice fills the
// to name and, in netmail, the to address.
TEST_F(LookupE2E, HeaderFormFillsToNameAndAddress) {
  ASSERT_TRUE(nodelisttest::compileRealNodelists(root / "nl"));
  start("NodelistLookup Kvnc " + (root / "nl").string());
  session->sendKeys({"e"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  session->sendKeys({"Tab", "Tab"});
  session->sendText("Christer Jonson");
  session->sendKeys({"S-F10"});
  ASSERT_TRUE(session->waitForText("Phone:")) << session->capture();
  // The first entry of that sysop is his net; the next one his node.
  ASSERT_TRUE(session->waitForText("Capital Net, Haninge")) << session->capture();
  session->sendKeys({"Down"});
  ASSERT_TRUE(session->waitForText("Capital City, Haninge")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    return s.find("Phone:") == std::string::npos && line(4).find("Christer Jonson") != std::string::npos &&
           line(4).find("2:201/111") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("F10 save") == std::string::npos; }))
      << session->capture();
  quit();
}

TEST_F(LookupE2E, WithoutNodelistTheReaderSaysSo) {
  start("");
  session->sendKeys({"F12"});
  ASSERT_TRUE(session->waitForText("No nodelist is configured.")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("No nodelist") == std::string::npos; }));
  quit();
}
