// Deleting, copying and moving messages through the kit: reply chains kept
// whole, failures counted, nothing lost when a write or a removal fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/msgbase/msgops.h"
#include "tests/msgbase/relink_support.h"

using rltest::Links;
using rltest::Post;

namespace {

class MsgOpsTest : public kvtest::TempDirTest, public ::testing::WithParamInterface<int> {
 protected:
  int format() const { return GetParam(); }
  bool chains() const { return format() == baseformat::kFido || format() == baseformat::kHudson; }
  // A base with a chain 1 -> 2 -> 3 stored in its links.
  std::unique_ptr<MsgBase> chainBase(const std::string& name = "area") {
    auto b = rltest::openBase(rltest::baseSpot(format(), tmp.path(), name));
    for (int i = 0; i < 3; ++i) {
      Post p;
      p.subject = "m" + std::to_string(i + 1);
      EXPECT_TRUE(rltest::post(*b, format(), p));
    }
    n = numbers(*b);
    const Links want[] = {rltest::chain(0, n[1]), rltest::chain(n[0], n[2]), rltest::chain(n[1], 0)};
    for (std::int32_t pos = 1; pos <= 3; ++pos) setLinks(*b, pos, want[pos - 1]);
    return b;
  }
  void setLinks(MsgBase& b, std::int32_t pos, const Links& l) {
    ASSERT_TRUE(b.selectMsg(pos) && b.readMsg(readflag::kHeader));
    rltest::setLinks(b.record, l, format());
    ASSERT_TRUE(b.rewriteHeader());
    b.releaseMsg();
  }
  static std::vector<std::uint32_t> numbers(MsgBase& b) {
    std::vector<std::uint32_t> v;
    for (std::int32_t p = 1; p <= b.msgCount(); ++p) v.push_back(b.posToNumber(p));
    return v;
  }
  std::vector<std::uint32_t> n;
};

}  // namespace

// Deleting the middle of 1 -> 2 -> 3 leaves 1 -> 3 where the format keeps
// one chain; JAM and Squish links are left as they are.
TEST_P(MsgOpsTest, DeletingTheMiddleJoinsItsNeighbours) {
  auto b = chainBase();
  ASSERT_TRUE(deleteMessage(*b, format(), 2));
  ASSERT_EQ(b->msgCount(), 2);
  if (chains()) {
    EXPECT_EQ(rltest::readLinks(*b, format(), 1), rltest::chain(0, n[2]));
    EXPECT_EQ(rltest::readLinks(*b, format(), 2), rltest::chain(n[0], 0));
  } else {
    EXPECT_EQ(rltest::readLinks(*b, format(), 1), rltest::chain(0, n[1]));
    EXPECT_EQ(rltest::readLinks(*b, format(), 2), rltest::chain(n[1], 0));
  }
}

// Tagged messages in order, the current position after them, numbers that
// are gone passed over.
TEST_P(MsgOpsTest, DeletingTaggedMessagesSetsTheCurrentPosition) {
  auto b = rltest::openBase(rltest::baseSpot(format(), tmp.path()));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(rltest::post(*b, format(), Post{}));
  n = numbers(*b);
  struct Case {
    std::vector<int> tagged;  // 0-based indexes into n; -1 a number not there
    int current;              // position before
    std::int32_t wantCurrent;
  };
  // Each case runs on a fresh copy of the six messages.
  const Case cases[] = {
      {{1, 2}, 2, 2},       // current removed: where the follower of the last one is now
      {{1, 2}, 5, 3},       // current kept: its new position
      {{4, 5}, 6, 4},       // the last ones removed: the new last position
      {{-1, 0}, 3, 2},      // a number that is not there is passed over
  };
  int round = 0;
  for (const Case& c : cases) {
    auto base = rltest::openBase(rltest::baseSpot(format(), tmp.path(), "c" + std::to_string(round++)));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(rltest::post(*base, format(), Post{}));
    const auto num = numbers(*base);
    std::vector<std::uint32_t> tags;
    for (const int t : c.tagged) tags.push_back(t < 0 ? 60000u : num[static_cast<std::size_t>(t)]);
    std::vector<std::int32_t> seen;
    const DeleteResult r = deleteMessages(*base, format(), tags, c.current, [&](std::int32_t i, std::int32_t total) {
      seen.push_back(i * 10 + total);
      return false;
    });
    EXPECT_EQ(r.removed, static_cast<std::int32_t>(std::count_if(c.tagged.begin(), c.tagged.end(), [](int t) { return t >= 0; })));
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(r.current, c.wantCurrent) << "round " << round;
    EXPECT_EQ(seen.size(), c.tagged.size());
  }
}

