/*
 * Keeps a list's focus and first shown row consistent: moveListFocus shifts the focus for a
 * navigation key and then calls keepFocusVisible, which clamps the focus and scrolls top just
 * enough.
 */
#include "editor/tui/listnav.h"

#include <algorithm>

#include "editor/tui/keynames.h"

namespace tui {

namespace {
constexpr std::uint16_t kbCtrlPgUp = 0x8400;
constexpr std::uint16_t kbCtrlPgDn = 0x7600;
}  // namespace

void keepFocusVisible(std::int32_t count, std::int32_t rows, ListPosition& pos) {
  // E.g. count 10, rows 4, focus 9, top 0: focus stays 9 and top becomes 6, so items 6 to 9 are
  // shown.
  pos.focus = count <= 0 ? 0 : std::clamp<std::int32_t>(pos.focus, 0, count - 1);
  if (pos.focus < pos.top) pos.top = pos.focus;
  if (rows > 0 && pos.focus > pos.top + rows - 1) pos.top = pos.focus - rows + 1;
  if (pos.top < 0) pos.top = 0;
}

bool moveListFocus(std::uint16_t key, std::int32_t count, std::int32_t rows, std::int32_t page,
                   ListPosition& pos) {
  switch (key) {
    case kbHome:
    case kbCtrlPgUp: pos.focus = 0; break;
    case kbEnd:
    // For an empty list this sets -1, which keepFocusVisible turns back into 0.
    case kbCtrlPgDn: pos.focus = count - 1; break;
    case kbUp: pos.focus -= 1; break;
    case kbDown: pos.focus += 1; break;
    case kbPgUp: pos.focus -= page; break;
    case kbPgDn: pos.focus += page; break;
    default: return false;
  }
  keepFocusVisible(count, rows, pos);
  return true;
}

}  // namespace tui
