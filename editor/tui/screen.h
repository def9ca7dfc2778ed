// The text screen: cells in memory, the row buffer, boxes and the cursor.
//
// The screen is an array of screenWidth x screenHeight 16-bit cells (the
// code page 437 character in the low byte, the attribute in the high byte),
// drawn exactly as text video memory was: a view composes one row in the row
// buffer and flushes it to one or more screen rows. Every operation clips to
// the row buffer and to the screen, so a box or help line wider than the
// screen is simply cut. Nothing here touches the terminal; present() in
// screenout.h sends what changed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Text columns and rows of the screen; set by screenInit (the command line
// may ask for other values before).
extern std::int32_t screenWidth;
extern std::int32_t screenHeight;

namespace tui {

using Cell = std::uint16_t;

// The cell of character ch in attribute attr.
constexpr Cell makeCell(std::uint8_t ch, std::uint8_t attr) {
  return static_cast<Cell>(ch | (attr << 8));
}

constexpr Cell kBlankCell = makeCell(' ', 0x07);

// Cursor shapes by index: hidden, underline (normal and insert), overwrite.
enum CursorShape : std::int32_t { kCursorHidden = 0, kCursorUnderline = 1, kCursorOverwrite = 2 };

// What save cursor keeps: position and shape (the shape stands for the
// first and last scan lines of a hardware cursor).
struct CursorRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t shape = kCursorUnderline;
};

// Sets up a blank screen of the given size and the row buffer (screen start-up).
void screenInit(std::int32_t width, std::int32_t height);
// Gives the screen a new size: blank cells, the row buffer as wide as the
// screen, the cursor kept (moved inside). Windows then draw themselves again.
void screenResize(std::int32_t width, std::int32_t height);
// Frees the screen state; the cursor shape goes back to underline (screen end).
void screenEnd();

// Blank in attribute 07h everywhere, cursor to column 0, row 0.
void clearScreen();

// Row buffer: cells index .. index + count - 1 become ch in attr.
void bufFill(std::int32_t index, std::int32_t count, std::uint8_t ch, std::uint8_t attr);
// Row buffer: the bytes of text from index on, in attr.
void bufWrite(std::int32_t index, std::string_view text, std::uint8_t attr);
// As bufWrite, but each 08h byte switches between the low byte of attrPair
// (normal, at the start) and the high byte (highlight) and takes no cell.
void bufWriteHighlighted(std::int32_t index, std::string_view text, std::uint16_t attrPair);
// Copies the first width cells of the row buffer to rows y .. y + rows - 1 from column x.
void bufFlush(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows);
// The row buffer itself, for views that compose cells directly.
std::span<Cell> rowBuffer();

// Copies a width x height rectangle of the screen into a store, row by row;
// cells off the screen read as blanks.
std::vector<Cell> saveRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// Writes a saved rectangle back; cells off the screen are skipped.
void restoreRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::span<const Cell> store);

// Rows y + 1 .. y + n - 1 move up one row within columns x .. x + width - 1.
void scrollUp(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t n);
// Rows y + 1 .. y + n - 1 move down one row; row y + 1 keeps its content.
void scrollDown(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t n);

// Box character of position 0..18 in style 1 (single) or 2 (double); style 0 gives a blank.
std::uint8_t boxChar(std::int32_t position, std::int32_t style);
// Frame of a box; the inside is not touched.
void drawBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint8_t attr, std::int32_t style);

// Moves the cursor.
void setCursorPos(std::int32_t x, std::int32_t y);
// Sets the cursor shape by index (CursorShape).
void setCursorShape(std::int32_t shape);
// Reads position and shape of the cursor.
void saveCursor(CursorRecord& record);
// Sets position and shape from a record.
void restoreCursor(const CursorRecord& record);

// Reads one cell of the screen (blank outside it).
Cell screenCell(std::int32_t x, std::int32_t y);
// Writes one cell of the screen (ignored outside it).
void putCell(std::int32_t x, std::int32_t y, Cell c);

}  // namespace tui
