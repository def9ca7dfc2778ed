// The list viewer: focus and top arithmetic, keys, drawing with its scroll
// indicator, and the pop-up run.
#include <gtest/gtest.h>

#include "editor/tui/group.h"
#include "editor/tui/keynames.h"
#include "editor/tui/listnav.h"
#include "editor/tui/listviewer.h"
#include "viewtest_util.h"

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
    // Each of these keys counts as handled even when the focus cannot move, as at either end.
    EXPECT_TRUE(moveListFocus(c.key, 20, 5, 5, p)) << std::hex << c.key;
    EXPECT_EQ(p.focus, c.want.focus) << std::hex << c.key << " from " << std::dec << c.start.focus;
    EXPECT_EQ(p.top, c.want.top) << std::hex << c.key << " from " << std::dec << c.start.focus;
  }
}

TEST(ListNav, EmptyListsAndOtherKeys) {
  ListPosition p{3, 2};
  // With no items, End still counts as handled and sets both focus and top to 0.
  EXPECT_TRUE(moveListFocus(kbEnd, 0, 5, 5, p));
  EXPECT_EQ(p.focus, 0);
  EXPECT_EQ(p.top, 0);
  p = {3, 2};
  // An unhandled key returns false and leaves the position unchanged.
  EXPECT_FALSE(moveListFocus(kbEnter, 10, 5, 5, p));
  EXPECT_EQ(p.focus, 3);
  EXPECT_EQ(p.top, 2);
}

TEST(ScrollBar, ThumbPosition) {
  struct Case {
    int track, value, count, want;
  };
  // The thumb's row is 1 at the first item and rises with the value: on a 5-row track the last of
  // ten items gives 6, and a value past the end is clamped to that same row.
  const Case cases[] = {
      {5, 0, 1, 1}, {5, 0, 0, 1},  // one item or none: the top
      {5, 0, 10, 1}, {5, 9, 10, 6}, {5, 4, 10, 3}, {5, 5, 10, 4},
      {1, 1, 2, 2}, {20, 50, 100, 11}, {5, 99, 10, 6},  // clamped to the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(thumbPosition(c.track, c.value, c.count), c.want) << c.track << " " << c.value << " " << c.count;
}

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

class ListViewerTest : public testing::Test {
 protected:
  // An 80x25 screen, the numbered palette, keys from the script, and ten items named item0 to
  // item9.
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
    script.install();
    for (int i = 0; i < 10; ++i) items.insertText("item" + std::to_string(i));
  }
  ScriptedKeys script;
  TSTRLIST items{10, 10};
};

TEST_F(ListViewerTest, DrawsBorderItemsTitleAndScrollIndicator) {
  TGroup g(TRect(0, 0, 39, 12), 0, 1, 1, 0);  // an invisible frame
  auto* bar = g.add<TScrollBar>(TRect(21, 3, 21, 5));
  auto* list = g.add<TListViewer>(TRect(2, 1, 21, 6), "\x08L\x08ist", &items, bar);
  g.selectFirst();
  g.draw();
  g.focus(list);
  // The title is drawn on the row above the border; the \x08 markers are not shown and 'L' lands
  // at column 4.
  EXPECT_EQ(rowText(2, 1, 6), "  List");
  EXPECT_EQ(attrAt(4, 1), 18);   // hot letter in the title's colour too
  EXPECT_EQ(rowText(2, 2, 20), "\xc9" + std::string(18, '\xcd') + "\xbb");
  // The right border column holds the indicator: an up arrow, the thumb, the shaded track and a
  // down arrow on the four item rows.
  EXPECT_EQ(rowText(2, 3, 20), "\xba item0            \x1e");
  EXPECT_EQ(rowText(2, 4, 20), "\xba item1            \xfe");
  EXPECT_EQ(rowText(2, 5, 20), "\xba item2            \xb2");
  EXPECT_EQ(rowText(2, 6, 20), "\xba item3            \x1f");
  EXPECT_EQ(rowText(2, 7, 20), "\xc8" + std::string(18, '\xcd') + "\xbc");
  // Attributes are palette entry numbers: 128 for the focused item, 16 for the others, 17 for the
  // border, 18 for the title.
  EXPECT_EQ(attrAt(3, 3), 128);  // the focused item while focused
  EXPECT_EQ(attrAt(3, 4), 16);
  EXPECT_EQ(attrAt(2, 3), 17);   // border
}

