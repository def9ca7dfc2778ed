// The nodelist window from the reader, in a terminal, on the demo setup
// with the two real nodelists compiled by kvnc: it opens at the sender,
// takes a typed address and a typed name, moves, and Escape gives the
// reader back untouched. Without a nodelist the reader says so.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/demo_editor.h"
#include "tests/nodelist/kvnc_support.h"

namespace fs = std::filesystem;

namespace {

class LookupE2E : public e2e::DemoEditorTest {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (ready()) fs::create_directories(root / "nl");
  }
  // Starts korved with nodelistLine added to the configuration, on the
  // first area's first message in the reader.
  void start(const std::string& nodelistLine) {
    if (!nodelistLine.empty()) std::ofstream(configPath(), std::ios::app) << nodelistLine << "\n";
    ASSERT_NO_FATAL_FAILURE(startKorved());
    openReader();
  }
  // Replaces the search text: Backspace over what is there, then the text.
  void search(const std::string& text) {
    session->sendKeys(std::vector<std::string>(40, "BSpace"));
    session->sendText(text);
  }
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
  quitFromReader();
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
  quitFromReader();
}

TEST_F(LookupE2E, WithoutNodelistTheReaderSaysSo) {
  start("");
  session->sendKeys({"F12"});
  ASSERT_TRUE(session->waitForText("No nodelist is configured.")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("No nodelist") == std::string::npos; }));
  quitFromReader();
}
