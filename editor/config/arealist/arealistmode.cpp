/*
 * Computes which area records the area list window shows in each list mode and where its cursor
 * goes. listedRows builds the vector of record indexes, and chooseListMode falls back to mode 1
 * when a mode lists nothing. The moving functions work on that vector through seek and settle,
 * which skip separator rows and report none as rows.size(). Nothing here holds state: the window
 * keeps the rows and the current row and passes them in on each call.
 */
#include "editor/config/arealist/arealistmode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/strutil.h"

namespace arealist {

namespace {

bool isArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row) {
  // Bounds-checked, so a stale row or record index counts as no area instead of reading past
  // either vector.
  return row < rows.size() && rows[row] < areas.size() && !areas[rows[row]].isSeparator();
}

bool sameGroup(const AreaRecord& a, const AreaRecord& b) {
  // The value alone is not enough: a numeric group and a character group with the same value are
  // different groups.
  return a.group == b.group &&
         (a.flags & areaflag::kNumericGroup) == (b.flags & areaflag::kNumericGroup);
}

// The nearest area from row in direction dir, row itself included; none
// (rows.size()) when there is none that way.
std::size_t seek(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir) {
  // Zero on an empty list is not a row; every caller in this file tests rows.empty() before
  // relying on the result.
  if (rows.empty()) return 0;
  if (row >= rows.size()) row = rows.size() - 1;
  for (std::size_t r = row;; r = dir > 0 ? r + 1 : r - 1) {
    if (isArea(areas, rows, r)) return r;
    // Stops at either end instead of letting r step below 0 or past the last row.
    if ((dir > 0 && r + 1 >= rows.size()) || (dir < 0 && r == 0)) return rows.size();
  }
}

// The nearest area in direction dir, else the other way, else row.
std::size_t settle(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir) {
  std::size_t r = seek(areas, rows, row, dir);
  if (r < rows.size()) return r;
  r = seek(areas, rows, row, -dir);
  // Row itself comes back only when no area lies either way, e.g. a list holding separators alone.
  return r < rows.size() ? r : row;
}

}  // namespace

bool countsAsUnread(const AreaRecord& area) {
  return (area.flags & areaflag::kUnread) && (area.flags & areaflag::kScanned) && area.count != 0 &&
         area.lastread < area.count;
}

bool areaListed(const AreaRecord& area, int mode) {
  switch (mode) {
    case kModeTagged: return (area.flags & areaflag::kTagged) != 0;
    case kModeUnread: return countsAsUnread(area);
    case kModeTaggedUnread: return (area.flags & areaflag::kTagged) && countsAsUnread(area);
    default: return true;
  }
}

Rows listedRows(std::span<const AreaRecord> areas, int mode) {
  Rows rows;
  bool anyArea = false;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaRecord& a = areas[i];
    if (!a.isSeparator()) {
      if (areaListed(a, mode)) {
        rows.push_back(i);
        anyArea = true;
      }
      continue;
    }
    // Outside the filtered modes every separator stays. In a filtered mode a separator stays only
    // when some listed area anywhere shares its group, so a group heading vanishes with all of its
    // areas; the whole list is scanned once per separator.
    const bool listed = mode != kModeTagged && mode != kModeUnread && mode != kModeTaggedUnread
                            ? true
                            : std::any_of(areas.begin(), areas.end(), [&](const AreaRecord& b) {
                                return !b.isSeparator() && sameGroup(a, b) && areaListed(b, mode);
                              });
    if (listed) rows.push_back(i);
  }
  // Separators alone count as an empty list, which is what lets chooseListMode detect the fallback
  // case.
  if (!anyArea) rows.clear();
  return rows;
}

int emptyModeText(int mode) {
  switch (mode) {
    case kModeTagged: return 250;
    case kModeUnread: return 251;
    case kModeTaggedUnread: return 297;
    default: return 0;
  }
}

ModeChoice chooseListMode(std::span<const AreaRecord> areas, int mode) {
  ModeChoice choice;
  // Any mode outside 2, 4 and 6 is treated as mode 1; e.g. 0 and 3 both list everything.
  if (mode != kModeTagged && mode != kModeUnread && mode != kModeTaggedUnread) mode = kModeAll;
  choice.mode = mode;
  choice.rows = listedRows(areas, mode);
  if (choice.rows.empty() && mode != kModeAll) {
    choice.emptyText = emptyModeText(mode);
    choice.mode = kModeAll;
    choice.rows = listedRows(areas, kModeAll);
  }
  return choice;
}