TEST_F(ListViewerTest, KeysMoveTheFocusAndEnterChooses) {
  TGroup g(TRect(0, 0, 39, 12), 0, 1, 1, 0);
  auto* bar = g.add<TScrollBar>(TRect(21, 3, 21, 5));
  auto* list = g.add<TListViewer>(TRect(2, 1, 21, 6), "List", &items, bar);
  g.selectFirst();
  g.draw();
  // With four rows: End gives focus 9 and top 9 - 4 + 1 = 6; Up gives 8 with top 6; PgUp moves
  // four back to 4, above top, so top becomes 4; Enter ends the run.
  script.keys = {kbEnd, kbUp, kbPgUp, kbEnter};
  EXPECT_EQ(g.execute(), CmdFileChosen);
  EXPECT_EQ(list->focusIndex, 4);
  EXPECT_EQ(list->top, 4);
  EXPECT_EQ(rowText(4, 3, 5), "item4");
  EXPECT_EQ(attrAt(4, 3), 128);
  std::string column;
  // Reads the character byte of each cell in the indicator column, rows 3 to 6.
  for (int y = 3; y <= 6; ++y) column += static_cast<char>(screenCell(21, y) & 0xFF);
  EXPECT_EQ(column, "\x1e\xfe\xb2\x1f");
  std::vector<std::uint8_t> rec(4);
  g.getData(rec);
  // getData stores the focus index in the first byte of a four-byte record.
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{4, 0, 0, 0}));
  // Set data focuses an index, clamped to the list.
  const std::uint8_t nine[] = {99, 0, 0, 0};
  g.setData(nine);
  EXPECT_EQ(list->focusIndex, 9);
}

TEST_F(ListViewerTest, PopupReturnsTheChoiceAndRestoresTheScreen) {
  for (int x = 0; x < 80; ++x) putCell(x, 10, makeCell('#', 0x07));
  for (int x = 0; x < 80; ++x) putCell(x, 11, makeCell('=', 0x07));
  const std::vector<Cell> before = saveRect(0, 0, 80, 25);
  TListViewer list(TRect(10, 3, 29, 9), "Pick", &items, nullptr);
  std::string shot;
  // The screen is captured once, before the first key, while the pop-up is showing.
  script.beforeKey = [&] { if (shot.empty()) shot = rowText(10, 5, 20) + "|" + rowText(10, 10, 20); };
  script.keys = {kbDown, kbDown, kbEnter};
  // Two Downs from item 0 choose index 2; the screen under the pop-up is restored afterwards.
  EXPECT_EQ(list.popup(), 2);
  // The indicator was made in the right border column.
  EXPECT_EQ(shot, "\xba item0            \x1e|\xc8" + std::string(18, '\xcd') + "\xbc");
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
  script.keys = {kbDown, kbEsc};
  // Esc gives -1 and the screen is restored just the same.
  EXPECT_EQ(list.popup(), -1);
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
}

TEST_F(ListViewerTest, EmptyListKeepsFocusAtZero) {
  TSTRLIST none(1, 1);
  TGroup g(TRect(0, 0, 39, 12), 0, 1, 1, 0);
  auto* list = g.add<TListViewer>(TRect(2, 1, 21, 6), "", &none, nullptr);
  g.selectFirst();
  script.keys = {kbDown, kbEnd, kbEnter};
  // On an empty list no key moves the focus from 0, and Enter still ends the run with
  // CmdFileChosen.
  EXPECT_EQ(g.execute(), CmdFileChosen);
  EXPECT_EQ(list->focusIndex, 0);
}

}  // namespace
}  // namespace tui
