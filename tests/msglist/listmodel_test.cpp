// The list model over an in-memory base: lastread on entry and exit, page
// loading (fast and full reads, control lines, error rows), centring and
// scrolling with and without wrap-around, the modes and the commands that
// change tags, bookmarks and read marks.
#include "editor/msgbase/list/listmodel.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/tagset.h"
#include "tests/msglist/fakebase.h"

namespace {

using msglist_test::FakeBase;
using msglist_test::FakeMsg;

class ListModelTest : public testing::Test {
 protected:
  // height 10: pages of 7 rows, centring 5 above the current entry.
  static constexpr std::int32_t kHeight = 10;

  void SetUp() override {
    settings.listOptions = listopt::kFast;
    settings.areaOptions = 0;
    settings.moreOptions = 0;
    area.tag = "TEST";
    area.type = 0x13;
    area.settings = &settings;
  }
  std::unique_ptr<ListModel> make() { return std::make_unique<ListModel>(base, area, kHeight); }
  // Positions of the loaded rows.
  std::vector<std::int32_t> rows(const ListModel& m) {
    std::vector<std::int32_t> p;
    for (const MsgRecord& r : m.page()) p.push_back(r.position);
    return p;
  }

  FakeBase base{30};
  AreaSettings settings;
  AreaRecord area;
};

TEST_F(ListModelTest, LastreadOnEntryAndExit) {
  base.lastread = 4;
  {
    auto m = make();
    EXPECT_EQ(area.lastread, 4);
    EXPECT_EQ(area.count, 30);
    EXPECT_TRUE(area.flags & areaflag::kScanned);
    m->start();
    EXPECT_EQ(m->cursorPosition(), 4);
    m->lineDown();
    m->keepCursorPosition();
  }
  // The base stores the number of position 5 (the fake stores the position).
  EXPECT_EQ(base.storedLastread, 5);
  EXPECT_EQ(base.posToNumber(5), 50u);
  EXPECT_TRUE(area.flags & areaflag::kUnread);

  settings.areaOptions = listopt::kStartAfterLastread;
  base.lastread = 29;
  { auto m = make(); EXPECT_EQ(area.lastread, 30); }
  EXPECT_EQ(base.storedLastread, 30);
  EXPECT_FALSE(area.flags & areaflag::kUnread) << "lastread at the count";
  base.lastread = 30;
  { auto m = make(); EXPECT_EQ(area.lastread, 30) << "never past the count"; }
}

TEST_F(ListModelTest, PageLoadingReadsOnlyThePageFastOrFull) {
  base.lastread = 15;
  base.msgs[14].lines = {"\x01MSGID: 2:250/7 12345678\n", "\x01" "CHRS: IBMPC 2\n", "Hello\n"};
  {
    auto m = make();
    m->start();
    EXPECT_EQ(m->firstIndex(), 10);  // 15 - 10 / 2
    EXPECT_EQ(m->cursorRow(), 5);
    EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(base.readsByFlag[readflag::kHeader], 7);
    EXPECT_EQ(base.readsByFlag.size(), 1u);
    EXPECT_EQ(base.selected, 0);
    EXPECT_STREQ(m->cursorRecord()->msgId, "") << "fast list: control lines not applied";
  }
  base.readsByFlag.clear();
  settings.listOptions = 0;
  auto m = make();
  m->start();
  EXPECT_EQ(base.readsByFlag[readflag::kChain | readflag::kText], 7);
  const MsgRecord* r = m->cursorRecord();
  EXPECT_STREQ(r->msgId, "2:250/7 12345678");
  EXPECT_EQ(r->orig.this_aka.node, 7);
  EXPECT_STREQ(r->charset, "IBMPC 2");
  EXPECT_TRUE(r->bodyLines.empty()) << "the text is not kept in the cache";
}

TEST_F(ListModelTest, UnreadableMessagesBecomeErrorRowsAndTheCursorMovesPast) {
  base.failRead = {3};
  auto m = make();
  m->enterMode(listmode::kAll, 2);
  ASSERT_EQ(rows(*m), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  const MsgRecord& bad = m->page()[2];
  EXPECT_EQ(bad.readStatus, msgerr::kRead);
  EXPECT_EQ(bad.number, 30u);
  m->lineDown();
  m->lineDown();
  EXPECT_EQ(m->cursorPosition(), 4);
}

TEST_F(ListModelTest, ScrollingAndPaging) {
  auto m = make();
  m->enterMode(listmode::kAll, 1);
  EXPECT_EQ(m->firstIndex(), 1);
  EXPECT_EQ(m->cursorRow(), 0);
  for (int i = 0; i < 6; ++i) m->lineDown();
  EXPECT_EQ(m->cursorRow(), 6);
  base.readsByFlag.clear();
  m->lineDown();  // at the last row: the rows move up by one
  EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(base.readsByFlag[readflag::kHeader], 1) << "one new row read";
  m->pageDown();  // at the last row already: advance by height - 4
  EXPECT_EQ(m->firstIndex(), 8);
  EXPECT_EQ(m->cursorPosition(), 14);
  m->pageUp();  // to row 0 first
  EXPECT_EQ(m->cursorPosition(), 8);
  m->pageUp();
  EXPECT_EQ(m->firstIndex(), 2);
  m->lineUp();
  m->lineUp();
  EXPECT_EQ(m->firstIndex(), 1);
  EXPECT_EQ(m->cursorPosition(), 1);

  m->goLast();  // from max(1, 30 - 10 + 4)
  EXPECT_EQ(m->firstIndex(), 24);
  EXPECT_EQ(m->cursorPosition(), 30);
  m->lineDown();  // no wrap: stays
  EXPECT_EQ(m->cursorPosition(), 30);
  m->pageDown();  // never past count - height + 5
  EXPECT_EQ(m->firstIndex(), 25);
  EXPECT_EQ(m->page().size(), 6u);
  m->goFirst();
  m->lineUp();
  EXPECT_EQ(m->cursorPosition(), 1);

  settings.listOptions |= listopt::kWrap;
  m->lineUp();
  EXPECT_EQ(m->cursorPosition(), 30);
  m->lineDown();
  EXPECT_EQ(m->cursorPosition(), 1);
  EXPECT_EQ(m->firstIndex(), 1);
}

TEST_F(ListModelTest, TaggedModeTagsAndRanges) {
  auto m = make();
  EXPECT_EQ(m->enterMode(listmode::kTagged, 5), ListModel::Enter::kOk);
  EXPECT_EQ(m->entries(), 0);
  EXPECT_EQ(m->cursorRecord(), nullptr);

  m->enterMode(listmode::kAll, 5);
  m->toggleTag();  // tags 5, moves down (the last move was down)
  EXPECT_EQ(m->cursorPosition(), 6);
  m->lineUp();
  m->lineUp();
  m->toggleTag();  // tags 4, moves up
  EXPECT_EQ(m->cursorPosition(), 3);
  EXPECT_EQ(area.marks, (std::vector<std::uint32_t>{40, 50}));
  EXPECT_EQ(area.markCount, 2);

  EXPECT_FALSE(m->tagRange(0, 3));
  EXPECT_FALSE(m->tagRange(7, 7));
  EXPECT_FALSE(m->tagRange(28, 31));
  EXPECT_TRUE(m->tagRange(9, 10));
  m->enterMode(listmode::kTagged, 5);
  EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{4, 5, 9, 10}));
  EXPECT_EQ(m->cursorPosition(), 5);
  m->toggleTag();  // untagged: it leaves the list, the cursor stays at its place
  EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{4, 9, 10}));
  EXPECT_EQ(m->cursorPosition(), 9);
  m->goLast();
  m->toggleTag();
  EXPECT_EQ(m->cursorPosition(), 9);

  // A tagged message that another program deleted does not end the list.
  area.marks = {40, 45, 90, 100};
  m->enterMode(listmode::kTagged, 9);
  EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{4, 9, 10}));
  EXPECT_EQ(area.marks, (std::vector<std::uint32_t>{40, 90, 100}));
  EXPECT_EQ(area.markCount, 3);

  m->tagAll();
  EXPECT_EQ(area.marks.size(), 30u);
  m->clearAllTags();
  EXPECT_TRUE(area.marks.empty());
}

