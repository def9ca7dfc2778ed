/*
 * Orders the area list by a sort mode. groupCode folds an area's group into one integer, and
 * compareGroups ranks two such codes against the configured order list. sortAreas builds each
 * mode's comparison from these and case-insensitive text comparisons, then runs a stable sort.
 * Modes outside 1 to 5 leave the vector untouched. sortKeepsSeparators only reports the modes that
 * keep separators and sorts nothing itself.
 */
#include "editor/config/areasort.h"

#include <algorithm>
#include <string_view>

#include "common/strutil.h"

namespace {

// Place of a code in the order list, or -1.
std::ptrdiff_t placeOf(std::int32_t code, std::span<const std::int32_t> order) {
  // Linear search where the first occurrence wins, so a code listed twice takes its earlier place.
  const auto it = std::find(order.begin(), order.end(), code);
  return it == order.end() ? -1 : it - order.begin();
}

}  // namespace

std::int32_t groupCode(const AreaRecord& area) {
  // Example: character group 'A' stays 65, while numbered group 3 becomes 258, so unlisted
  // numbered groups fall after unlisted character groups in compareGroups.
  return (area.flags & areaflag::kNumericGroup) ? area.group + 255 : area.group;
}

int compareGroups(std::int32_t a, std::int32_t b, std::span<const std::int32_t> order) {
  const std::ptrdiff_t pa = placeOf(a, order), pb = placeOf(b, order);
  // Example: with order {66, 65}, compareGroups(65, 66) finds pa = 1 and pb = 0 and returns 1, so
  // group 65 sorts after group 66.
  if (pa >= 0 && pb >= 0) return pa == pb ? 0 : (pa < pb ? -1 : 1);
  if (pa >= 0) return -1;
  if (pb >= 0) return 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

bool sortKeepsSeparators(int mode) { return mode == 1 || mode == 2 || mode == 6; }

void sortAreas(std::vector<AreaRecord>& areas, int mode, std::span<const std::int32_t> order) {
  auto group = [&](const AreaRecord& a, const AreaRecord& b) { return compareGroups(groupCode(a), groupCode(b), order); };
  auto less = [&](const AreaRecord& a, const AreaRecord& b) -> bool {
    int c = 0;
    switch (mode) {
      case 1:
        if ((c = group(a, b)) == 0 && (c = icompare(a.tag, b.tag)) == 0) c = icompare(a.description, b.description);
        break;
      case 2:
        // b minus a puts a separator first within its group: when a is a separator and b is not, c
        // = 0 - 1 = -1.
        if ((c = group(a, b)) == 0 && (c = int(b.isSeparator()) - int(a.isSeparator())) == 0 &&
            (c = icompare(a.description, b.description)) == 0)
          c = icompare(a.tag, b.tag);
        break;
      case 3:
        if ((c = icompare(a.tag, b.tag)) == 0) c = icompare(a.description, b.description);
        break;
      case 4:
        if ((c = icompare(a.description, b.description)) == 0) c = icompare(a.tag, b.tag);
        break;
      case 5:
        c = a.savedOrder == b.savedOrder ? 0 : (a.savedOrder < b.savedOrder ? -1 : 1);
        break;
      default:
        break;
    }
    // A false result for equal keys keeps this a strict weak ordering; unknown modes leave c at 0,
    // so every pair ties.
    return c < 0;
  };
  // Stable sort keeps the earlier order among entries that compare equal under the mode.
  if (mode >= 1 && mode <= 5) std::stable_sort(areas.begin(), areas.end(), less);
}