// A stop request ends the loop before the next message.
TEST_P(MsgOpsTest, StopTestEndsTheDeletion) {
  auto b = chainBase();
  const DeleteResult r = deleteMessages(*b, format(), n, 1, [](std::int32_t i, std::int32_t) { return i == 2; });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(b->msgCount(), 2);
}

// A copy into the area itself is a new last message without reply links.
TEST_P(MsgOpsTest, CopyIntoTheOwnAreaAddsAnUnlinkedMessage) {
  auto b = chainBase();
  ASSERT_EQ(copyMessage(*b, *b, n[1], ""), CopyStep::kNone);
  ASSERT_EQ(b->msgCount(), 4);
  EXPECT_EQ(b->record.number, b->posToNumber(4));
  EXPECT_EQ(rltest::readLinks(*b, format(), 4), Links{});
  EXPECT_EQ(rltest::subjectAt(*b, 4), "m2");
  EXPECT_EQ(rltest::readLinks(*b, format(), 2), rltest::chain(n[0], n[2]));  // the original is untouched
}

// A copy into another base carries its text, with the AREA line in front
// when asked for; a move removes the original only after the write.
TEST_P(MsgOpsTest, MoveWritesTheCopyThenRemovesTheOriginal) {
  auto src = chainBase("src");
  auto dst = rltest::openBase(rltest::baseSpot(format(), tmp.path(), "dst"));
  int announced = 0;
  const TransferResult r = transferMessages(*src, format(), *dst, std::vector<std::uint32_t>{n[0], n[2]}, true,
                                            "SOURCE.AREA", [&](MsgBase& t) {
                                              EXPECT_EQ(t.record.number, t.posToNumber(t.msgCount()));
                                              ++announced;
                                            });
  EXPECT_EQ(r.copied, 2);
  EXPECT_EQ(r.removeFailures, 0);
  EXPECT_EQ(announced, 2);
  ASSERT_EQ(src->msgCount(), 1);
  EXPECT_EQ(rltest::subjectAt(*src, 1), "m2");
  ASSERT_EQ(dst->msgCount(), 2);
  ASSERT_TRUE(dst->selectMsg(2) && dst->readMsg(readflag::kText));
  EXPECT_EQ(std::string(fieldView(dst->record.subject)), "m3");
  ASSERT_FALSE(dst->record.bodyLines.empty());
  EXPECT_EQ(dst->record.bodyLines.head()->text, "\x01" "AREA:SOURCE.AREA\n");
  dst->releaseMsg();
  EXPECT_EQ(rltest::readLinks(*dst, format(), 2), Links{});
}

// A write that fails leaves the source message where it was, and ends the
// loop: no later message is removed either.
TEST_P(MsgOpsTest, FailingWriteOnMoveLeavesTheSource) {
  auto src = chainBase("src");
  // The target lies under a regular file: nothing can be created there.
  kvtest::writeBytes(tmp.file("blocker"), "x");
  auto broken = createMsgBase(rltest::baseSpot(format(), tmp.file("blocker"), "dst").params);
  ASSERT_TRUE(broken);
  broken->open();
  const TransferResult r = transferMessages(*src, format(), *broken, n, true, "", {});
  EXPECT_EQ(r.copied, 0);
  EXPECT_EQ(r.failedStep, CopyStep::kWrite);
  EXPECT_NE(r.lastError, msgerr::kNone);
  EXPECT_EQ(src->msgCount(), 3);
  EXPECT_EQ(rltest::readLinks(*src, format(), 2), rltest::chain(n[0], n[2]));
}

