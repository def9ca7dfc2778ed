// The history drop-down of an input line.
#include <algorithm>

#include "editor/tui/group.h"
#include "editor/tui/inputline.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/listnav.h"
#include "editor/tui/screen.h"

namespace tui {

namespace {
constexpr std::uint8_t kArrowUp = 0x18, kArrowDown = 0x19, kThumb = 0xFE, kTrack = 0xB0;
constexpr std::int32_t kHistoryPage = 4;
}  // namespace

// A single-line box one column wider than the line on each side, from the
// line's row down over five rows of entries; the right inside column shows
// the arrows and a thumb for where the focus stands.
void TInputLine::drawDropDown() {
  const auto a15 = static_cast<std::uint8_t>(colour(15));
  const auto a16 = static_cast<std::uint8_t>(colour(16));
  box(-1, 0, width + 2, kHistoryRows + 2, a16, 1);
  const std::int32_t count = history->count();
  const std::int32_t thumbRow = historyFocus * 3 / count + 1;
  for (std::int32_t row = 0; row < kHistoryRows; ++row) {
    const std::int32_t index = historyTop + row;
    const std::uint8_t attr = index == historyFocus ? a15 : a16;
    fill(0, width, ' ', a16);
    fill(0, width - 1, ' ', attr);
    if (index < count) {
      const std::string_view entry = history->text(index);
      write(1, entry.substr(0, static_cast<std::size_t>(std::max(width - 3, 0))), attr);
    }
    std::uint8_t mark = row == thumbRow ? kThumb : kTrack;
    if (row == 0) mark = kArrowUp;
    if (row == kHistoryRows - 1) mark = kArrowDown;
    fill(width - 1, 1, mark, a16);
    flush(0, row + 1, width, 1);
  }
}

void TInputLine::historyDropDown() {
  if (!hasHistory()) return;
  const std::vector<Cell> saved = saveRect(a.x - 1, a.y, width + 2, kHistoryRows + 2);
  ListPosition pos{historyFocus, historyTop};
  keepFocusVisible(history->count(), kHistoryRows, pos);
  historyFocus = pos.focus;
  historyTop = pos.top;
  for (;;) {
    drawDropDown();
    TEvent event;
    getDialogEvent(event);
    if (event.what == evNothing && keyboardGone()) break;
    if (event.what != evKey) continue;
    const auto key = static_cast<std::uint16_t>(event.code);
    if (key == kbEsc) break;
    if (key == kbEnter) {
      // The whole entry: a text accepted at the full length comes back whole.
      edit.setText(history->text(historyFocus));
      break;
    }
    if (moveListFocus(key, history->count(), kHistoryRows, kHistoryPage, pos)) {
      historyFocus = pos.focus;
      historyTop = pos.top;
    }
  }
  restoreRect(a.x - 1, a.y, width + 2, kHistoryRows + 2, saved);
}

}  // namespace tui
