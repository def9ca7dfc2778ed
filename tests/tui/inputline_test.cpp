// The input line: its edit state (typing, selection, insert and overwrite,
// scrolling) and, as a view, its keys, drawing and history drop-down.
#include <gtest/gtest.h>

#include "editor/tui/group.h"
#include "editor/tui/inputedit.h"
#include "editor/tui/inputline.h"
#include "viewtest_util.h"

namespace tui {
namespace {

// Runs a small script on an edit state: printable characters are typed,
// '<' Backspace, '>' Del, 'H' Home, 'E' End, 'L' Left, 'R' Right, 'I' Ins,
// 'S' select all.
void run(InputEdit& e, std::string_view script) {
  for (char c : script) {
    switch (c) {
      case '<': e.backspace(); break;
      case '>': e.del(); break;
      case 'H': e.home(); break;
      case 'E': e.end(); break;
      case 'L': e.left(); break;
      case 'R': e.right(); break;
      case 'I': e.toggleOverwrite(); break;
      case 'S': e.selectAll(); break;
      default: e.type(static_cast<std::uint8_t>(c)); break;
    }
  }
}

TEST(InputEdit, ScriptsGiveTextAndPosition) {
  struct Case {
    const char* start;
    int maxLen, width;
    const char* script;
    const char* text;
    int first, cursor;
  };
  const Case cases[] = {
      // Typing over the selection made by the focus replaces the whole text.
      {"abc", 5, 10, "Sx", "x", 0, 1},
      // Beyond the maximum length typed characters are dropped.
      {"", 5, 10, "abcdefg", "abcde", 0, 5},
      // Insert mode pushes the rest right and cuts it at the maximum length.
      {"abcde", 5, 10, "HRz", "azbcd", 0, 2},
      // Overwrite mode replaces, and appends at the end of the text.
      {"abc", 10, 10, "HRIzyx", "azyx", 0, 4},
      // Backspace at column 0 of a scrolled line removes the character before it.
      {"abcdefgh", 20, 5, "E<", "abcdefg", 4, 3},
      {"abcdefgh", 20, 5, "HRRRRRL<", "abcefgh", 2, 1},
      {"abc", 10, 10, "H<", "abc", 0, 0},
      // Del removes the character under the cursor, nothing at the end.
      {"abc", 10, 10, "HR>", "ac", 0, 1},
      {"abc", 10, 10, "E>", "abc", 0, 3},
      // Right stops at the end of the text; the cursor stops at width - 2 and
      // the text scrolls from there.
      {"ab", 10, 10, "HRRRRR", "ab", 0, 2},
      {"abcdefgh", 20, 5, "HRRRRR", "abcdefgh", 2, 3},
      // Typing past column width - 2 scrolls the text.
      {"", 20, 5, "abcdef", "abcdef", 3, 3},
      // End shows the end of the text in the last column.
      {"abcdefgh", 20, 5, "E", "abcdefgh", 4, 4},
      {"abcdefgh", 20, 5, "EH", "abcdefgh", 0, 0},
      // Left at column 0 scrolls back.
      {"abcdefgh", 20, 5, "ELLLLL", "abcdefgh", 3, 0},
  };
  for (const Case& c : cases) {
    InputEdit e(c.maxLen, c.width);
    e.setText(c.start);
    run(e, c.script);
    EXPECT_EQ(e.text(), c.text) << c.start << " / " << c.script;
    EXPECT_EQ(e.first(), c.first) << c.start << " / " << c.script;
    EXPECT_EQ(e.cursor(), c.cursor) << c.start << " / " << c.script;
    EXPECT_LE(static_cast<std::size_t>(e.position()), e.text().size());
  }
}

TEST(InputEdit, SelectAllShowsTheEndAndKeysDropTheSelection) {
  InputEdit e(40, 6);
  e.setText("hello world");
  e.selectAll();
  EXPECT_EQ(e.selectionStart(), 0);
  EXPECT_EQ(e.selectionEnd(), 11);
  EXPECT_EQ(e.first(), 6);   // 11 + 1 - 6
  EXPECT_EQ(e.cursor(), 5);
  e.left();
  EXPECT_FALSE(e.hasSelection());
  EXPECT_EQ(e.text(), "hello world");

  // A selection in a scrolled line: typing removes it and starts at its start.
  e.selectAll();
  e.type('X');
  EXPECT_EQ(e.text(), "X");
  EXPECT_EQ(e.first(), 0);
  EXPECT_EQ(e.cursor(), 1);
}

TEST(InputEdit, SetTextIsBoundedAndStopsAtTheTerminator) {
  InputEdit e(4, 10);
  e.setText(std::string_view("abcdefgh", 8));
  EXPECT_EQ(e.text(), "abcd");
  e.setText(std::string_view("ab\0cd", 5));
  EXPECT_EQ(e.text(), "ab");
}

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

class InputLineTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
    script.install();
  }
  void TearDown() override { history.freeall(); }