std::size_t stepArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir,
                     bool wrap) {
  if (rows.empty()) return row;
  dir = dir < 0 ? -1 : 1;
  std::size_t r = rows.size();
  // The search starts from the neighbour row, so a step moves off the current row; from the last
  // row going forward r stays none.
  if (dir > 0 && row + 1 < rows.size()) r = seek(areas, rows, row + 1, 1);
  // Accepting row == rows.size() lets a row one past the end step back onto the last row.
  if (dir < 0 && row > 0 && row <= rows.size()) r = seek(areas, rows, row - 1, -1);
  if (r < rows.size()) return r;
  if (!wrap) return row;
  // Wrapping searches from the far end in the same direction, and can land back on row when it is
  // the only area.
  r = seek(areas, rows, dir > 0 ? 0 : rows.size() - 1, dir);
  return r < rows.size() ? r : row;
}

std::size_t firstArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row) {
  return rows.empty() ? row : settle(areas, rows, 0, 1);
}

std::size_t lastArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row) {
  return rows.empty() ? row : settle(areas, rows, rows.size() - 1, -1);
}

std::size_t pageArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row, int dir,
                     std::size_t pageRows) {
  if (rows.empty()) return row;
  // A page of 0 rows would not move, so at least one row is taken.
  pageRows = std::max<std::size_t>(pageRows, 1);
  std::size_t target;
  // E.g. 20 rows, row 17 and a page of 5 give target 19; settle then looks forward, else backward,
  // for an area.
  if (dir > 0)
    target = std::min(rows.size() - 1, row + pageRows);
  else
    target = row > pageRows ? row - pageRows : 0;
  return settle(areas, rows, target, dir > 0 ? 1 : -1);
}

std::size_t nextUnreadArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row) {
  for (std::size_t k = 1; k <= rows.size(); ++k) {
    // Because k reaches rows.size(), the last candidate is row itself: the current area is found
    // again when it is the only unread one.
    const std::size_t r = (row + k) % rows.size();
    if (isArea(areas, rows, r) && countsAsUnread(areas[rows[r]])) return r;
  }
  return row;
}

std::size_t nextGroupArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row) {
  if (!isArea(areas, rows, row)) return row;
  const AreaRecord& here = areas[rows[row]];
  // Because k stops before rows.size(), row itself is never picked; with one group in the list the
  // cursor stays.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::size_t r = (row + k) % rows.size();
    if (isArea(areas, rows, r) && !sameGroup(here, areas[rows[r]])) return r;
  }
  return row;
}

std::size_t searchArea(std::span<const AreaRecord> areas, const Rows& rows, std::size_t row,
                       std::string_view search) {
  if (search.empty() || rows.empty()) return row;
  // At most nine digits are read as a row number, which keeps strtoul well inside its range;
  // longer digit runs are matched against tags instead. E.g. "12" goes to row index 11, then onto
  // the nearest area forward.
  if (std::all_of(search.begin(), search.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      search.size() <= 9) {
    const unsigned long n = std::strtoul(std::string(search).c_str(), nullptr, 10);
    if (n >= 1 && n <= rows.size()) return settle(areas, rows, n - 1, 1);
  }
  std::size_t best = rows.size();
  std::size_t bestPos = std::string::npos;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!isArea(areas, rows, r)) continue;
    // Only the tag is upper-cased here; the window stores its search text in upper case as each
    // key is typed.
    std::string tag = areas[rows[r]].tag;
    for (char& c : tag) c = toUpperAscii(c);
    const std::size_t pos = tag.find(search);
    // The strict comparison keeps the earlier row on equal positions; e.g. "NET" is found at 4 in
    // "FIDONET" and at 0 in "NETMAIL", so NETMAIL wins.
    if (pos != std::string::npos && pos < bestPos) {
      best = r;
      bestPos = pos;
    }
  }
  return best < rows.size() ? best : row;
}

std::size_t rowOfArea(const Rows& rows, std::size_t areaIndex) {
  const auto it = std::find(rows.begin(), rows.end(), areaIndex);
  // An absent index gives the end iterator, so none comes back as rows.size().
  return static_cast<std::size_t>(it - rows.begin());
}

}  // namespace arealist
