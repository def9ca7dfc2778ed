// Running a message search over areas: scopes, both directions, the show
// action with its continuation across areas, and the actions on everything
// found (mark, delete, copy, move).
#include "editor/compose/search/searchrun.h"
#include "editor/compose/search/searchwin.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/msgbase/list/tagset.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "tests/compose/reader_support.h"
#include "tests/msgbase/testutil.h"
#include "tests/msglist/langfixture.h"
#include "tests/tui/viewtest_util.h"

namespace {

using readertest::Msg;

// Fixture with four areas: ONE (*.MSG, four messages), a separator, TWO (JAM, four messages, the
// second replying to 1) and DEST (a local *.MSG area, left empty). host gives the search the area
// list, the open base and area switching. The search looks for apple in bodies, which matches
// positions 1 and 3 in ONE and 2 and 3 in TWO.
class SearchRunTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Scripted keys replace the key reader; TearDown clears it again, so no later test reads from
    // this script.
    keys.install();
    areas.push_back(readertest::makeArea("ONE", tmp.file("one"), baseformat::kFido));
    areas.push_back(readertest::makeSeparator());
    areas.push_back(readertest::makeArea("TWO", tmp.file("two"), baseformat::kJam));
    areas.push_back(readertest::makeArea("DEST", tmp.file("dest"), baseformat::kFido, areakind::kLocal));
    readertest::fill(areas[0], options,
                     {{.text = "apple\n"}, {.text = "pear\n"}, {.text = "apple pie\n"}, {.text = "plum\n"}});
    readertest::fill(areas[2], options,
                     {{.text = "plum\n"}, {.text = "apple\n", .replyTo = 1}, {.text = "apple\n"}, {.text = "fig\n"}});
    for (AreaRecord& a : areas) a.count = a.isSeparator() ? 0 : 4;
    open(0);
    host.areas = &areas;
    host.options = &options;
    // The lambdas capture this, so host always reaches the fixture's current index and its open
    // base.
    host.areaIndex = [this] { return current; };
    host.base = [this]() -> MsgBase& { return *base; };
    // Counts the area switches and reopens base on the new area.
    host.switchArea = [this](std::size_t i) {
      ++switches;
      open(i);
      return true;
    };
    search.groups = {{{"apple", searchbit::kBody}}};
  }
  void TearDown() override {
    tui::keyBindings().setKeyReader(nullptr);
    ScreenTest::TearDown();
  }
  // Closes any open base before opening area i; current follows it for host.areaIndex.
  void open(std::size_t i) {
    if (base) base->close();
    base = openMsgBase(areas[i], options);
    ASSERT_TRUE(base && base->open());
    current = i;
  }
  // The bodies of an area's messages, in position order.
  std::vector<std::string> bodies(std::size_t i) {
    // Opens a base of its own, so the fixture's base stays where it is. Lines starting with \x01
    // are skipped, so only text is compared.
    std::unique_ptr<MsgBase> b = openMsgBase(areas[i], options);
    EXPECT_TRUE(b && b->open());
    std::vector<std::string> out;
    for (std::int32_t p = 1; p <= b->msgCount(); ++p) {
      EXPECT_TRUE(b->selectMsg(p) && b->readMsg(2));
      std::string t;
      for (const LINE& l : b->record.bodyLines)
        if (!l.text.starts_with("\x01")) t += l.text;
      out.push_back(t);
      b->releaseMsg();
    }
    b->close();
    return out;
  }

  kvtest::TempDir tmp;
  tui::testing_support::ScriptedKeys keys;
  MsgBaseOptions options;
  std::vector<AreaRecord> areas;
  std::unique_ptr<MsgBase> base;
  std::size_t current = 0;
  int switches = 0;
  SearchHost host;
  MessageSearch search;
};

