/*
 * Labels and check boxes react only to key events and share isHotKey, which matches an Alt key's
 * character against the hot letter of their text. A label keeps a pointer to its control,
 * registers itself in that control's label field, draws in the focused or normal colours depending
 * on whether the control has focus, and hands focus to it on its hot key. A check box flips its
 * 0/1 value on Space while focused or on its hot key, and carries the value in and out as two
 * little-endian bytes through getData and setData.
 */
#include "editor/tui/label.h"

#include "common/le.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"

namespace tui {

namespace {

// True for an Alt key whose character is the hot letter of text.
bool isHotKey(const TEvent& event, std::string_view text) {
  // hot is 0 when the text has no hot letter, and altCharOfKey gives 0 for keys without an Alt
  // character, so the hot != 0 test keeps every such key from matching.
  const std::uint8_t hot = hotLetter(text);
  return event.what == evKey && hot != 0 && altCharOfKey(static_cast<std::uint16_t>(event.code)) == hot;
}

}  // namespace

TLabel::TLabel(const TRect& r, std::string_view t, TView* control) : TView(r), text(t), link(control) {
  eventMask = evKey;
  if (link != nullptr) link->label = this;
}

void TLabel::draw() {
  const bool on = link != nullptr && link->focused();
  // Two palette indices are packed into one code, the text entry in the low byte and the
  // hot-letter entry in the high byte; a focused control selects entries 1 and 2, otherwise
  // entries 3 and 4 are used.
  const std::uint32_t code = on ? colourIndex[1] | (colourIndex[2] << 8) : colourIndex[3] | (colourIndex[4] << 8);
  fill(0, width, ' ', static_cast<std::uint8_t>(colour(colourIndex[0])));
  writeHighlighted(0, text, colour(code));
  flush(0, 0, width, 1);
}

void TLabel::handleEvent(TEvent& event) {
  if (link == nullptr || !isHotKey(event, text)) return;
  link->focusMe();
  // Clearing the event keeps any other view from acting on the same hot key.
  event.clear();
}

TCheckBox::TCheckBox(const TRect& r, std::string_view t) : TView(r), text(t) {
  options |= ofSelectable;
  eventMask = evKey;
}

void TCheckBox::draw() {
  const auto normal = static_cast<std::uint8_t>(colour(16));
  fill(0, width, ' ', normal);
  // Same low/high packing as the label's code; the low byte is reused below to draw the star.
  const std::uint16_t brackets = focused() ? colour(0x1414) : colour(0x1410);
  writeHighlighted(1, "[ ]", brackets);
  // The star lands in column 2, between the brackets written from column 1.
  if (value != 0) write(2, "*", static_cast<std::uint8_t>(brackets & 0xFF));
  writeHighlighted(5, text, colour(0x1410));
  flush(0, 0, width, 1);
  setCursor(2, 0, kCursorUnderline);
}

void TCheckBox::handleEvent(TEvent& event) {
  if (event.what != evKey) return;
  if (focused()) {
    // Enter is rewritten as Tab and not cleared, so the event travels on and moves focus as a Tab
    // would.
    if (event.code == kbEnter) {
      event.code = kbTab;
      return;
    }
    if (event.code == kbSpace) {
      // Any nonzero value counts as checked and flips to 0.
      value = value != 0 ? 0 : 1;
      draw();
      event.clear();
      return;
    }
  }
  // The hot key works whether or not the box is focused: it toggles, redraws, then takes focus.
  if (isHotKey(event, text)) {
    value = value != 0 ? 0 : 1;
    draw();
    focusMe();
    event.clear();
  }
}

void TCheckBox::getData(std::span<std::uint8_t> dest) {
  std::uint8_t raw[2];
  le::put16(raw, value);
  // At most two bytes are copied; a one-byte dest gets only the low byte, an empty one nothing.
  for (std::size_t i = 0; i < dest.size() && i < 2; ++i) dest[i] = raw[i];
}

void TCheckBox::setData(std::span<const std::uint8_t> src) {
  // A source shorter than two bytes leaves value unchanged; any nonzero stored value becomes 1.
  if (src.size() < 2) return;
  value = le::get16(src.data()) != 0 ? 1 : 0;
}

}  // namespace tui
