// Focus and top of a scrolled list: the arithmetic shared by the list
// viewer and the history drop-down of an input line.
#pragma once

#include <cstdint>

namespace tui {

// Where a list stands: the focused item and the item in the first row.
struct ListPosition {
  std::int32_t focus = 0;
  std::int32_t top = 0;
};

// Applies a navigation key to a list of count items shown in rows rows:
// Home and Ctrl-PgUp go to the first item, End and Ctrl-PgDn to the last, Up
// and Down move by one, PgUp and PgDn by page. The focus is then clamped to
// the list (0 when it is empty) and top follows it so that it stays visible.
// False, and no change, for any other key.
bool moveListFocus(std::uint16_t key, std::int32_t count, std::int32_t rows, std::int32_t page,
                   ListPosition& pos);

// Clamps the focus to count items and moves top so that the focused row is
// one of the rows shown.
void keepFocusVisible(std::int32_t count, std::int32_t rows, ListPosition& pos);

}  // namespace tui
