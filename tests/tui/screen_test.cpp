// The in-memory screen and the bytes a frame sends.
#include "editor/tui/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/tui/screenout.h"

namespace tui {
namespace {

// The characters of row y, columns x .. x + n - 1.
std::string rowText(std::int32_t x, std::int32_t y, std::int32_t n) {
  std::string s;
  for (std::int32_t i = 0; i < n; ++i) s += static_cast<char>(screenCell(x + i, y) & 0xFF);
  return s;
}

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override { screenInit(80, 25); }
};

TEST_F(ScreenTest, HighlightMarkSwitchesAttributeAndTakesNoCell) {
  bufFill(0, 80, ' ', 0x07);
  bufWriteHighlighted(0, "A\x08" "B\x08" "C", 0x1F07);
  bufFlush(0, 3, 3, 1);
  EXPECT_EQ(screenCell(0, 3), makeCell('A', 0x07));
  EXPECT_EQ(screenCell(1, 3), makeCell('B', 0x1F));
  EXPECT_EQ(screenCell(2, 3), makeCell('C', 0x07));
}

TEST_F(ScreenTest, EverythingClipsToRowBufferAndScreen) {
  bufWrite(75, "0123456789", 0x07);  // runs past the row buffer
  bufFill(-5, 8, 'x', 0x07);
  bufFlush(-2, 24, 80, 5);  // left of and below the screen
  EXPECT_EQ(rowText(0, 24, 2), "x ");
  EXPECT_EQ(rowText(75, 24, 5), "234  ");
  bufFill(0, 80, '=', 0x07);
  bufFlush(70, 0, 80, 1);
  EXPECT_EQ(rowText(68, 0, 12), "  ==========");
  drawBox(70, 20, 30, 10, 0x07, 1);  // wider and taller than the screen
  EXPECT_EQ(screenCell(70, 20) & 0xFF, 0xDA);
  EXPECT_EQ(screenCell(79, 20) & 0xFF, 0xC4);
  EXPECT_EQ(screenCell(70, 24) & 0xFF, 0xB3);
  std::vector<Cell> big = saveRect(78, 23, 4, 4);  // off-screen cells read as blanks
  ASSERT_EQ(big.size(), 16u);
  EXPECT_EQ(big[15], kBlankCell);
  restoreRect(-1000, -1000, 4, 4, big);  // nothing to write: no crash, no change
  restoreRect(0, 0, 4, 4, std::span<const Cell>(big.data(), 3));  // short store: rows it has
}

TEST_F(ScreenTest, BoxesAndSeparatorCharacters) {
  drawBox(10, 5, 6, 4, 0x1F, 2);
  EXPECT_EQ(rowText(10, 5, 6), "\xc9\xcd\xcd\xcd\xcd\xbb");
  EXPECT_EQ(rowText(10, 6, 6), "\xba    \xba");  // inside untouched
  EXPECT_EQ(rowText(10, 8, 6), "\xc8\xcd\xcd\xcd\xcd\xbc");
  EXPECT_EQ(screenCell(10, 5) >> 8, 0x1F);
  drawBox(0, 0, 2, 3, 0x07, 1);  // width 2: corners only
  EXPECT_EQ(rowText(0, 0, 3), "\xda\xbf ");
  EXPECT_EQ(rowText(0, 1, 2), "\xb3\xb3");
  EXPECT_EQ(boxChar(9, 2), 0xD1);
  EXPECT_EQ(boxChar(17, 2), 0xB6);
  EXPECT_EQ(boxChar(14, 1), 0xC3);
  EXPECT_EQ(boxChar(4, 0), ' ');
  EXPECT_EQ(boxChar(19, 1), ' ');
}

TEST_F(ScreenTest, SaveRestoreAndScroll) {
  for (int y = 0; y < 6; ++y) {
    bufFill(0, 80, static_cast<std::uint8_t>('a' + y), 0x07);
    bufFlush(0, y, 80, 1);
  }
  const std::vector<Cell> saved = saveRect(2, 1, 3, 2);
  scrollUp(0, 1, 10, 4);  // rows 2..4 up one; row 4 keeps its content
  EXPECT_EQ(rowText(0, 0, 1) + rowText(0, 1, 1) + rowText(0, 2, 1) + rowText(0, 3, 1) +
                rowText(0, 4, 1) + rowText(0, 5, 1),
            "acdeef");
  EXPECT_EQ(rowText(10, 1, 1), "b");  // outside the columns: untouched
  scrollDown(0, 0, 10, 4);  // rows 1..3 down one; row 1 keeps
  EXPECT_EQ(rowText(0, 1, 1) + rowText(0, 2, 1) + rowText(0, 3, 1) + rowText(0, 4, 1), "ccde");
  restoreRect(2, 1, 3, 2, saved);
  EXPECT_EQ(rowText(1, 1, 5), "cbbbc");
  EXPECT_EQ(rowText(1, 2, 5), "ccccc");
  scrollUp(0, 23, 80, 10);   // runs off the bottom: clipped
  scrollDown(0, 23, 80, 10);
}

TEST_F(ScreenTest, CursorRecordRoundTrip) {
  setCursorPos(7, 9);
  setCursorShape(kCursorOverwrite);
  CursorRecord r;
  saveCursor(r);
  setCursorPos(0, 0);
  setCursorShape(kCursorHidden);
  restoreCursor(r);
  CursorRecord back;
  saveCursor(back);
  EXPECT_EQ(back.x, 7);
  EXPECT_EQ(back.y, 9);
  EXPECT_EQ(back.shape, kCursorOverwrite);
  clearScreen();
  saveCursor(back);
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
}

class FrameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setCursorShape(kCursorHidden);
    writer.reset(true);
    writer.frame();
  }
  ScreenWriter writer;
};

