// Internal: the screen's memory as the drawing operations and present() share it.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/tui/screen.h"

namespace tui::detail {

// Columns lo .. hi of one row were written since the last present (empty: lo > hi).
struct Damage {
  std::int32_t lo;
  std::int32_t hi;
};

struct ScreenState {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Cell> cells;      // what the program has drawn
  std::vector<Damage> damage;   // per row
  std::vector<Cell> row;        // the row buffer, screenWidth cells
  CursorRecord cursor;

  // Notes that columns x0 .. x1 of row y may have changed.
  void touch(std::int32_t y, std::int32_t x0, std::int32_t x1) {
    Damage& d = damage[static_cast<std::size_t>(y)];
    if (x0 < d.lo) d.lo = x0;
    if (x1 > d.hi) d.hi = x1;
  }
};

// The one screen of the program.
ScreenState& screenState();

}  // namespace tui::detail
