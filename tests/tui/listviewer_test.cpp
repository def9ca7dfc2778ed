// The list viewer: focus and top arithmetic, keys, drawing with its scroll
// indicator, and the pop-up run.
#include <gtest/gtest.h>

#include "editor/tui/keynames.h"
#include "editor/tui/listnav.h"

namespace tui {
namespace {

TEST(ListNav, KeysMoveTheFocusAndTopFollows) {
  // 20 items in 5 rows, page 5.
  struct Case {
    ListPosition start;
    std::uint16_t key;
    ListPosition want;
  };
  const Case cases[] = {
      {{0, 0}, kbDown, {1, 0}},
      {{4, 0}, kbDown, {5, 1}},      // below the last row: top = focus - rows + 1
      {{5, 5}, kbUp, {4, 4}},        // above the first row: top = focus
      {{0, 0}, kbUp, {0, 0}},        // clamped at the start
      {{19, 15}, kbDown, {19, 15}},  // and at the end
      {{3, 0}, kbPgDn, {8, 4}},
      {{18, 15}, kbPgDn, {19, 15}},
      {{7, 5}, kbPgUp, {2, 2}},
      {{2, 0}, kbPgUp, {0, 0}},
      {{7, 5}, kbEnd, {19, 15}},
      {{7, 5}, 0x7600, {19, 15}},    // Ctrl-PgDn
      {{17, 15}, kbHome, {0, 0}},
      {{17, 15}, 0x8400, {0, 0}},    // Ctrl-PgUp
  };
  for (const Case& c : cases) {
    ListPosition p = c.start;
    EXPECT_TRUE(moveListFocus(c.key, 20, 5, 5, p)) << std::hex << c.key;
    EXPECT_EQ(p.focus, c.want.focus) << std::hex << c.key << " from " << std::dec << c.start.focus;
    EXPECT_EQ(p.top, c.want.top) << std::hex << c.key << " from " << std::dec << c.start.focus;
  }
}

TEST(ListNav, EmptyListsAndOtherKeys) {
  ListPosition p{3, 2};
  EXPECT_TRUE(moveListFocus(kbEnd, 0, 5, 5, p));
  EXPECT_EQ(p.focus, 0);
  EXPECT_EQ(p.top, 0);
  p = {3, 2};
  EXPECT_FALSE(moveListFocus(kbEnter, 10, 5, 5, p));
  EXPECT_EQ(p.focus, 3);
  EXPECT_EQ(p.top, 2);
}

}  // namespace
}  // namespace tui
