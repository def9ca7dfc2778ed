// The message list window on the in-memory screen: the frame and its
// title, rows, the end line, the header box option, the empty-list boxes,
// the tag menu and its range dialog, the one-message thread, and the run
// loop with the built-in key bindings.
#include "editor/msgbase/list/msglist.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/config/arealist/arealistwin.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/resize.h"
#include "tests/msglist/fakebase.h"
#include "tests/msglist/langfixture.h"

namespace {

using msglist_test::FakeBase;
using tui::testing_support::attrAt;
using tui::testing_support::rowText;

// True when some screen row holds text.
bool onScreen(const std::string& text) {
  for (std::int32_t y = 0; y < screenHeight; ++y)
    if (rowText(0, y, screenWidth).find(text) != std::string::npos) return true;
  return false;
}

class MessageListTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setPaletteEntry(83, 2);  // the list's frame style: double
    settings.listOptions = listopt::kFast;
    settings.areaOptions = 0;
    settings.moreOptions = 0;
    area.tag = "TEST";
    area.type = 0x13;
    area.settings = &settings;
    keys.install();
  }
  void TearDown() override {
    tui::keyBindings().setKeyReader(nullptr);
    tui::keyBindings().clear();
    ScreenTest::TearDown();
  }
  static TEvent cmd(std::uint16_t code) {
    TEvent e;
    e.command(code);
    return e;
  }
  // Runs one command; the screens seen while it waited for keys are kept.
  std::int32_t send(MessageList& w, std::uint16_t code) {
    seen.clear();
    keys.beforeKey = [this] {
      std::string s;
      for (std::int32_t y = 0; y < screenHeight; ++y) s += rowText(0, y, screenWidth) + "\n";
      seen += s;
    };
    const std::int32_t r = w.handle(cmd(code));
    w.draw();
    return r;
  }

  FakeBase base{3};
  AreaSettings settings;
  AreaRecord area;
  tui::testing_support::ScriptedKeys keys;
  std::string seen;
};

TEST_F(MessageListTest, FrameTitleRowsAndTheEndLine) {
  base.lastread = 2;
  MessageList w(base, area);
  w.begin();
  w.draw();
  // The frame spans rows 0-23; the title names the cursor's subject and place.
  EXPECT_EQ(rowText(0, 0, 14), "\xC9\xCD Subject 2 \xCD");
  EXPECT_EQ(rowText(70, 0, 10), "\xCD\xCD\xCD 2/3 \xCD\xBB");
  EXPECT_EQ(attrAt(3, 0), 78);
  EXPECT_EQ(rowText(0, 1, 16), "\xBA     1 Sender 1");
  EXPECT_EQ(rowText(27, 1, 6), "Rcpt 1");
  EXPECT_EQ(rowText(1, 3, 6), "     3");
  EXPECT_EQ(rowText(1, 4, 78), std::string(78, '\xC4'));
  EXPECT_EQ(rowText(1, 5, 78), std::string(78, ' '));
  EXPECT_EQ(rowText(0, 23, 1), "\xC8");
  // Unread rows; the cursor row in its own colours.
  EXPECT_EQ(attrAt(2, 1), 81);
  EXPECT_EQ(attrAt(2, 2), (79 & 0xF0) | (81 & 0x0F));
}

TEST_F(MessageListTest, HeaderBoxAboveTheList) {
  settings.listOptions |= listopt::kHeaderBox;
  base.lastread = 3;
  {
    MessageList w(base, area);
    w.begin();
    w.draw();
    EXPECT_EQ(rowText(1, 0, 3), "Msg");
    EXPECT_EQ(rowText(7, 0, 12), "3 of 3 (#30)");
    EXPECT_EQ(rowText(1, 3, 15), "Subj  Subject 3");
    EXPECT_EQ(rowText(0, 5, 1), "\xC9");
    EXPECT_EQ(rowText(1, 6, 6), "     1");
    EXPECT_EQ(w.model().pageRows(), 17);  // screen rows 6-22
    EXPECT_EQ(rowText(0, 23, 1), "\xC8");
  }
  EXPECT_EQ(rowText(0, 0, 80), std::string(80, ' ')) << "the screen under the box is given back";
}

TEST_F(MessageListTest, EmptyListsShowTheirBoxAndReadStillOpensTheReader) {
  FakeBase empty(0);
  {
    MessageList w(empty, area);
    w.begin();
    w.draw();
    EXPECT_TRUE(onScreen("There are no messages in this area."));
    EXPECT_EQ(send(w, listcmd::kLineDown), 0);
    EXPECT_EQ(send(w, listcmd::kRead), CmdShowReader);
  }
  setListModeOf(area, listmode::kTagged);
  area.listState[1] |= liststate::kShownBefore;
  MessageList w(base, area);
  w.begin();
  w.draw();
  EXPECT_TRUE(onScreen("No message is tagged."));
}

TEST_F(MessageListTest, ThreadOfOneMessageFallsBackToAllMessages) {
  MessageList w(base, area);
  w.begin();
  keys.keys = {tui::kbEnter};
  send(w, listcmd::kToggleThread);
  EXPECT_NE(seen.find("This message has no replies and replies to nothing."), std::string::npos);
  EXPECT_EQ(w.model().mode(), listmode::kAll);
}