TEST_F(FrameTest, UnchangedCellsSendNothing) {
  EXPECT_EQ(writer.frame(), "");
  putCell(5, 5, kBlankCell);  // written, but the same as shown
  EXPECT_EQ(writer.frame(), "");
}

TEST_F(FrameTest, OneCellChangeIsOneShortSequence) {
  putCell(4, 2, makeCell('x', 0x1E));
  EXPECT_EQ(writer.frame(), "\x1b[3;5H\x1b[93;44mx");
  putCell(5, 2, makeCell('y', 0x1E));  // cursor and colours are already right
  EXPECT_EQ(writer.frame(), "y");
  putCell(9, 2, makeCell('z', 0x12));  // same row further right; only the foreground changes
  EXPECT_EQ(writer.frame(), "\x1b[3C\x1b[32mz");
  putCell(9, 2, makeCell('z', 0x42));  // only the background changes
  EXPECT_EQ(writer.frame(), "\x1b[3;10H\x1b[41mz");
}

TEST_F(FrameTest, GlyphsNeverSendControlBytes) {
  bufWrite(0, std::string("\x1b[2J\x07\x10\x1e\x1f\x7f\xdb", 10), 0x07);
  bufFlush(0, 0, 10, 1);
  const std::string out = writer.frame();
  EXPECT_NE(out.find("\xe2\x86\x90[2J\xe2\x80\xa2\xe2\x96\xba\xe2\x96\xb2\xe2\x96\xbc\xe2\x8c\x82\xe2\x96\x88"),
            std::string::npos)
      << out;
  // Only our own escape sequences: every ESC is followed by '['.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) EXPECT_EQ(out[i + 1], '[');
    else EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << i;
  }
  ScreenWriter ascii;
  ascii.reset(false);
  drawBox(0, 5, 4, 3, 0x07, 2);
  const std::string plain = ascii.frame();
  EXPECT_NE(plain.find("+--+"), std::string::npos);
  for (unsigned char c : plain) EXPECT_LT(c, 0x80);
}

