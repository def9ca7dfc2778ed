// Which areas the area list window shows (its list modes) and how its
// cursor moves among them. Plain functions over the area records, so the
// window itself only draws and dispatches.
//
// A list is a vector of indexes into the area list, in list order: the
// rows of the window. Moving always lands on an area, never on a separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/config/area.h"

namespace arealist {

// List modes: 1 all areas, 2 tagged, 4 with unread messages, 6 tagged with
// unread messages.
inline constexpr int kModeAll = 1;
inline constexpr int kModeTagged = 2;
inline constexpr int kModeUnread = 4;
inline constexpr int kModeTaggedUnread = 6;

using Rows = std::vector<std::size_t>;

// The unread flag as the list modes count it: set, and the area scanned
// with a count above its lastread.
bool countsAsUnread(const AreaRecord& area);
// Whether a non-separator area is listed in mode (any mode other than
// 2, 4 and 6 lists everything).
bool areaListed(const AreaRecord& area, int mode);
// The rows of mode: in mode 1 every area and separator; otherwise the
// listed areas and each separator of whose group (value and numeric flag)
// an area is listed. Empty when no area is listed.
Rows listedRows(std::span<const AreaRecord> areas, int mode);
// Language text shown when mode lists no area (250, 251 or 297; 0 for mode 1).
int emptyModeText(int mode);

// The rows for a requested mode: when it lists no area, mode falls back to
// 1 and emptyText tells which text to show.
struct ModeChoice {
  int mode = kModeAll;
  Rows rows;
  int emptyText = 0;  // 0: the requested mode listed something
};
ModeChoice chooseListMode(std::span<const AreaRecord> areas, int mode);

// Moving. Every function takes the current row and returns the new one (the
// current row when there is nowhere to go); rows that hold separators are
// skipped.

// One area forward (dir > 0) or back (dir < 0); with wrap, past the last
// area comes the first and before the first the last.
std::size_t stepArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir,
                     bool wrap);
// The first and the last area of the list.
std::size_t firstArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row);
std::size_t lastArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row);
// A page of pageRows rows forward or back, then onto the nearest area.
std::size_t pageArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir,
                     std::size_t pageRows);
// The next area after row, circularly, that has unread messages.
std::size_t nextUnreadArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row);
// The next area after row, circularly, in another group than row's.
std::size_t nextGroupArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row);
// The row a typed search text selects: a number from 1 to the row count is
// that row (moved onto an area); otherwise the listed area whose upper-cased
// tag contains the text at the earliest position, the first on a tie.
// None (the current row) when nothing fits.
std::size_t searchArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row,
                       std::string_view search);
// The row that shows areas index areaIndex, or none (rows.size()).
std::size_t rowOfArea(const Rows& rows, std::size_t areaIndex);

}  // namespace arealist