  ScriptedKeys script;
  TSTRLIST history{4, 4};
};

TEST_F(InputLineTest, EditingInADialogAndEnterMovesOn) {
  TGroup g(TRect(0, 0, 40, 6));
  auto* name = g.add<TInputLine>(TRect(2, 1, 21, 1), 10);
  auto* city = g.add<TInputLine>(TRect(2, 3, 21, 3), 5);
  name->setText("abc");
  g.selectFirst();
  // Typing replaces the selected text; Enter becomes Tab; the second line's
  // text beyond its maximum is dropped; Left and Right stay in the line.
  script.keys = {'x', kbLeft, 'y', kbEnter, '1', '2', '3', '4', '5', '6', kbLeft, kbLeft, kbIns,
                 'z', kbHome, kbDel, kbF10};
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(name->text(), "yx");
  EXPECT_EQ(city->text(), "23z5");
  EXPECT_TRUE(city->focused());
  EXPECT_TRUE(city->edit.overwrite());
}

TEST_F(InputLineTest, DrawingShowsFieldSelectionAndHistoryMark) {
  history.insertText("old");
  TGroup g(TRect(0, 0, 40, 6));
  auto* line = g.add<TInputLine>(TRect(2, 1, 11, 1), 20, &history);
  auto* other = g.add<TInputLine>(TRect(2, 3, 11, 3), 20);
  line->setText("abc");
  other->setText("zz");
  g.selectFirst();
  g.draw();
  g.focus(line);
  // Focused: shaded field, selected text in entry 15, the history mark.
  EXPECT_EQ(rowText(2, 1, 10), "abc\xb0\xb0\xb0\xb0\xb0\xb0\x19");
  EXPECT_EQ(attrAt(2, 1), 15);
  EXPECT_EQ(attrAt(6, 1), 16);
  EXPECT_EQ(attrAt(11, 1), 15);
  // Not focused: blanks, text in entry 16.
  EXPECT_EQ(rowText(2, 3, 10), "zz        ");
  EXPECT_EQ(attrAt(2, 3), 16);
  // A key drops the selection: the text turns to entry 20.
  script.keys = {kbEnd, kbEsc};
  g.execute();
  EXPECT_EQ(attrAt(2, 1), 20);
}

TEST_F(InputLineTest, EnterAddsNewTextsToTheHistoryOnce) {
  history.insertText("one");
  TGroup g(TRect(0, 0, 40, 6));
  auto* line = g.add<TInputLine>(TRect(2, 1, 21, 1), 10, &history);
  line->enterAccepts = true;
  g.selectFirst();
  struct Case {
    std::deque<int> keys;
    bool noEntry;
    int count;
  };
  const Case cases[] = {
      {{'t', 'w', 'o', kbEnter}, false, 2},
      {{'t', 'w', 'o', kbEnter}, false, 2},  // already there
      {{'x', kbBack, kbEnter}, false, 2},    // empty
      {{'x', kbEnter}, true, 2},             // entries not wanted
      {{'x', kbF10}, false, 2},              // accepted without Enter
  };
  for (const Case& c : cases) {
    line->noHistoryEntry = c.noEntry;
    script.keys = c.keys;
    EXPECT_EQ(g.execute(), CmdOk);
    EXPECT_EQ(history.count(), c.count);
  }
  EXPECT_STREQ(history.text(1), "two");
}

TEST_F(InputLineTest, FilterDecidesWhichCharactersAreTyped) {
  TGroup g(TRect(0, 0, 40, 6));
  auto* line = g.add<TInputLine>(TRect(2, 1, 21, 1), 10);
  line->filter = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
  g.selectFirst();
  script.keys = {'1', 'a', '2', 0x1E01 /* Ctrl-A */, kbF10};
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(line->text(), "12");
}

