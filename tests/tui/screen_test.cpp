// The in-memory screen and the bytes a frame sends.
#include "editor/tui/screen.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tui
