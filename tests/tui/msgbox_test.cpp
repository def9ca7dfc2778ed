// Message and confirmation boxes: geometry on the screen, answers, the
// restored background and the headless fallback.
#include "editor/tui/msgbox.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/tui/event.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

// Where the box's top-left and bottom-right corners are, found from the
// border characters of style 2 on the screen.
struct Box {
  std::int32_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

Box findBox() {
  Box b;
  for (std::int32_t y = 0; y < screenHeight; ++y)
    for (std::int32_t x = 0; x < screenWidth; ++x) {
      const auto ch = screenCell(x, y) & 0xFF;
      if (ch == 0xC9 && b.x0 < 0) b.x0 = x, b.y0 = y;
      if (ch == 0xBC) b.x1 = x, b.y1 = y;
    }
  return b;
}

class MsgBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
    script.beforeKey = [this] {
      if (!seen) shown = findBox(), seen = true, screenAtKey = saveRect(0, 0, 80, 25);
    };
    script.install();
    background = saveRect(0, 0, 80, 25);
  }
  ScriptedKeys script;
  bool seen = false;
  Box shown;
  std::vector<Cell> screenAtKey;
  std::vector<Cell> background;
};

TEST_F(MsgBoxTest, MessageBoxGeometry) {
  struct Case {
    std::string text;
    std::int32_t x0, y0, x1, y1;
  };
  const Case cases[] = {
      // one line of 10: 17 columns, 5 rows, centred
      {"0123456789", 32, 10, 48, 14},
      // the longest line is the second: exactly as wide as it needs
      {"abc\n0123456789012345\nxy", 29, 10, 51, 16},
      // wider than the screen: the widest box, the line going on over three rows
      {std::string(200, 'w'), 0, 10, 79, 16},
  };
  for (const auto& c : cases) {
    seen = false;
    script.keys = {kbEnter};
    messageBox(c.text);
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(shown.x0, c.x0);
    EXPECT_EQ(shown.y0, c.y0);
    EXPECT_EQ(shown.x1, c.x1);
    EXPECT_EQ(shown.y1, c.y1);
    EXPECT_EQ(saveRect(0, 0, 80, 25), background);  // the screen under it is back
  }
}

TEST_F(MsgBoxTest, MessageBoxTextColoursAndClosingKeys) {
  script.keys = {'x', kbSpace};
  messageBox("hi \x08there\x08!");
  restoreRect(0, 0, 80, 25, screenAtKey);
  EXPECT_EQ(rowText(35, 12, 9), "hi there!");
  EXPECT_EQ(screenCell(35, 12) >> 8, 50);
  EXPECT_EQ(screenCell(33, 12), makeCell(' ', 48));  // inside of the box
  EXPECT_EQ(screenCell(32, 10), makeCell(0xC9, 49));  // border
  EXPECT_EQ(script.reads, 2);  // 'x' is ignored, Space closes
  for (int key : {kbF10, kbEsc, kbEnter}) {
    script.reads = 0;
    script.keys = {key, 'q'};
    messageBox("m");
    EXPECT_EQ(script.reads, 1);
  }
}

TEST_F(MsgBoxTest, ConfirmationAnswers) {
  struct Case {
    std::deque<int> keys;
    bool want;
    int reads;
  };
  const Case cases[] = {
      {{'z'}, true, 1}, {{'Z'}, true, 1}, {{'y'}, true, 1}, {{'j'}, true, 1}, {{kbEnter}, true, 1},
      {{'n'}, false, 1}, {{'N'}, false, 1}, {{kbEsc}, false, 1},
      {{'q', kbSpace, kbTab, 'y'}, true, 4},  // other keys are ignored
      {{kbF10}, true, 1},                     // the dialog key for "ok"
  };
  for (const auto& c : cases) {
    script.keys = c.keys;
    script.reads = 0;
    EXPECT_EQ(confirmationBox("Delete?"), c.want) << c.keys.front();
    EXPECT_EQ(script.reads, c.reads);
    EXPECT_EQ(saveRect(0, 0, 80, 25), background);
  }
}

TEST_F(MsgBoxTest, ConfirmationGeometry) {
  struct Case {
    std::string text;
    std::int32_t x0, y0, x1, y1;
  };
  const Case cases[] = {
      {"0123456789", 30, 10, 50, 14},       // w + 11 columns, n + 5 rows
      {"a\nb\n0123456789", 30, 10, 50, 16},
      {std::string(120, 'q'), 0, 10, 79, 15},  // limited to the screen, on two rows
  };
  for (const auto& c : cases) {
    seen = false;
    script.keys = {'n'};
    confirmationBox(c.text);
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(shown.x0, c.x0);
    EXPECT_EQ(shown.y0, c.y0);
    EXPECT_EQ(shown.x1, c.x1);
    EXPECT_EQ(shown.y1, c.y1);
  }
}

TEST_F(MsgBoxTest, LongLinesGoOnOverMoreRowsWithNothingLost) {
  // The text rows of the box shown, trailing blanks cut.
  const auto boxRows = [&] {
    restoreRect(0, 0, 80, 25, screenAtKey);
    std::vector<std::string> rows;
    for (std::int32_t y = shown.y0 + 2; y <= shown.y1 - 2; ++y) {
      std::string r = rowText(shown.x0 + 3, y, shown.x1 - shown.x0 - 5);
      while (!r.empty() && r.back() == ' ') r.pop_back();
      rows.push_back(r);
    }
    restoreRect(0, 0, 80, 25, background);
    return rows;
  };
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const std::string path = "/home/somebody/.config/korvane/" + std::string(14, 'd') + "/korved.cfg:";
  const Case cases[] = {
      // A configuration fault with a long path: broken at the blank after
      // the 73rd column; the highlight marks take no cell.
      {path + " unknown keyword \x08UsrName\x08 in line 12.",
       {path + " unknown keyword", "UsrName in line 12."}},
      // A first short line stays; a word without blanks is cut at the width.
      {"Error:\n" + std::string(90, 'x'), {"Error:", std::string(73, 'x'), std::string(17, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    seen = false;
    script.keys = {kbEnter};
    messageBox(c.text);
    EXPECT_EQ(boxRows(), c.rows);
  }
  // A confirmation keeps its prompt after the last row.
  seen = false;
  script.keys = {'n'};
  confirmationBox(path + " delete this?");
  const auto rows = boxRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], path + " delete");
  EXPECT_EQ(rows[1].rfind("this?", 0), 0u) << rows[1];
}

TEST_F(MsgBoxTest, TallTextStaysOnTheScreen) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line\n";
  script.keys = {kbEnter};
  messageBox(text);
  EXPECT_EQ(shown.y0, 0);
  EXPECT_EQ(saveRect(0, 0, 80, 25), background);
}

TEST(MsgBoxHeadless, PrintsAndAnswersNoWithoutReadingKeys) {
  screenInit(80, 25);
  screenEnd();
  ScriptedKeys script;
  script.install();
  testing::internal::CaptureStderr();
  messageBox("Bad \x08line\x08 7");
  const bool answer = confirmationBox("Overwrite?");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(answer);
  EXPECT_EQ(err, "Bad line 7\nOverwrite?\n");
  EXPECT_EQ(script.reads, 0);
  EXPECT_FALSE(screenStarted());
  screenInit(80, 25);
  EXPECT_TRUE(screenStarted());
}

}  // namespace
}  // namespace tui