TEST_F(ListModelTest, ThreadModeAndItsFallbacks) {
  // 1 <- 2 <- 3, and 4 alone.
  base.msgs[0].replies = {20};
  base.msgs[1].replyTo = 10;
  base.msgs[1].replies = {30};
  base.msgs[2].replyTo = 20;
  auto m = make();
  EXPECT_EQ(m->enterMode(listmode::kThread, 3), ListModel::Enter::kOk);
  EXPECT_EQ(rows(*m), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(m->cursorPosition(), 3);
  EXPECT_EQ(listModeOf(area), listmode::kThread);
  EXPECT_EQ(m->widestPrefix(), 4);
  m->scrollRight();
  EXPECT_EQ(m->hOffset(), 3);  // at most widest - 1
  m->scrollLeft();
  EXPECT_EQ(m->hOffset(), 0);

  EXPECT_EQ(m->toggleThread(), ListModel::Enter::kOk);
  EXPECT_EQ(m->mode(), listmode::kAll);
  EXPECT_EQ(m->cursorPosition(), 3);
  m->lineDown();
  EXPECT_EQ(m->toggleThread(), ListModel::Enter::kThreadSingle);
  EXPECT_EQ(m->mode(), listmode::kAll);
  EXPECT_EQ(m->cursorPosition(), 4);

  base.failRead = {4};
  EXPECT_EQ(m->enterMode(listmode::kThread, 4), ListModel::Enter::kThreadError);
  EXPECT_EQ(m->error(), msgerr::kRead);
  EXPECT_EQ(m->mode(), listmode::kAll);
}

TEST_F(ListModelTest, FirstRunTakesTheDefaultModeOnce) {
  settings.moreOptions = listopt::kThreadDefault;
  base.msgs[0].replies = {20};
  base.msgs[1].replyTo = 10;
  base.lastread = 2;
  auto m = make();
  m->start();
  EXPECT_EQ(m->mode(), listmode::kThread);
  m->toggleThread();
  m->keepCursorPosition();
  m->start();  // a later run keeps the mode the user chose
  EXPECT_EQ(m->mode(), listmode::kAll);
}

TEST_F(ListModelTest, ReadMarksBookmarksAndUnreadSearch) {
  for (FakeMsg& msg : base.msgs) msg.timesRead = 1;
  base.msgs[11].timesRead = 0;
  base.msgs[3].timesRead = 0;
  base.msgs[3].attr = attr::kRcv | attr::kPvt;
  auto m = make();
  m->enterMode(listmode::kAll, 8);
  EXPECT_TRUE(m->nextUnread(1));
  EXPECT_EQ(m->cursorPosition(), 12);
  EXPECT_FALSE(m->nextUnread(1));
  EXPECT_EQ(m->cursorPosition(), 12);
  EXPECT_TRUE(m->nextUnread(-1));
  EXPECT_EQ(m->cursorPosition(), 4);

  EXPECT_EQ(m->toggleRead(), 0);  // unread -> read
  EXPECT_EQ(base.msgs[3].timesRead, 1);
  EXPECT_EQ(m->cursorRecord()->timesRead, 1);
  EXPECT_EQ(m->toggleRead(), 0);  // read -> unread: RCV goes
  EXPECT_EQ(base.msgs[3].timesRead, 0);
  EXPECT_EQ(base.msgs[3].attr, attr::kPvt);
  EXPECT_EQ(m->cursorRecord()->attr, attr::kPvt);
  EXPECT_EQ(base.rewrites, 2);

  m->toggleBookmark();
  EXPECT_EQ(area.bookmark, 40);
  m->goLast();
  m->bookmarkSwap();  // off the page: reload around it
  EXPECT_EQ(m->cursorPosition(), 4);
  EXPECT_EQ(area.bookmark, 300);
  m->lineDown();
  m->bookmarkSwap();  // 30 is not on this page either
  EXPECT_EQ(m->cursorPosition(), 30);
  EXPECT_EQ(area.bookmark, 50);
  m->lineUp();
  m->bookmarkSwap();
  EXPECT_EQ(m->cursorPosition(), 5);
  EXPECT_EQ(area.bookmark, 290);
  m->toggleBookmark();
  EXPECT_EQ(area.bookmark, 50);
  m->toggleBookmark();
  EXPECT_EQ(area.bookmark, 0);

  area.bookmark = 999;  // no longer in the area: nothing moves, nothing lost
  m->bookmarkSwap();
  EXPECT_EQ(m->cursorPosition(), 5);
  EXPECT_EQ(area.bookmark, 999);

  base.lastread = 17;
  m->gotoLastread();
  EXPECT_EQ(m->cursorPosition(), 17);
}

}  // namespace
