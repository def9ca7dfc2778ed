// The message search in a terminal, on the demo setup: a quick search from
// the reader shows the message found with the word highlighted and the next
// and previous commands go on with it; a search saved to a slot loads back;
// the mark action tags what it found.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_editor.h"

namespace fs = std::filesystem;

namespace {

class SearchE2E : public e2e::DemoEditorTest {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (!ready()) return;
    ASSERT_NO_FATAL_FAILURE(startKorved());
    // FIDO.GENERAL (JAM, 70 messages, lastread 28) in the reader.
    ASSERT_NO_FATAL_FAILURE(openList("FIDO.GENERAL"));
    session->sendKeys({"Enter"});
    ASSERT_TRUE(waitMessage(28)) << session->capture();
  }
  bool waitMessage(int pos) {
    // A bookmarked message shows '*' before its position.
    const std::string want = std::to_string(pos) + " of 70 (#";
    return session->waitFor([&](const std::string& s) {
      const std::string top = e2e::lines(s)[0];
      return top.find(" " + want) != std::string::npos || top.find("*" + want) != std::string::npos;
    });
  }
  // Opens the search window from the reader.
  void openWindow() {
    session->sendKeys({"f"});
    ASSERT_TRUE(session->waitForText("Message search")) << session->capture();
  }
  // Types a quick search; shown is how its first group's row begins.
  void quickSearch(const std::string& terms, const std::string& shown) {
    session->sendKeys({"C-s"});
    ASSERT_TRUE(session->waitForText("Quick search")) << session->capture();
    session->sendText(terms);
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(3).find(shown) != std::string::npos; }))
        << session->capture();
  }
};

// "renumber" is in messages 1 2 27 29 31 36 37 55 57 of the area.
TEST_F(SearchE2E, QuickSearchShowsHighlightsAndContinues) {
  openWindow();
  quickSearch("renumber", "renumber (BK--- ---)");
  session->sendKeys({"F10"});
  ASSERT_TRUE(waitMessage(29)) << session->capture();
  const std::string coloured = session->capture(true);
  EXPECT_NE(coloured.find("\x1b[93mrenumber"), std::string::npos) << "the word found is highlighted";
  session->sendKeys({"Right"});
  ASSERT_TRUE(waitMessage(31)) << session->capture();
  session->sendKeys({"Right"});
  ASSERT_TRUE(waitMessage(36)) << session->capture();
  session->sendKeys({"Left"});
  ASSERT_TRUE(waitMessage(31)) << session->capture();
}

TEST_F(SearchE2E, SaveToASlotAndLoadItBack) {
  openWindow();
  quickSearch("%<Pieter", "Pieter (--F-- ---)");
  session->sendKeys({"M-F2"});
  ASSERT_TRUE(session->waitForText("0, (empty slot)")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitForText("Description:")) << session->capture();
  session->sendText("from Pieter");
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return s.find("Description:") == std::string::npos; }));
  EXPECT_TRUE(fs::exists(root / "demo" / "korved0.smr"));
  session->sendKeys({"Delete"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(3).find("(empty)") != std::string::npos; }))
      << session->capture();
  session->sendKeys({"M-F3"});
  ASSERT_TRUE(session->waitForText("0, from Pieter")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(3).find("Pieter (--F-- ---)") != std::string::npos; }))
      << session->capture();
}

TEST_F(SearchE2E, MarkTagsTheMessagesFound) {
  openWindow();
  quickSearch("renumber", "renumber (BK--- ---)");
  // Settings: start at the first message, action mark.
  session->sendKeys({"C-o"});
  ASSERT_TRUE(session->waitForText("Direction       forwards")) << session->capture();
  session->sendKeys({"Down", "Enter", "Down", "Down", "Enter"});
  ASSERT_TRUE(session->waitForText("Action          mark")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) { return s.find("Action          mark") == std::string::npos; }));
  session->sendKeys({"F10"});
  ASSERT_TRUE(session->waitForText("Press any key.")) << session->capture();
  EXPECT_NE(session->capture().find("Found:     9"), std::string::npos) << session->capture();
  session->sendKeys({"Space"});
  // The message list marks the tagged messages: 27 and 29 were found, 30
  // was not.
  ASSERT_TRUE(waitMessage(28)) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).rfind("\u2554", 0) == 0; }))
      << session->capture();
  const auto rowOf = [&](const std::string& pos) {
    for (const std::string& l : e2e::lines(session->capture()))
      if (l.find("  " + pos + " ") != std::string::npos && l.find("Sep 26") != std::string::npos) return l;
    return std::string();
  };
  EXPECT_EQ(rowOf("27").rfind("\u2551\u25ba", 0), 0u) << rowOf("27");
  EXPECT_EQ(rowOf("29").rfind("\u2551\u25ba", 0), 0u) << rowOf("29");
  EXPECT_EQ(rowOf("30").rfind("\u2551 ", 0), 0u) << rowOf("30");
}

}  // namespace