TEST_F(SearchRunTest, ScopesLeaveOutSeparatorsAndUntaggedAreas) {
  areas[1].flags |= areaflag::kTagged;  // a tagged separator stays out
  areas[2].flags |= areaflag::kTagged;
  // The current area is 2. Scope 0 gives the current area, scope 1 every area and scope 2 the
  // tagged ones; the separator is left out even when it is tagged.
  EXPECT_EQ(searchAreas(areas, 2, 0), (std::vector<std::size_t>{2}));
  EXPECT_EQ(searchAreas(areas, 2, 1), (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(searchAreas(areas, 2, 2), (std::vector<std::size_t>{2}));
}

TEST_F(SearchRunTest, ShowFindsAndContinuesAcrossAreasUntilNothingMore) {
  // Scope 1 with start 1 searches all areas from the first message, so the first find is ONE's
  // position 1.
  search.settings.scope = 1;
  search.settings.start = 1;
  startSearch(search, host);
  // The show action leaves the host in search mode, holding the text that was searched for.
  EXPECT_EQ(search.state.readMode, 2);
  EXPECT_TRUE(host.searchMode);
  EXPECT_EQ(host.searchText, "apple");
  EXPECT_EQ(current, 0u);
  EXPECT_EQ(areas[0].lastread, 1);

  // Each continuation moves to the next find: position 3 in ONE, then 2 and 3 in TWO. The
  // separator is passed over, so there is just one switch.
  const std::vector<std::pair<std::size_t, std::int32_t>> want = {{0, 3}, {2, 2}, {2, 3}};
  for (const auto& [area, pos] : want) {
    continueSearch(search, host, false);
    ASSERT_TRUE(host.searchMode);
    EXPECT_EQ(current, area);
    EXPECT_EQ(areas[area].lastread, pos);
  }
  EXPECT_EQ(switches, 1);
  // Backwards from there finds the one before in the same area.
  continueSearch(search, host, true);
  EXPECT_EQ(areas[2].lastread, 2);
  continueSearch(search, host, false);
  EXPECT_EQ(areas[2].lastread, 3);
  // Nothing more: the search mode ends, and after the last area a
  // continuation does nothing.
  continueSearch(search, host, false);
  EXPECT_FALSE(host.searchMode);
  // A cursor equal to the area list's size means the list is used up.
  EXPECT_EQ(search.state.cursor, search.state.areaList.size());
  const int reads = keys.reads;
  continueSearch(search, host, false);
  // Past the end nothing is shown and no key is read.
  EXPECT_EQ(keys.reads, reads) << "no box, no key";
}

TEST_F(SearchRunTest, StartsNextToTheCurrentMessageInEitherDirection) {
  // With lastread 2, a forward search finds 3 and a backward one finds 1. With start 1 the
  // backward search begins at the last message and finds 3.
  areas[0].lastread = 2;
  startSearch(search, host);
  EXPECT_EQ(areas[0].lastread, 3);
  areas[0].lastread = 2;
  search.settings.direction = 1;
  startSearch(search, host);
  EXPECT_EQ(areas[0].lastread, 1);
  search.settings.start = 1;
  startSearch(search, host);
  EXPECT_EQ(areas[0].lastread, 3);
}

TEST_F(SearchRunTest, MarkTagsEveryMessageFound) {
  search.settings.scope = 1;
  search.settings.start = 1;
  search.settings.action = searchaction::kMark;
  // pear, at position 2, is tagged beforehand; marking replaces an area's tags with the finds.
  const std::uint32_t pear = base->posToNumber(2);
  tagNumber(areas[0], pear);  // an old tag goes
  startSearch(search, host);
  EXPECT_FALSE(host.searchMode);
  // Four finds over both areas: two marks in each, and the old pear tag is gone.
  EXPECT_EQ(search.state.counts.found, 4);
  EXPECT_EQ(areas[0].marks.size(), 2u);
  EXPECT_FALSE(isTagged(areas[0], pear));
  EXPECT_TRUE(isTagged(areas[0], base->posToNumber(3)));
  EXPECT_EQ(areas[2].marks.size(), 2u);
  EXPECT_TRUE(areas[2].flags & areaflag::kUnread);
}

TEST_F(SearchRunTest, DeleteAndMoveTreatConsecutiveFinds) {
  search.settings.scope = 1;
  search.settings.start = 1;
  search.settings.action = searchaction::kDelete;
  areas[2].flags |= areaflag::kTagged;
  // scope is set twice; the second value, tagged areas, is the one used, and only TWO is tagged.
  search.settings.scope = 2;
  current = 2;
  open(2);
  startSearch(search, host);
  // The two apple messages at positions 2 and 3 are deleted, leaving plum and fig and a count of
  // 2.
  EXPECT_EQ(bodies(2), (std::vector<std::string>{"plum\n", "fig\n"}));
  EXPECT_EQ(areas[2].count, 2);

  // Scope 0 with ONE open: its two finds are moved to DEST, index 3.
  search.settings.scope = 0;
  open(0);
  search.settings.action = searchaction::kMove;
  search.settings.targetArea = 3;
  startSearch(search, host);
  EXPECT_EQ(bodies(0), (std::vector<std::string>{"pear\n", "plum\n"}));
  EXPECT_EQ(bodies(3), (std::vector<std::string>{"apple\n", "apple pie\n"}));
}

TEST_F(SearchRunTest, CopyClearsReplyLinksAndNeedsATarget) {
  search.settings.action = searchaction::kCopy;
  // -1 means no target area.
  search.settings.targetArea = -1;
  search.settings.start = 1;
  open(2);
  startSearch(search, host);
  // A copy without a target stops before any message is read.
  EXPECT_EQ(search.state.counts.read, 0) << "without a target nothing is searched";
  EXPECT_TRUE(bodies(3).empty());

  search.settings.targetArea = 3;
  startSearch(search, host);
  // The copy leaves the source with all four messages, and DEST gets the two finds.
  EXPECT_EQ(bodies(2).size(), 4u);
  ASSERT_EQ(bodies(3).size(), 2u);
  std::unique_ptr<MsgBase> d = openMsgBase(areas[3], options);
  ASSERT_TRUE(d && d->open());
  for (std::int32_t p = 1; p <= 2; ++p) {
    ASSERT_TRUE(d->selectMsg(p) && d->readMsg(1));
    // TWO's second message replied to message 1, yet neither copy keeps a reply link.
    EXPECT_EQ(d->record.replyTo, 0u) << p;
    d->releaseMsg();
  }
}

}  // namespace

namespace {

TEST(SearchWindowRows, GroupRowsEndWithEllipsisWhenTheNextEntryWouldNotFit) {
  const SearchGroup one = {{"alpha", searchbit::kBody | searchbit::kWord}};
  // A row shows each entry's text with its bits in parentheses and joins the entries with &.
  EXPECT_EQ(searchGroupRow(one, 80), "alpha (B---- W--) ");
  const SearchGroup many = {{"first", 1}, {"second", 4}, {std::string(30, 'x'), 16}, {"never", 1}};
  const std::string row = searchGroupRow(many, 80);
  // At 80 columns the 30-character entry would not fit after the first two, so the row ends with
  // ... and never is not shown.
  EXPECT_EQ(row, "first (B---- ---) & second (--F-- ---) & ...");
  EXPECT_EQ(searchGroupRow(many, 200).find("..."), std::string::npos);
}

}  // namespace

namespace {

// Fixture for the search window: scripted keys and one area whose path does not exist.
class SearchWindowTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    keys.install();
  }
  void TearDown() override {
    tui::keyBindings().setKeyReader(nullptr);
    ScreenTest::TearDown();
  }
  tui::testing_support::ScriptedKeys keys;
  MessageSearch search;
  std::vector<AreaRecord> areas = {readertest::makeArea("ONE", "/nonexistent", baseformat::kFido)};
};