TEST_F(FrameTest, CursorShapesAndRepaint) {
  setCursorPos(3, 4);
  setCursorShape(kCursorUnderline);
  EXPECT_EQ(writer.frame(), "\x1b[5;4H\x1b[3 q\x1b[?25h");
  setCursorShape(kCursorOverwrite);
  EXPECT_EQ(writer.frame(), "\x1b[1 q\x1b[?25h");
  EXPECT_EQ(writer.frame(), "");
  setCursorShape(kCursorHidden);
  EXPECT_EQ(writer.frame(), "\x1b[?25l");
  writer.invalidate();
  const std::string all = writer.frame();
  EXPECT_EQ(all.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_GT(all.size(), 80u * 25u);  // every cell again
}

// What a terminal of w x h without autowrap shows after bytes made of the
// writer's own sequences (cursor moves, colours, clearing, cursor shape)
// and one-byte glyphs. Like a real one it keeps the cursor on the screen:
// glyphs past the last column land on it, a line feed on the last row
// scrolls.
std::vector<std::string> terminalShows(const std::string& bytes, int w, int h) {
  std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), ' '));
  int x = 0, y = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      const std::string params = bytes.substr(i + 2, end - i - 2);
      const char final = end < bytes.size() ? bytes[end] : 0;
      int a = 0, b = 0;
      const int n = std::sscanf(params.c_str(), "%d;%d", &a, &b);
      if (final == 'H') {
        y = std::clamp(n >= 1 ? a - 1 : 0, 0, h - 1);
        x = std::clamp(n >= 2 ? b - 1 : 0, 0, w - 1);
      } else if (final == 'C') {
        x = std::min(x + (n >= 1 ? a : 1), w - 1);
      } else if (final == 'J') {
        for (auto& r : rows) r.assign(static_cast<std::size_t>(w), ' ');
      }
      i = end;
    } else if (c == '\r') {
      x = 0;
    } else if (c == '\n') {
      if (y == h - 1) {
        rows.erase(rows.begin());
        rows.push_back(std::string(static_cast<std::size_t>(w), ' '));
      } else {
        ++y;
      }
    } else {
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
      if (x < w - 1) ++x;
    }
  }
  return rows;
}

TEST(TerminalSizeFrame, ScreenLargerThanTheTerminalIsClipped) {
  // A 100 x 30 screen (-sw/-sh, or a terminal made smaller) on an 80 x 25
  // terminal: the terminal shows the top-left 80 x 25 cells, nothing piled
  // into its last column or scrolled.
  screenInit(100, 30);
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 100; ++x)
      putCell(x, y, makeCell(static_cast<std::uint8_t>('a' + (x + y) % 26), 0x07));
  ScreenWriter writer;
  writer.reset(false);
  writer.setTerminalSize(80, 25);
  setCursorPos(90, 2);
  setCursorShape(kCursorUnderline);
  std::string bytes = writer.frame();
  const auto expectShown = [&](const std::vector<std::string>& shown) {
    for (std::int32_t y = 0; y < 25; ++y) EXPECT_EQ(shown[static_cast<std::size_t>(y)], rowText(0, y, 80)) << y;
  };
  expectShown(terminalShows(bytes, 80, 25));
  EXPECT_EQ(bytes.find("\x1b[?25h"), std::string::npos) << "the cursor is off the terminal";

  // Cells beyond the terminal send nothing; cells on it do.
  putCell(95, 1, makeCell('#', 0x07));
  putCell(3, 27, makeCell('#', 0x07));
  EXPECT_EQ(writer.frame(), "");
  putCell(79, 24, makeCell('#', 0x07));
  bytes += writer.frame();
  expectShown(terminalShows(bytes, 80, 25));

  // The terminal grows back: everything is sent again, cleared first.
  writer.setTerminalSize(120, 40);
  const std::string again = writer.frame();
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[2J", 0), 0u);
  const auto wide = terminalShows(again, 120, 40);
  for (std::int32_t y = 0; y < 30; ++y) EXPECT_EQ(wide[static_cast<std::size_t>(y)].substr(0, 100), rowText(0, y, 100)) << y;
  screenInit(80, 25);
}

}  // namespace
}  // namespace tui
