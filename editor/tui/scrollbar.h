// The scroll indicator beside a list: arrows at its ends and a thumb that
// shows where the focus stands in the list.
//
// A vertical indicator is one column wide: the up arrow sits in its top row
// and the down arrow in the row below its last row, so the thumb uses rows 1
// to height - 1. A rectangle more than one column wide and one row high is
// the horizontal variant: left arrow in column 0, right arrow in column
// width - 1, thumb in columns 1 to width - 2.
#pragma once

#include <cstdint>

#include "editor/tui/view.h"

namespace tui {

// The thumb cell (from 1) for value of count items on a track of the given
// length; 1 when the list has at most one item.
std::int32_t thumbPosition(std::int32_t track, std::int32_t value, std::int32_t count);

class TScrollBar : public TView {
 public:
  // colourCode is a palette code (entry 17 by default).
  explicit TScrollBar(const TRect& r, std::uint32_t colourCode = 17);

  // The arrows and the track.
  void draw() override;
  // Moves the thumb to value of count items and redraws the track.
  void update(std::int32_t value, std::int32_t count);

  bool horizontal() const { return width > 1 && height == 1; }

  std::uint32_t colourCode;
  std::int32_t value = 0;
  std::int32_t last = 0;  // count - 1

 private:
  void drawTrack();
  void putCell(std::int32_t pos, std::uint8_t ch, std::uint8_t attr);
};

}  // namespace tui