INSTANTIATE_TEST_SUITE_P(Formats, MsgOpsTest, ::testing::ValuesIn(rltest::kFormats),
                         [](const auto& info) { return std::string(rltest::formatName(info.param)); });

// A side of the chain whose number names no message is left alone; the
// other side is joined as usual and no other message changes.
TEST(MsgOpsChain, DanglingNeighbourChangesNothingOnItsSide) {
  kvtest::TempDir tmp;
  auto b = rltest::openBase(rltest::baseSpot(baseformat::kFido, tmp.path()));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(rltest::post(*b, baseformat::kFido, Post{}));
  std::vector<std::uint32_t> n;
  for (std::int32_t p = 1; p <= 3; ++p) n.push_back(b->posToNumber(p));
  const auto set = [&](std::int32_t pos, const Links& l) {
    ASSERT_TRUE(b->selectMsg(pos) && b->readMsg(readflag::kHeader));
    rltest::setLinks(b->record, l, baseformat::kFido);
    ASSERT_TRUE(b->rewriteHeader());
    b->releaseMsg();
  };
  set(1, rltest::chain(0, 0));
  set(2, rltest::chain(900, n[2]));  // its parent is gone
  set(3, rltest::chain(n[1], 0));
  ASSERT_TRUE(deleteMessage(*b, baseformat::kFido, 2));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 1), rltest::chain(0, 0));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 2), rltest::chain(900, 0));

  set(1, rltest::chain(0, n[2]));
  set(2, rltest::chain(n[0], 901));  // its reply is gone
  ASSERT_TRUE(unlinkFromChain(*b, baseformat::kFido, 2));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 1), rltest::chain(0, 901));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 2), rltest::chain(n[0], 901));
}

// A read-only *.MSG file cannot be removed: the failure is counted and the
// message is put back into its chain, its neighbours pointing to it again.
TEST(MsgOpsChain, ReadOnlyMessageFailsAndKeepsItsChain) {
  kvtest::TempDir tmp;
  const auto spot = rltest::baseSpot(baseformat::kFido, tmp.path());
  auto b = rltest::openBase(spot);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rltest::post(*b, baseformat::kFido, Post{}));
  std::vector<std::uint32_t> n;
  for (std::int32_t p = 1; p <= 4; ++p) n.push_back(b->posToNumber(p));
  const Links chain[] = {rltest::chain(0, n[1]), rltest::chain(n[0], n[2]), rltest::chain(n[1], n[3]),
                         rltest::chain(n[2], 0)};
  for (std::int32_t p = 1; p <= 4; ++p) {
    ASSERT_TRUE(b->selectMsg(p) && b->readMsg(readflag::kHeader));
    rltest::setLinks(b->record, chain[p - 1], baseformat::kFido);
    ASSERT_TRUE(b->rewriteHeader());
    b->releaseMsg();
  }
  ASSERT_EQ(::chmod((spot.params.path + "/" + std::to_string(n[1]) + ".msg").c_str(), 0444), 0);
  const DeleteResult r = deleteMessages(*b, baseformat::kFido, std::vector<std::uint32_t>{n[1], n[3]}, 1);
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(r.lastError, msgerr::kRead);
  ASSERT_EQ(b->msgCount(), 3);
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 1), rltest::chain(0, n[1]));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 2), rltest::chain(n[0], n[2]));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 3), rltest::chain(n[1], 0));
}

// When the last message processed could not be removed, the position after
// it comes next, not the message that stayed.
TEST(MsgOpsChain, CurrentAfterAFailedLastRemovalIsItsFollower) {
  kvtest::TempDir tmp;
  const auto spot = rltest::baseSpot(baseformat::kFido, tmp.path());
  auto b = rltest::openBase(spot);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(rltest::post(*b, baseformat::kFido, Post{}));
  const std::uint32_t first = b->posToNumber(1), second = b->posToNumber(2), third = b->posToNumber(3);
  ASSERT_EQ(::chmod((spot.params.path + "/" + std::to_string(second) + ".msg").c_str(), 0444), 0);
  const DeleteResult r = deleteMessages(*b, baseformat::kFido, std::vector<std::uint32_t>{first, second}, 1);
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(b->posToNumber(r.current), third);
}