TEST_F(MessageListTest, TagMenuAllClearAndRange) {
  base.msgs.resize(2);
  for (int i = 3; i <= 12; ++i) {
    msglist_test::FakeMsg m;
    m.number = static_cast<std::uint32_t>(i * 10);
    base.msgs.push_back(m);
  }
  MessageList w(base, area);
  w.begin();
  keys.keys = {0x1E61};  // 'a': tag all
  send(w, listcmd::kTagMenu);
  EXPECT_NE(seen.find("Tag messages"), std::string::npos);
  EXPECT_EQ(area.marks.size(), 12u);
  keys.keys = {0x2E63};  // 'c': clear
  send(w, listcmd::kTagMenu);
  EXPECT_TRUE(area.marks.empty());

  // A range: from 3 to 5.
  keys.keys = {0x1372, 0x0433, tui::kbEnter, 0x0635, tui::kbEnter};
  send(w, listcmd::kTagMenu);
  EXPECT_EQ(area.marks, (std::vector<std::uint32_t>{30, 40, 50}));
  EXPECT_NE(seen.find("First position"), std::string::npos);
  // A bad range says so and tags nothing.
  keys.keys = {0x1372, 0x0635, tui::kbEnter, 0x0635, tui::kbEnter, tui::kbEnter};
  send(w, listcmd::kTagMenu);
  EXPECT_NE(seen.find("That is not a valid range."), std::string::npos);
  EXPECT_EQ(area.marks.size(), 3u);

  // Show tagged: the cursor message is not tagged, so the first entry.
  keys.keys = {0x1474};  // 't'
  send(w, listcmd::kTagMenu);
  EXPECT_EQ(w.model().mode(), listmode::kTagged);
  EXPECT_EQ(w.model().cursorPosition(), 3);
  EXPECT_EQ(rowText(0, 1, 2), "\xBA\x10");
}

TEST_F(MessageListTest, RunWithTheBuiltInKeysStoresTheCursorPosition) {
  tui::keyBindings().loadDefaults();
  base.lastread = 1;
  MessageList w(base, area);
  // Down, Down, F1 (the help closed with Esc), a command of a later
  // version (its box closed), Esc back to the area list.
  tui::setHelpDirectories({KORVANE_BIN_DIR});
  keys.keys = {tui::kbDown, tui::kbDown, 0x3B00, tui::kbEsc, 0x1600, tui::kbEnter, tui::kbEsc};
  std::string screens;
  keys.beforeKey = [&] { screens += rowText(0, 1, 80) + rowText(0, 11, 80) + rowText(0, 12, 80) + rowText(0, 13, 80); };
  EXPECT_EQ(w.run(), CmdBackToAreas);
  tui::setHelpDirectories({});
  EXPECT_EQ(area.lastread, 3);
  EXPECT_NE(screens.find("The message list "), std::string::npos) << "help topic 1002";
  EXPECT_NE(screens.find("This function is not available yet."), std::string::npos);
}

TEST_F(MessageListTest, TogglesFlipThisAreasOptionsOnlyAndQuitAsks) {
  AreaRecord other;
  other.settings = &settings;
  MessageList w(base, area);
  w.begin();
  send(w, listcmd::kToggleNumbers);
  EXPECT_EQ(rowText(1, 1, 7), "    10 ") << "message numbers instead of positions";
  send(w, listcmd::kToggleRecipient);
  EXPECT_EQ(rowText(27, 1, 9), "Subject 1") << "the subject takes the recipient's column";
  EXPECT_TRUE(showNumbers(area) && hideRecipient(area));
  EXPECT_FALSE(showNumbers(other) || hideRecipient(other)) << "the group's settings are untouched";
  send(w, listcmd::kToggleNumbers);
  EXPECT_EQ(rowText(1, 1, 7), "     1 ");

  keys.keys = {0x316E};  // 'n'
  EXPECT_EQ(send(w, listcmd::kQuitAsk), 0);
  EXPECT_NE(seen.find("Leave Korvane?"), std::string::npos);
  keys.keys = {0x1579};  // 'y'
  EXPECT_EQ(send(w, listcmd::kQuitAsk), CmdQuit);
}

}  // namespace

TEST_F(MessageListTest, NewScreenSizeKeepsTheCursorMessageAndTheHeaderBox) {
  settings.listOptions |= listopt::kHeaderBox;
  FakeBase many(60);
  many.lastread = 30;
  {
    MessageList w(many, area);
    w.begin();
    w.draw();
    struct Step {
      std::int32_t w, h;
    };
    for (const Step s : {Step{132, 43}, Step{80, 25}, Step{100, 30}}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      ASSERT_TRUE(tui::resizeScreen(s.w, s.h));
      EXPECT_EQ(w.model().cursorPosition(), 30);
      EXPECT_EQ(w.model().pageRows(), s.h - 8);  // rows 6 .. h - 3
      EXPECT_EQ(static_cast<std::int32_t>(w.model().page().size()), s.h - 8) << "no empty rows";
      EXPECT_EQ(rowText(7, 0, 15), "30 of 60 (#300)");
      EXPECT_EQ(rowText(s.w - 1, 5, 1), "\xBB");
      EXPECT_EQ(rowText(0, s.h - 2, 1), "\xC8");
      EXPECT_TRUE(onScreen("Subject 30"));
      // The cursor row is one of the rows on screen, in the cursor's colours.
      const std::int32_t y = 6 + w.model().cursorRow();
      EXPECT_NE(rowText(0, y, s.w).find("Sender 30"), std::string::npos);
      EXPECT_EQ(attrAt(2, y), (79 & 0xF0) | (81 & 0x0F));
    }
  }
  EXPECT_EQ(rowText(0, 0, 100), std::string(100, ' ')) << "the screen under the box is given back";
}
