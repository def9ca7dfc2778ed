// Drawing through the shared row buffer, relative to a rectangle.
//
// Every view and frame is a TDrawBuffer: it composes one row at a time in the
// screen's row buffer (fill, write) and flushes it to screen rows given
// relative to its own top-left corner. The screen clips everything.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/tui/rect.h"

namespace tui {

// The palette code's attributes: entry[code & FFh] in the low byte and, when
// code / 256 is not 0, entry[code / 256] in the high byte (a pair for text
// with highlight marks: low normal, high highlight).
std::uint16_t colour(std::uint32_t code);

// Visible length of a text: every byte except the 08h highlight switch.
std::int32_t visibleLength(std::string_view text);

// The hot letter of a text: the byte after its first 08h, upper-cased (ASCII);
// 0 when the text has none.
std::uint8_t hotLetter(std::string_view text);

class TDrawBuffer : public TRect {
 public:
  TDrawBuffer() = default;
  explicit TDrawBuffer(const TRect& r) : TRect(r) {}
  virtual ~TDrawBuffer() = default;

  // Row buffer cells index .. index + count - 1 become ch in attr.
  virtual void fill(std::int32_t index, std::int32_t count, std::uint8_t ch, std::uint8_t attr);
  // Row buffer from index: text with the 08h switch between the low (normal)
  // and high (highlight) byte of attrPair.
  virtual void writeHighlighted(std::int32_t index, std::string_view text, std::uint16_t attrPair);
  // Row buffer from index: text in attr.
  virtual void write(std::int32_t index, std::string_view text, std::uint8_t attr);
  // The first w cells of the row buffer to rows y .. y + rows - 1 from column x
  // (relative to this rectangle).
  virtual void flush(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t rows);
  // A box frame at (x, y) relative to this rectangle.
  virtual void box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t attr,
                   std::int32_t style);
  // Writes text highlighted at index 0 and flushes its visible length to (x, y).
  virtual void writeHighlightedAt(std::int32_t x, std::int32_t y, std::string_view text,
                                  std::uint16_t attrPair);
  // Hardware cursor to (x, y) relative to this rectangle, with a shape index.
  virtual void setCursor(std::int32_t x, std::int32_t y, std::int32_t shape);
};

}  // namespace tui
