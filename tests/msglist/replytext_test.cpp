// The reply text of the header box: parent, replies, the JAM sibling entry
// and the two length limits.
#include "editor/msgbase/list/replytext.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Positions are the numbers divided by 10; numbers not ending in 0 are not
// in the area.
std::int32_t toPos(std::uint32_t n) { return n % 10 == 0 ? static_cast<std::int32_t>(n / 10) : 0; }

MsgRecord rec(std::uint32_t replyTo, std::vector<std::uint32_t> replies, std::int32_t next = 0) {
  MsgRecord r;
  r.replyTo = replyTo;
  for (std::size_t i = 0; i < replies.size(); ++i) r.replies[i] = replies[i];
  r.nextReplyIndex = next;
  return r;
}

TEST(ReplyText, ParentRepliesAndSibling) {
  struct Case {
    const char* name;
    MsgRecord r;
    std::string want;
  };
  const Case cases[] = {
      {"nothing", rec(0, {}), ""},
      {"parent only", rec(120, {}), "-12 "},
      // As in the thread list, a parent that is not in the area is no parent.
      {"parent not in the area", rec(7, {}), ""},
      {"parent not in the area, replies", rec(7, {30, 40}), "+3 4 "},
      {"replies, first marked", rec(0, {30, 40, 50}), "+3 4 5 "},
      {"stop at the first 0", rec(10, {30, 0, 50}), "-1 +3 "},
      // Entry 3 (replies[2]) is the sibling: only the entries before it are
      // replies, and it is shown with its own mark.
      {"sibling", rec(10, {30, 40, 90}, 3), "-1 +3 4 *9 "},
      {"sibling only", rec(0, {90}, 1), "*9 "},
  };
  for (const Case& c : cases) EXPECT_EQ(replyText(c.r, toPos), c.want) << c.name;
}

TEST(ReplyText, LongListsStopBeforePassingTheLimit) {
  // "+1000 " then "1001 " ... : each reply after the first takes 5 characters.
  std::vector<std::uint32_t> many;
  for (std::uint32_t i = 0; i < 64; ++i) many.push_back((1000 + i) * 10);
  const std::string t = replyText(rec(0, many), toPos);
  EXPECT_LE(t.size(), kReplyTextLimit);
  EXPECT_GT(t.size() + 5, kReplyTextLimit) << "room was left for one more reply";
  EXPECT_EQ(t.substr(0, 11), "+1000 1001 ");
  EXPECT_EQ(t.back(), ' ');

  // 6 + 14 * 5 = 76 characters exactly: the limit itself is allowed, and the
  // sibling mark may use one character more (77), but not two.
  std::vector<std::uint32_t> fit;
  for (std::uint32_t i = 0; i < 15; ++i) fit.push_back((1000 + i) * 10);
  std::vector<std::uint32_t> withSibling = fit;
  withSibling.push_back(20);  // "*2 " would make 79
  EXPECT_EQ(replyText(rec(0, withSibling, 16), toPos).size(), 76u);
  std::vector<std::uint32_t> shorter(fit.begin(), fit.end() - 1);  // 71 characters
  shorter.push_back(20);  // "*2 " makes 74
  const std::string s = replyText(rec(0, shorter, 15), toPos);
  EXPECT_EQ(s.substr(s.size() - 3), "*2 ");
  shorter.back() = 99990;  // "*9999 " makes 77: still allowed
  EXPECT_EQ(replyText(rec(0, shorter, 15), toPos).size(), 77u);
}

}  // namespace