TEST_F(InputLineTest, DataFieldIsBoundedAndPadded) {
  TGroup g(TRect(0, 0, 40, 6));
  auto* a = g.add<TInputLine>(TRect(2, 1, 21, 1), 4);
  auto* b = g.add<TInputLine>(TRect(2, 2, 21, 2), 3);
  EXPECT_EQ(g.dataSize(), 7);
  const std::uint8_t in[] = {'w', 'x', 'y', 'z', 'p', 0, 'q'};
  g.setData(in);
  EXPECT_EQ(a->text(), "wxyz");
  EXPECT_EQ(b->text(), "p");
  b->setText("abc");
  a->setText("k");
  std::vector<std::uint8_t> rec(8, 0xEE);
  g.getData(rec);
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{'k', 0, 0, 0, 'a', 'b', 'c', 0xEE}));
}

TEST_F(InputLineTest, DownWithoutHistoryMovesToTheNextField) {
  TGroup g(TRect(0, 0, 40, 6));
  g.add<TInputLine>(TRect(2, 1, 21, 1), 10, &history);
  auto* second = g.add<TInputLine>(TRect(2, 3, 21, 3), 10);
  g.selectFirst();
  script.keys = {kbDown, 'q', kbF10};
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(second->text(), "q");
}

TEST_F(InputLineTest, HistoryDropDownPicksAnEntryAndRestoresTheScreen) {
  for (const char* t : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "a-very-long-entry"})
    history.insertText(t);
  TGroup g(TRect(0, 0, 40, 12));
  auto* line = g.add<TInputLine>(TRect(5, 2, 14, 2), 40, &history);
  g.selectFirst();
  g.draw();
  const std::vector<Cell> under = saveRect(0, 0, 40, 12);
  std::vector<std::string> shots;
  script.beforeKey = [&] {
    std::string s;
    for (int y = 2; y <= 8; ++y) s += rowText(4, y, 12) + "|";
    shots.push_back(s);
  };
  // Down opens (focus on the first entry), End, Up, PgUp (by four), Down,
  // Enter takes "gamma".
  script.keys = {kbDown, kbEnd, kbUp, kbPgUp, kbDown, kbEnter, kbF10};
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(line->text(), "gamma");
  EXPECT_EQ(line->edit.first(), 0);
  EXPECT_EQ(line->edit.cursor(), 0);
  ASSERT_GE(shots.size(), 3u);
  // Right after opening: the box around the line's row, entries cut to
  // width - 3, the up arrow, a thumb and the down arrow in the right column.
  EXPECT_EQ(shots[1],
            "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf|"
            "\xb3 alpha   \x18\xb3|"
            "\xb3 beta    \xfe\xb3|"
            "\xb3 gamma   \xb0\xb3|"
            "\xb3 delta   \xb0\xb3|"
            "\xb3 epsilon \x19\xb3|"
            "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9|");
  // After End the last entries show, the thumb in the bottom track row.
  EXPECT_NE(shots[2].find("a-very-"), std::string::npos);
  EXPECT_NE(shots[2].find("\xfe\xb3|\xb3 a-very- \x19"), std::string::npos) << shots[2];
  // Closed again: everything under the drop-down is as before, except the
  // line itself, which now shows its new text.
  for (int y = 3; y < 12; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(screenCell(x, y), under[static_cast<std::size_t>(y * 40 + x)]) << x << "," << y;
}

TEST_F(InputLineTest, HistoryEntryOfFullLengthComesBackWhole) {
  history.insertText("12345");
  TGroup g(TRect(0, 0, 40, 12));
  auto* line = g.add<TInputLine>(TRect(5, 2, 14, 2), 5, &history);
  g.selectFirst();
  script.keys = {kbDown, kbEnter, kbEsc};
  g.execute();
  EXPECT_EQ(line->text(), "12345");
  script.keys = {kbDown, kbEsc, kbEsc};  // Esc closes without taking anything
  line->setText("x");
  g.execute();
  EXPECT_EQ(line->text(), "x");
}

}  // namespace
}  // namespace tui
