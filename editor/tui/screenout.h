// Brings the terminal up to date with the in-memory screen.
//
// The writer keeps a copy of what the terminal shows and the terminal's
// cursor and colours. A frame sends only the cells that differ, moves the
// cursor the cheapest way it knows, sends colours only when they change and
// never sends a byte below 20h or 7Fh as text: every cell goes through the
// code page 437 glyph table. Cells beyond the terminal's own size are not
// sent: a terminal without autowrap would pile them into its last column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/tui/screen.h"

namespace tui {

class ScreenWriter {
 public:
  // The terminal has just been cleared to blanks in its default colours.
  void reset(bool utf8);
  // The terminal's content is unknown (resized, continued, after a child):
  // the next frame clears it and sends every cell.
  void invalidate();
  // The terminal shows width columns and height rows (until told, as many
  // as the screen has). A change of size repaints everything.
  void setTerminalSize(std::int32_t width, std::int32_t height);
  // The bytes of one frame (possibly empty); the writer then takes the
  // terminal to show the screen as drawn.
  std::string frame();

 private:
  void moveTo(std::string& out, std::int32_t x, std::int32_t y);
  void setAttr(std::string& out, std::uint8_t attr);

  std::vector<Cell> shown_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t termWidth_ = -1;   // the terminal's size, -1 when unknown
  std::int32_t termHeight_ = -1;
  bool utf8_ = true;
  bool valid_ = false;        // shown_ matches the terminal
  std::int32_t curX_ = -1;    // terminal cursor, -1 when unknown
  std::int32_t curY_ = -1;
  int attr_ = -1;             // terminal colours, -1 when unknown (default colours)
  int shape_ = -1;            // cursor shape the terminal shows, -1 unknown
};

// The DOS colour numbers in ANSI order (blue and red, cyan and yellow swap).
constexpr std::uint8_t kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace tui
