// The status line: the bottom row of the screen with a text, optionally the
// program's banner before it and a clock at its right end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/drawbuffer.h"
#include "editor/tui/resize.h"
#include "editor/tui/screen.h"

namespace tui {

// A one-row text area.
class TStatusText : public TDrawBuffer {
 public:
  explicit TStatusText(const TRect& r) : TDrawBuffer(r) {}

  std::string text;  // at most 255 characters
};

class TStatusLine : public TStatusText, public Resizable {
 public:
  // The bottom row of the screen; the cells under it are saved.
  TStatusLine(bool showName, bool showClock);
  // Gives the saved row back.
  ~TStatusLine() override;
  TStatusLine(const TStatusLine&) = delete;
  TStatusLine& operator=(const TStatusLine&) = delete;

  // Takes at most 255 characters, cut at screenWidth - 1, and draws.
  void setText(std::string_view t);
  // Fills the row in palette entry 21 with the banner and the text; leaves
  // the clock's 11 cells alone while the clock is shown.
  void draw();
  // Moves to the new bottom row: the text cut anew for the width, the clock
  // at the new right edge.
  void relayout() override;
  // Idle work: shows the local time when it differs from the one shown.
  // Returns the milliseconds until the next second (-1 without clock).
  int idle();
  // Shows the given time (" │hh:mm:ss" in palette entry 21's neighbour 22)
  // when it differs from the one shown.
  void showTime(std::int32_t hour, std::int32_t minute, std::int32_t second);

  bool showName;
  bool showClock;

 private:
  std::vector<Cell> saved_;
  std::string full_;  // the text as set, before the cut at the screen's width
  std::int32_t lastHour_ = -1;
  std::int32_t lastMinute_ = -1;
  std::int32_t lastSecond_ = -1;
};

}  // namespace tui
