/*
 * A frame fixes its rectangle when it is built: place centres it by flags, saves the cells beneath
 * and records the screen size. The destructor writes those cells back, so the object's lifetime
 * bounds the window on screen. reposition moves the frame by keepPlace against the size recorded
 * at the last place, then places and saves it anew.
 */
#include "editor/tui/frame.h"

namespace tui {

TFrame::TFrame(const TRect& r, std::uint32_t flags) : TDrawBuffer(r) {
  frameAttr = static_cast<std::uint8_t>(colour(1));
  fillAttr = frameAttr;
  frameStyle = 2;
  place(flags);
}

TFrame::TFrame(const TRect& r, std::uint32_t flags, std::uint32_t fillCode, std::uint32_t frameCode,
               std::uint32_t styleCode)
    : TDrawBuffer(r) {
  fillAttr = static_cast<std::uint8_t>(colour(fillCode));
  frameAttr = static_cast<std::uint8_t>(colour(frameCode));
  // The style entry's value is used as the style number, not as a colour.
  frameStyle = static_cast<std::uint8_t>(colour(styleCode));
  place(flags);
}

void TFrame::place(std::uint32_t flags) {
  flags_ = flags;
  if (flags & kCentreX) {
    // For example, with 80 columns and width 50, x is 15 and the right edge is 64.
    const std::int32_t x = (screenWidth - width) / 2;
    assign(x, a.y, x + width - 1, b.y);
  }
  if (flags & kCentreY) {
    const std::int32_t y = (screenHeight - height) / 2;
    assign(a.x, y, b.x, y + height - 1);
  }
  // Saving comes after centring, so the cells under the final place are the ones kept.
  saved_ = saveRect(a.x, a.y, width, height);
  placedWidth_ = screenWidth;
  placedHeight_ = screenHeight;
}

void TFrame::reposition() {
  const std::int32_t x = keepPlace(a.x, width, placedWidth_, screenWidth);
  const std::int32_t y = keepPlace(a.y, height, placedHeight_, screenHeight);
  assign(x, y, x + width - 1, y + height - 1);
  // No centring here; this saves the cells at the new place and records the current screen size.
  place(0);
}

void TFrame::relayout() {
  reposition();
  draw();
}

TFrame::~TFrame() { restoreRect(a.x, a.y, width, height, saved_); }

void TFrame::draw() {
  // Style 0 draws nothing, not even the inside.
  if (frameStyle == 0) return;
  // One blank row is flushed to every row, and then the border is drawn over the edges.
  fill(0, width, ' ', fillAttr);
  flush(0, 0, width, height);
  box(0, 0, width, height, frameAttr, frameStyle);
}

void TFrame::drawSeparator(const TRect& r) {
  const std::int32_t style = frameStyle;
  auto put = [&](std::int32_t x, std::int32_t y, std::int32_t pos) {
    putCell(x, y, makeCell(boxChar(pos, style), frameAttr));
  };
  // A one-column rectangle is drawn as a vertical separator; any other is drawn along its top row.
  if (r.width == 1) {
    for (std::int32_t y = r.a.y; y <= r.b.y; ++y) {
      std::int32_t pos = 11;
      // The ends get other pieces than the middle, and an end on the frame's own edge gets a piece
      // of its own, so it joins the border.
      if (y == r.a.y) pos = r.a.y == a.y ? 9 : 10;
      else if (y == r.b.y) pos = r.b.y == b.y ? 12 : 13;
      put(r.a.x, y, pos);
    }
    return;
  }
  for (std::int32_t x = r.a.x; x <= r.b.x; ++x) {
    std::int32_t pos = 16;
    if (x == r.a.x) pos = r.a.x == a.x ? 14 : 15;
    else if (x == r.b.x) pos = r.b.x == b.x ? 17 : 18;
    put(x, r.a.y, pos);
  }
}

}  // namespace tui
