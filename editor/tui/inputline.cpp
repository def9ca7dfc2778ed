/*
 * TInputLine is the focusable view that wraps an InputEdit. handleEvent turns keys into InputEdit
 * calls and redraws, and draw paints the visible part of the text. getData and setData move the
 * text to and from the dialog's byte record. Enter also records the text in the optional history
 * list, and Down calls historyDropDown when there is a history.
 */
#include "editor/tui/inputline.h"

#include <algorithm>
#include <cstring>

#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"

namespace tui {

namespace {
constexpr std::uint8_t kFieldShade = 0xB0;
constexpr std::uint8_t kHistoryMark = 0x19;
}  // namespace

TInputLine::TInputLine(const TRect& r, std::int32_t maxLength, TSTRLIST* hist)
    : TView(r), edit(maxLength, r.width), history(hist), filter([](std::uint8_t c) { return c >= 32; }) {
  options |= ofSelectable;
  eventMask = evKey;
}

void TInputLine::draw() {
  const auto a16 = static_cast<std::uint8_t>(colour(16));
  const auto a15 = static_cast<std::uint8_t>(colour(15));
  const auto a20 = static_cast<std::uint8_t>(colour(20));
  fill(0, width, focused() ? kFieldShade : ' ', a16);
  if (hasHistory() && focused()) fill(width - 1, 1, kHistoryMark, a15);
  const std::string& t = edit.text();
  const std::int32_t first = edit.first();
  // At most width - 1 characters are drawn, so the last column stays free for the history mark.
  const std::int32_t shown =
      std::clamp<std::int32_t>(static_cast<std::int32_t>(t.size()) - first, 0, std::max(width - 1, 0));
  for (std::int32_t i = 0; i < shown; ++i) {
    const std::int32_t at = first + i;
    std::uint8_t attr = focused() ? a20 : a16;
    if (edit.hasSelection()) {
      const bool inside = at >= edit.selectionStart() && at < edit.selectionEnd();
      // With a selection, characters inside it use colour 15 (16 when unfocused), and the rest use
      // colour 20 even without focus.
      attr = inside ? (focused() ? a15 : a16) : a20;
    }
    fill(i, 1, static_cast<std::uint8_t>(t[static_cast<std::size_t>(at)]), attr);
  }
  flush(0, 0, width, 1);
  setCursor(edit.cursor(), 0, edit.overwrite() ? kCursorOverwrite : kCursorUnderline);
}

void TInputLine::gotFocus() { edit.selectAll(); }

void TInputLine::addToHistory() {
  // Empty texts and exact duplicates of any existing entry are not added.
  if (noHistoryEntry || history == nullptr || edit.text().empty()) return;
  for (int i = 0; i < history->count(); ++i)
    if (edit.text() == history->text(i)) return;
  history->insertText(edit.text());
}

void TInputLine::handleEvent(TEvent& event) {
  if (event.what != evKey || !focused()) return;
  const auto key = static_cast<std::uint16_t>(event.code);
  switch (key) {
    case kbBack: edit.backspace(); event.clear(); break;
    case kbEnter:
      addToHistory();
      // Without enterAccepts, Enter is passed on as a Tab key instead of being cleared.
      if (enterAccepts)
        event.command(CmdOk);
      else
        event.code = kbTab;
      break;
    case kbHome: edit.home(); event.clear(); break;
    case kbEnd: edit.end(); event.clear(); break;
    case kbLeft: edit.left(); event.clear(); break;
    case kbRight: edit.right(); event.clear(); break;
    case kbDown:
      // Without a history, Down stays in the event for other views.
      if (hasHistory()) {
        historyDropDown();
        event.clear();
      }
      break;
    case kbIns: edit.toggleOverwrite(); event.clear(); break;
    case kbDel: edit.del(); event.clear(); break;
    default: {
      // Only the low byte is typed; 0 marks a key with no character. Keys the filter refuses stay
      // in the event.
      const auto c = static_cast<std::uint8_t>(key & 0xFF);
      if (c != 0 && filter && filter(c)) {
        edit.type(c);
        event.clear();
      }
    }
  }
  // Any key the line receives ends the selection, so the selection made on gaining focus lasts
  // only until the first key.
  edit.dropSelection();
  draw();
}

void TInputLine::getData(std::span<std::uint8_t> dest) {
  // The rest of dest is zeroed, so a text shorter than dest ends with a NUL; a text that fills
  // dest has none.
  std::fill(dest.begin(), dest.end(), std::uint8_t{0});
  const std::string& t = edit.text();
  if (!dest.empty()) std::memcpy(dest.data(), t.data(), std::min(t.size(), dest.size()));
}

void TInputLine::setData(std::span<const std::uint8_t> src) {
  // At most maxLength bytes are read, and setText stops at a NUL inside them.
  const auto n = std::min<std::size_t>(src.size(), static_cast<std::size_t>(edit.maxLength()));
  edit.setText(std::string_view(reinterpret_cast<const char*>(src.data()), n));
}

}  // namespace tui
