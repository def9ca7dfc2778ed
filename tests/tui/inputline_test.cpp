// The input line: its edit state (typing, selection, insert and overwrite,
// scrolling) and, as a view, its keys, drawing and history drop-down.
#include <gtest/gtest.h>

#include "editor/tui/inputedit.h"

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

}  // namespace
}  // namespace tui
