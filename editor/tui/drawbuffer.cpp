/*
 * Wrappers that turn rectangle-relative coordinates into screen ones by adding the corner a for
 * flush, box and setCursor. fill, write and writeHighlighted work on row-buffer cell indices with
 * no offset, so a row is composed from index 0 and then placed by flush. writeHighlightedAt uses
 * the two steps in that order. The free helpers turn palette codes into attribute pairs and read
 * the 08h highlight mark.
 */
#include "editor/tui/drawbuffer.h"

#include <algorithm>

#include "editor/tui/palette.h"
#include "editor/tui/screen.h"

namespace tui {

std::uint16_t colour(std::uint32_t code) {
  const auto low = paletteEntry(static_cast<int>(code & 0xFF));
  const std::uint32_t high = code >> 8;
  // The high byte is looked up only for 1..255. For example, 0x0203 gives entry 3 low and entry 2
  // high, while 0x30000 has high 0x300 and gets a high byte of 0.
  const std::uint8_t hi = high != 0 && high <= 0xFF ? paletteEntry(static_cast<int>(high)) : 0;
  return static_cast<std::uint16_t>(low | (hi << 8));
}

std::int32_t visibleLength(std::string_view text) {
  // For example, "\x08F\x08ile" is 6 bytes with two marks, so its visible length is 4.
  return static_cast<std::int32_t>(text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '\x08')));
}

std::uint8_t hotLetter(std::string_view text) {
  const auto pos = text.find('\x08');
  // A mark as the last byte has no letter after it and gives 0, as a text without a mark does.
  if (pos == std::string_view::npos || pos + 1 >= text.size()) return 0;
  auto c = static_cast<std::uint8_t>(text[pos + 1]);
  // Only ASCII lower-case letters change; any other byte after the mark is returned as it is.
  if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  return c;
}

void TDrawBuffer::fill(std::int32_t index, std::int32_t count, std::uint8_t ch, std::uint8_t attr) {
  bufFill(index, count, ch, attr);
}

void TDrawBuffer::writeHighlighted(std::int32_t index, std::string_view text, std::uint16_t attrPair) {
  bufWriteHighlighted(index, text, attrPair);
}

void TDrawBuffer::write(std::int32_t index, std::string_view text, std::uint8_t attr) {
  bufWrite(index, text, attr);
}

void TDrawBuffer::flush(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t rows) {
  bufFlush(a.x + x, a.y + y, w, rows);
}

void TDrawBuffer::box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t attr,
                      std::int32_t style) {
  drawBox(a.x + x, a.y + y, w, h, attr, style);
}

void TDrawBuffer::writeHighlightedAt(std::int32_t x, std::int32_t y, std::string_view text,
                                     std::uint16_t attrPair) {
  // Composes from cell 0 and flushes only the visible length, so the mark bytes take no cells on
  // screen.
  writeHighlighted(0, text, attrPair);
  flush(x, y, visibleLength(text), 1);
}

void TDrawBuffer::setCursor(std::int32_t x, std::int32_t y, std::int32_t shape) {
  setCursorPos(a.x + x, a.y + y);
  setCursorShape(shape);
}

}  // namespace tui
