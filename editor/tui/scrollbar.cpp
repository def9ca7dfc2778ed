/*
 * Draws a one-cell-thick scroll indicator, vertical or horizontal by its shape, with an arrow at
 * each end and a thumb on the cells between. draw paints everything; update stores a new value and
 * count and repaints only the track. thumbPosition maps the value onto the track with rounding.
 */
#include "editor/tui/scrollbar.h"

#include <algorithm>

namespace tui {

namespace {
constexpr std::uint8_t kArrowUp = 0x1E, kArrowDown = 0x1F, kArrowLeft = 0x11, kArrowRight = 0x10;
constexpr std::uint8_t kTrack = 0xB2, kThumb = 0xFE;
}  // namespace

std::int32_t thumbPosition(std::int32_t track, std::int32_t value, std::int32_t count) {
  const std::int32_t last = count - 1;
  // The value is clamped and scaled with rounding. On track 8 with count 5, value 2 gives (16 + 2)
  // / 4 + 1 = 5; value 0 gives 1, and value 4 gives 9, which is track + 1.
  if (last <= 0) return 1;
  value = std::clamp(value, 0, last);
  return static_cast<std::int32_t>((static_cast<std::int64_t>(track) * value + last / 2) / last) + 1;
}

TScrollBar::TScrollBar(const TRect& r, std::uint32_t code) : TView(r), colourCode(code) {}

// One cell at position pos along the indicator (row, or column when horizontal).
void TScrollBar::putCell(std::int32_t pos, std::uint8_t ch, std::uint8_t attr) {
  // The cell is composed at index 0 of the view's row buffer and then flushed to the one indicator
  // cell at pos.
  fill(0, 1, ch, attr);
  if (horizontal())
    flush(pos, 0, 1, 1);
  else
    flush(0, pos, 1, 1);
}

void TScrollBar::draw() {
  const auto attr = static_cast<std::uint8_t>(colour(colourCode));
  if (horizontal()) {
    putCell(0, kArrowLeft, attr);
    putCell(width - 1, kArrowRight, attr);
  } else {
    putCell(0, kArrowUp, attr);
    // Row height lies just below the view's last row.
    putCell(height, kArrowDown, attr);
  }
  drawTrack();
}

void TScrollBar::update(std::int32_t v, std::int32_t count) {
  value = v;
  last = count - 1;
  drawTrack();
}

void TScrollBar::drawTrack() {
  const auto attr = static_cast<std::uint8_t>(colour(colourCode));
  // The track is one less than the cells between the arrows, so the thumb's 1..track+1 range
  // exactly covers cells 1..cells.
  const std::int32_t track = horizontal() ? width - 3 : height - 2;
  const std::int32_t cells = horizontal() ? width - 2 : height - 1;
  const std::int32_t thumb = thumbPosition(track, value, last + 1);
  for (std::int32_t pos = 1; pos <= cells; ++pos) putCell(pos, pos == thumb ? kThumb : kTrack, attr);
}

}  // namespace tui
