// Sorting the area list: the six modes and the group order.
#include <gtest/gtest.h>

#include "editor/config/areasort.h"
#include "tests/config/areas_support.h"

namespace {

using Tags = std::vector<std::string>;

TEST(AreaSort, GroupOrderPutsListedGroupsFirstThenCharactersThenNumbers) {
  // Order "#2, A": numbered group 2, then "A", then the other character
  // groups by code, then the other numbered groups by number.
  std::vector<AreaRecord> areas{testArea("C1", "", 'C'), testNumbered("N7", 7), testArea("A1", "", 'A'),
                                testNumbered("N2", 2), testArea("B1", "", 'B'), testNumbered("N1", 1)};
  // A numbered group enters the order array as its number plus 255 and a character group as its
  // character code, so "#2" becomes 257 and "A" becomes 65.
  const std::int32_t order[] = {2 + 255, 'A'};
  // Mode 1 keeps the groups and puts the listed ones in the order array's sequence; groups it does
  // not list follow.
  sortAreas(areas, 1, order);
  EXPECT_EQ(tagsOf(areas), (Tags{"N2", "A1", "B1", "C1", "N1", "N7"}));
}

TEST(AreaSort, ModesOrderByTheirKeys) {
  auto make = [] {
    return std::vector<AreaRecord>{testArea("zeta", "alpha", 'B'), testSeparator('B', "Group B"),
                                   testArea("Alpha", "zulu", 'B'), testArea("mid", "Mike", 'A'),
                                   testSeparator('A', "Group A"), testArea("beta", "alpha", 'A')};
  };
  struct Case {
    int mode;
    Tags want;
  };
  // Traced on make(): mode 1 sorts tags inside each group, case ignored, with the separator first.
  // Mode 2 sorts inside each group by description ("alpha" before "zulu" puts zeta before Alpha).
  // Mode 3 puts the separators first, then all tags. Mode 4 sorts everything, separators included,
  // by description. Modes 6 and 7 leave this input as it was.
  const Case cases[] = {
      {1, {"-Group A", "beta", "mid", "-Group B", "Alpha", "zeta"}},
      {2, {"-Group A", "beta", "mid", "-Group B", "zeta", "Alpha"}},
      {3, {"-Group A", "-Group B", "Alpha", "beta", "mid", "zeta"}},
      {4, {"beta", "zeta", "-Group A", "-Group B", "mid", "Alpha"}},
      {6, {"zeta", "-Group B", "Alpha", "mid", "-Group A", "beta"}},
      {7, {"zeta", "-Group B", "Alpha", "mid", "-Group A", "beta"}},
  };
  for (const Case& c : cases) {
    auto areas = make();
    // An empty order array: no group is listed, so only the mode decides.
    sortAreas(areas, c.mode, {});
    EXPECT_EQ(tagsOf(areas), c.want) << "mode " << c.mode;
  }
}

TEST(AreaSort, SavedOrderFollowsTheStateFile) {
  std::vector<AreaRecord> areas{testArea("X"), testArea("Y"), testArea("Z")};
  // Mode 5 sorts by savedOrder ascending, which here is the reverse of the list.
  areas[0].savedOrder = 2;
  areas[1].savedOrder = 1;
  areas[2].savedOrder = 0;
  sortAreas(areas, 5, {});
  EXPECT_EQ(tagsOf(areas), (Tags{"Z", "Y", "X"}));
}

TEST(AreaSort, OnlyGroupSortsAndNoSortKeepSeparators) {
  // Modes 0 to 8 are all checked; only 1, 2 and 6 report true.
  for (int mode = 0; mode <= 8; ++mode)
    EXPECT_EQ(sortKeepsSeparators(mode), mode == 1 || mode == 2 || mode == 6) << mode;
}

}  // namespace