TEST_F(SearchWindowTest, EntriesAreTypedAndBlankOnesAndEmptyGroupsGo) {
  // Insert a group, in it an entry typed "ab" with Backspace; F10 starts.
  keys.keys = {tui::kbIns, tui::kbIns, 'a', 'b', 'c', tui::kbBack, tui::kbEnter, tui::kbEsc, tui::kbF10};
  // runSearchWindow returns true only when F10 starts a search with at least one group.
  EXPECT_TRUE(runSearchWindow(search, areas));
  ASSERT_EQ(search.groups.size(), 1u);
  ASSERT_EQ(search.groups[0].size(), 1u);
  EXPECT_EQ(search.groups[0][0].text, "ab");

  // A blank entry: Enter asks again (text 223, a key), Esc leaves it out; the
  // group left empty is removed, and Escape leaves without starting.
  search.groups.clear();
  keys.keys = {tui::kbIns, tui::kbIns, ' ', tui::kbEnter, tui::kbSpace, tui::kbEsc, tui::kbEsc, tui::kbEsc};
  EXPECT_FALSE(runSearchWindow(search, areas));
  EXPECT_TRUE(search.groups.empty());
  EXPECT_TRUE(keys.keys.empty()) << "every key was taken";

  // Delete removes the group under the cursor; F10 on an empty list does
  // not start.
  search.groups = {{{"x", 1}}, {{"y", 1}}};
  // Down moves to the second group, so y is removed and x stays.
  keys.keys = {tui::kbDown, tui::kbDel, tui::kbF10};
  EXPECT_TRUE(runSearchWindow(search, areas));
  ASSERT_EQ(search.groups.size(), 1u);
  EXPECT_EQ(search.groups[0][0].text, "x");
  // Del removes the last group; F10 with no groups does not start, and Esc leaves.
  keys.keys = {tui::kbDel, tui::kbF10, tui::kbEsc};
  EXPECT_FALSE(runSearchWindow(search, areas));
}

TEST_F(SearchWindowTest, SettingsStepThroughChoicesAndCopyAsksForTheTarget) {
  // Ctrl-O opens the settings dialog in this window.
  constexpr int kCtrlO = 0x180F;
  areas.push_back(readertest::makeArea("TWO", "/nonexistent2", baseformat::kFido));
  search.settings.action = searchaction::kCount;  // no choice in the dialog: shown as "show"
  search.settings.targetArea = 1;
  // Action: show -> mark -> delete -> copy; Esc accepts; the pick list
  // comes up on the current target and Enter takes it.
  keys.keys = {kCtrlO, tui::kbDown, tui::kbDown, tui::kbDown, tui::kbEnter, tui::kbEnter, tui::kbEnter,
               tui::kbDown, tui::kbSpace, tui::kbEsc, tui::kbEnter, tui::kbEsc};
  EXPECT_FALSE(runSearchWindow(search, areas));
  EXPECT_EQ(search.settings.action, searchaction::kCopy);
  EXPECT_EQ(search.settings.matchMode, matchmode::kPattern);
  // The pick list came up on target 1 and Enter kept it.
  EXPECT_EQ(search.settings.targetArea, 1);
  // Cancelling the pick list leaves no target.
  keys.keys = {kCtrlO, tui::kbEsc, tui::kbEsc, tui::kbEsc};
  EXPECT_FALSE(runSearchWindow(search, areas));
  // Esc in the pick list sets targetArea to -1, no target.
  EXPECT_EQ(search.settings.targetArea, -1);
}

}  // namespace
