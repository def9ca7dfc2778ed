// The help window in a terminal, on the demo setup: F1 in the area list
// shows its topic with the user's keys, references are followed with Tab
// and Enter, F1 goes to the contents, Esc gives the screen back exactly,
// and a key file that rebinds a command changes what the help shows.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_editor.h"

namespace {

class HelpE2E : public e2e::DemoEditorTest {
 protected:
  void start() {
    e2e::KorvedStart how;
    how.ready = "Netmail archive";
    startKorved(how);
  }
  // Ctrl-Q ends the program without asking; waits until it has.
  void quit() {
    session->sendKeys({"C-q"});
    EXPECT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  }
  // The help window's first text row holds the topic's title.
  bool waitTitle(const std::string& title) {
    return session->waitFor([&](const std::string& s) {
      return e2e::lines(s).size() > 1 && e2e::lines(s)[1].starts_with("║" + title + " ");
    });
  }
  // The screen row that holds text.
  std::string rowWith(const std::string& text) {
    for (const std::string& l : e2e::lines(session->capture()))
      if (l.find(text) != std::string::npos) return l;
    return "";
  }
};

TEST_F(HelpE2E, F1ShowsTheAreaListTopicFollowsReferencesAndGivesTheScreenBack) {
  start();
  // Everything but the status line, whose clock goes on.
  auto withoutStatus = [](const std::string& s) { return s.substr(0, s.rfind(" Korvane/386")); };
  const std::string before = withoutStatus(session->capture());
  session->sendKeys({"F1"});
  ASSERT_TRUE(waitTitle("The area list")) << session->capture();
  EXPECT_EQ(rowWith("first area"), "║  Home, ^PgUp           first area" + std::string(44, ' ') + "▓");
  EXPECT_TRUE(rowWith("next area with unread messages").starts_with("║  @J, ^Left, ^Right     next"));

  // The first reference of the topic is the key definition file.
  session->sendKeys({"Tab"});
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitTitle("The key definition file")) << session->capture();
  session->sendKeys({"F1"});
  ASSERT_TRUE(waitTitle("Contents")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return withoutStatus(s) == before; }))
      << session->capture();
  quit();
}

TEST_F(HelpE2E, AKeyFileThatRebindsACommandChangesTheHelp) {
  std::ofstream(root / "demo" / "zephkeys.cfg", std::ios::app) << "F7 AreaFirst\n";
  start();
  session->sendKeys({"F1"});
  ASSERT_TRUE(waitTitle("The area list")) << session->capture();
  EXPECT_TRUE(rowWith("first area").starts_with("║  Home, ^PgUp, F7       first area")) << session->capture();
  session->sendKeys({"Escape"});
  quit();
}

TEST_F(HelpE2E, TheMessageListAndTheReaderShowTheirOwnTopics) {
  start();
  session->sendKeys({"Enter"});  // the current area in the message list
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Netmail archive") == std::string::npos; }));
  session->sendKeys({"F1"});
  ASSERT_TRUE(waitTitle("The message list")) << session->capture();
  EXPECT_TRUE(rowWith("read the message under the cursor").starts_with("║  Enter")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("║The message list") == std::string::npos; }));
  session->sendKeys({"Enter"});  // the reader
  session->sendKeys({"F1"});
  ASSERT_TRUE(waitTitle("The message reader")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("║The message reader") == std::string::npos; }));
  quit();
}

}  // namespace
