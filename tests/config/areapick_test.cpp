// The area pick list on the in-memory screen: the preselected area, moving
// over separators, typed search by tag, Enter and Esc.
#include "editor/config/arealist/areapick.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/screen.h"
#include "tests/tui/viewtest_util.h"

namespace {

using tui::testing_support::attrAt;
using tui::testing_support::rowText;

// Builds a separator record with only flags, group and description set; the pick list never stops
// on such a record, whether moving or preselecting.
AreaRecord sep(char group, std::string text) {
  AreaRecord s;
  s.flags = areaflag::kSeparator;
  s.group = group;
  s.description = std::move(text);
  return s;
}

// Builds a plain area whose description is derived from its tag, so "NETMAIL" becomes "NETMAIL
// area".
AreaRecord area(std::string tag, char group) {
  AreaRecord a;
  a.tag = std::move(tag);
  a.description = a.tag + " area";
  a.group = group;
  a.type = 0x13;
  return a;
}

// Seven records with separators at indexes 0 and 3, so the areas that can be picked are at 1, 2,
// 4, 5 and 6.
class AreaPickTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(tui::testing_support::loadBuiltLanguage(), LanguageStatus::Ok); }
  // Each test starts on a fresh 80x25 in-memory screen with the numbered palette, so attrAt gives
  // comparable numbers, and with scripted keys installed.
  void SetUp() override {
    tui::screenInit(80, 25);
    tui::testing_support::numberedPalette();
    keys.install();
    areas = {sep('A', "Mail"), area("NETMAIL", 'A'), area("LOCAL", 'A'), sep('B', "Echoes"),
             area("FIDO.TEST", 'B'), area("TECH.HELP", 'B'), area("LINUX.USER", 'B')};
  }
  void TearDown() override {
    // Undoes SetUp: the scripted reader is detached from the key bindings before the screen is
    // ended.
    tui::keyBindings().setKeyReader(nullptr);
    tui::screenEnd();
  }
  std::string tagOf(std::size_t index) const { return index < areas.size() ? areas[index].tag : "<none>"; }

  tui::testing_support::ScriptedKeys keys;
  std::vector<AreaRecord> areas;
};

}  // namespace

TEST_F(AreaPickTest, PreselectsTheGivenAreaAndDrawsTheAreaListRows) {
  // The frame's top edge is at row 3, so the heading is on row 4, separator Mail on 5, NETMAIL 6,
  // LOCAL 7, Echoes 8, FIDO.TEST 9 and the preselected TECH.HELP on 10.
  AreaPickList list(tui::TRect(1, 3, 78, 17), areas, 5, "TE[-12]");
  EXPECT_EQ(tagOf(list.currentArea()), "TECH.HELP");
  list.draw();
  EXPECT_EQ(rowText(2, 4, 13), " Tag         ");
  EXPECT_EQ(rowText(2, 5, 11), std::string(5, '\xC4') + " Mail ");
  EXPECT_EQ(rowText(2, 10, 13), " TECH.HELP   ");
  // 71 marks the chosen row; the row above it, FIDO.TEST, has the ordinary row colour 73.
  EXPECT_EQ(attrAt(3, 10), 71) << "the chosen row";
  EXPECT_EQ(attrAt(3, 9), 73);
  // A separator, or an index that names no area, preselects the first area.
  EXPECT_EQ(tagOf(AreaPickList(tui::TRect(1, 3, 78, 17), areas, 3).currentArea()), "NETMAIL");
  EXPECT_EQ(tagOf(AreaPickList(tui::TRect(1, 3, 78, 17), areas, 99).currentArea()), "NETMAIL");
}

TEST_F(AreaPickTest, KeysMoveSearchChooseAndCancel) {
  // Starts on index 2, LOCAL; the steps run in order and each starts where the previous one left
  // the cursor and the search text.
  AreaPickList list(tui::TRect(1, 3, 78, 17), areas, 2);
  struct Step {
    int key;
    std::string wantTag;
    AreaPickList::Result wantResult;
  };
  const Step steps[] = {
      {tui::kbDown, "FIDO.TEST", AreaPickList::Result::kGoOn},  // over the separator
      {tui::kbUp, "LOCAL", AreaPickList::Result::kGoOn},
      {tui::kbEnd, "LINUX.USER", AreaPickList::Result::kGoOn},
      {tui::kbHome, "NETMAIL", AreaPickList::Result::kGoOn},
      {'x', "LINUX.USER", AreaPickList::Result::kGoOn},         // the only tag with an "X"
      {'q', "LINUX.USER", AreaPickList::Result::kGoOn},         // "XQ" fits nothing: stays
      {tui::kbBack, "LINUX.USER", AreaPickList::Result::kGoOn},
      {tui::kbBack, "LINUX.USER", AreaPickList::Result::kGoOn},
      {'t', "TECH.HELP", AreaPickList::Result::kGoOn},          // "T" earliest in TECH.HELP
      {tui::kbEnter, "TECH.HELP", AreaPickList::Result::kChosen},
      {tui::kbEsc, "TECH.HELP", AreaPickList::Result::kCancelled},
  };
  for (const Step& s : steps) {
    // The key code is streamed so a failure names the step that broke.
    EXPECT_EQ(list.key(s.key), s.wantResult) << s.key;
    EXPECT_EQ(tagOf(list.currentArea()), s.wantTag) << s.key;
  }
  // The two Backs emptied "XQ", so only the last typed 't' remains; Enter and Esc leave the search
  // text as it is.
  EXPECT_EQ(list.searchText(), "T");
}

// The whole run: the index of the chosen area, -1 on Esc, and the screen
// under the window given back.
TEST_F(AreaPickTest, PickAreaReturnsTheIndexOrMinusOne) {
  // Row 5 lies under the window, so comparing it afterwards shows that the screen was restored.
  const std::string before = rowText(0, 5, 80);
  keys.keys = {tui::kbDown, tui::kbDown, tui::kbEnter};
  // From NETMAIL (1), Down gives LOCAL (2), and the next Down skips the separator at 3 to
  // FIDO.TEST, index 4.
  EXPECT_EQ(pickArea(areas, 1, tui::TRect(1, 3, 78, 17)), 4);
  EXPECT_EQ(rowText(0, 5, 80), before);
  keys.keys = {'l', 'i', tui::kbEnter};
  // Typing "li" is compared as "LI", which finds LINUX.USER at index 6.
  EXPECT_EQ(pickArea(areas, 1, tui::TRect(1, 3, 78, 17)), 6);
  keys.keys = {tui::kbDown, tui::kbEsc};
  // Esc gives -1 even after the cursor moved.
  EXPECT_EQ(pickArea(areas, 1, tui::TRect(1, 3, 78, 17)), -1);
  const std::vector<AreaRecord> onlySeparators = {sep('A', "x")};
  // With no area to choose, the run gives -1.
  EXPECT_EQ(pickArea(onlySeparators, 0, tui::TRect(1, 3, 78, 17)), -1);
}
