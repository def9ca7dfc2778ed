/*
 * Keeps an area's tag set as a sorted vector of message numbers, using binary search to find and
 * place entries. Every call that changes the vector sets markCount back to its size.
 */
#include "editor/msgbase/list/tagset.h"

#include <algorithm>

namespace {
void syncCount(AreaRecord& area) { area.markCount = static_cast<std::int32_t>(area.marks.size()); }
}  // namespace

bool isTagged(const AreaRecord& area, std::uint32_t number) {
  return std::binary_search(area.marks.begin(), area.marks.end(), number);
}

void tagNumber(AreaRecord& area, std::uint32_t number) {
  // 0 returns before markCount is synced.
  if (number == 0) return;
  const auto at = std::lower_bound(area.marks.begin(), area.marks.end(), number);
  // lower_bound gives the sorted place, and inserting only when the value there differs keeps the
  // set free of duplicates.
  if (at == area.marks.end() || *at != number) area.marks.insert(at, number);
  syncCount(area);
}

void untagNumber(AreaRecord& area, std::uint32_t number) {
  const auto at = std::lower_bound(area.marks.begin(), area.marks.end(), number);
  if (at != area.marks.end() && *at == number) area.marks.erase(at);
  syncCount(area);
}

void clearTags(AreaRecord& area) {
  area.marks.clear();
  syncCount(area);
}

std::size_t tagIndex(const AreaRecord& area, std::uint32_t number) {
  const auto at = std::lower_bound(area.marks.begin(), area.marks.end(), number);
  // A miss returns size(), which is never a valid index.
  if (at == area.marks.end() || *at != number) return area.marks.size();
  return static_cast<std::size_t>(at - area.marks.begin());
}
