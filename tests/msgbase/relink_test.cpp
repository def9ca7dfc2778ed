// Rebuilding reply links: the chains each format's threading makes, checked
// against the message-by-message definition on random bases, and the
// messages that must not be linked (unreadable ones, self-replies).
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/relink.h"
#include "editor/msgbase/subject.h"
#include "editor/msgbase/textutil.h"
#include "tests/msgbase/relink_support.h"

using rltest::Links;
using rltest::Post;

namespace {

constexpr std::uint32_t kNoCrc = 0xFFFFFFFFu;

class RelinkTest : public kvtest::TempDirTest, public ::testing::WithParamInterface<int> {
 protected:
  int format() const { return GetParam(); }
  std::unique_ptr<MsgBase> make(const std::vector<Post>& posts, const std::string& name = "area") {
    auto b = rltest::openBase(rltest::baseSpot(format(), tmp.path(), name));
    for (const Post& p : posts) EXPECT_TRUE(rltest::post(*b, format(), p)) << "code " << b->lastError;
    return b;
  }
};

bool threadsBySubject(int format) { return format == baseformat::kFido || format == baseformat::kHudson; }

// The message-by-message definition, over what the test posted: the model
// of a base whose message i (0-based) has number numbers[i].
struct Model {
  std::vector<Post> posts;
  std::vector<std::uint32_t> numbers;
  std::vector<bool> readable;
};

std::uint32_t crcOf(std::string_view s) { return kit::crc32(0xFFFFFFFFu, s); }

// The key a message threads by, as the formats store it: JAM keeps the CRC
// of the lower-cased id, Squish takes the line's text with its line end.
std::uint32_t idKey(int format, const std::string& id) {
  if (id.empty()) return kNoCrc;
  if (format == baseformat::kSquish) return crcOf(id + "\n");
  std::string lower = id;
  for (char& c : lower) c = kit::lower(c);
  return crcOf(lower);
}

std::vector<Links> naiveRelink(const Model& m, int format, const RelinkOptions& opt) {
  const std::size_t n = m.posts.size();
  std::vector<Links> links(n);
  for (std::size_t i = 0; i < n; ++i) links[i] = opt.clearLinks ? Links{} : m.posts[i].links;
  if (threadsBySubject(format)) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!m.readable[i]) continue;
      const std::uint32_t key = crcOf(stripReplyPrefix(m.posts[i].subject));
      std::size_t prev = i;
      for (std::size_t j = i + 1; j < n; ++j) {
        if (!m.readable[j] || crcOf(stripReplyPrefix(m.posts[j].subject)) != key) continue;
        links[prev].replies[0] = m.numbers[j];
        links[j].replyTo = m.numbers[prev];
        prev = j;
      }
    }
    return links;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t key = idKey(format, m.posts[i].msgId);
    if (!m.readable[i] || key == kNoCrc) continue;
    std::vector<std::size_t> found;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && m.readable[j] && idKey(format, m.posts[j].reply) == key) found.push_back(j);
    if (format == baseformat::kSquish) {
      if (found.size() > 10) found.resize(10);
      for (const std::size_t j : found) links[j].replyTo = m.numbers[i];
      links[i].replies = {};
      for (std::size_t k = 0; k < found.size() && k < 9; ++k) links[i].replies[k] = m.numbers[found[k]];
      continue;
    }
    for (const std::size_t j : found) links[j].replyTo = m.numbers[i];
    if (!found.empty()) links[i].replies[0] = m.numbers[found[0]];
    for (std::size_t k = 1; k < found.size(); ++k) links[found[k - 1]].replies[1] = m.numbers[found[k]];
  }
  return links;
}

std::vector<std::uint32_t> numbersOf(MsgBase& b) {
  std::vector<std::uint32_t> v;
  for (std::int32_t p = 1; p <= b.msgCount(); ++p) v.push_back(b.posToNumber(p));
  return v;
}

}  // namespace

// The edge cases of each threading rule on three messages.
TEST_P(RelinkTest, ThreeMessagesBecomeOneChain) {
  std::vector<Post> posts(3);
  posts[0].subject = "x";
  posts[1].subject = "Re: x";
  posts[2].subject = "Re^2: x";
  posts[0].msgId = "2:1/1 00000001";
  posts[1].msgId = "2:1/2 00000002";
  posts[1].reply = "2:1/1 00000001";
  posts[2].msgId = "2:1/3 00000003";
  posts[2].reply = "2:1/2 00000002";
  // Stale links that the rebuild must clear.
  posts[2].links = rltest::chain(7, 9);
  auto b = make(posts);
  const auto n = numbersOf(*b);
  const RelinkResult r = relinkReplies(*b, format(), RelinkOptions{});
  EXPECT_TRUE(r.ok());
  const std::vector<Links> want = {rltest::chain(0, n[1]), rltest::chain(n[0], n[2]), rltest::chain(n[1], 0)};
  EXPECT_EQ(rltest::allLinks(*b, format()), want);
}

// A message without a MSGID, or without any match, keeps no links after a
// rebuild that clears them.
TEST_P(RelinkTest, MessageWithoutMatchKeepsNoLinks) {
  std::vector<Post> posts(2);
  posts[0].subject = "alone";
  posts[0].links = rltest::chain(5, 6);
  posts[1].subject = "other";
  posts[1].reply = "2:1/1 00000001";
  posts[1].links = rltest::chain(1, 0);
  auto b = make(posts);
  relinkReplies(*b, format(), RelinkOptions{});
  EXPECT_EQ(rltest::allLinks(*b, format()), std::vector<Links>(2));
}

// A message whose REPLY names its own MSGID is not its own parent: a
// thread walk over such a link would never end.
// Subject threading links only later messages; the MSGID formats could.
class RelinkMsgIdTest : public RelinkTest {};

TEST_P(RelinkMsgIdTest, MessageIsNeverItsOwnReply) {
  std::vector<Post> posts(2);
  posts[0].msgId = "2:1/1 0000000a";
  posts[0].reply = "2:1/1 0000000a";
  posts[1].msgId = "2:1/1 0000000b";
  posts[1].reply = "2:1/1 0000000a";
  auto b = make(posts);
  const auto n = numbersOf(*b);
  relinkReplies(*b, format(), RelinkOptions{});
  EXPECT_EQ(rltest::readLinks(*b, format(), 1), rltest::chain(0, n[1]));
  EXPECT_EQ(rltest::readLinks(*b, format(), 2), rltest::chain(n[0], 0));
}

// With strip reply prefixes the subjects are stored without them; JAM keeps
// its subjects, which live outside the header.
TEST_P(RelinkTest, StripPrefixesRewritesSubjects) {
  std::vector<Post> posts(2);
  posts[0].subject = "Re^3: topic";
  posts[1].subject = "plain";
  auto b = make(posts);
  RelinkOptions opt;
  opt.stripPrefixes = true;
  relinkReplies(*b, format(), opt);
  EXPECT_EQ(rltest::subjectAt(*b, 1), format() == baseformat::kJam ? "Re^3: topic" : "topic");
  EXPECT_EQ(rltest::subjectAt(*b, 2), "plain");
}

// A reply whose prefix goes and whose links change is written once, with
// both: one header per changed message.
TEST_P(RelinkTest, StrippedAndLinkedReplyIsWrittenOnce) {
  std::vector<Post> posts(2);
  posts[0].subject = "topic";
  posts[0].msgId = "2:1/1 1";
  posts[1].subject = "Re: topic";
  posts[1].msgId = "2:1/1 2";
  posts[1].reply = "2:1/1 1";
  auto b = make(posts);
  const auto n = numbersOf(*b);
  RelinkOptions opt;
  opt.stripPrefixes = true;
  const RelinkResult r = relinkReplies(*b, format(), opt);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.rewritten, 2);
  EXPECT_EQ(rltest::subjectAt(*b, 2), format() == baseformat::kJam ? "Re: topic" : "topic");
  EXPECT_EQ(rltest::allLinks(*b, format()), (std::vector<Links>{rltest::chain(0, n[1]), rltest::chain(n[0], 0)}));
}

// Random bases with repeated subjects and MSGIDs, self-replies and missing
// parents: every link as the message-by-message definition gives it, with
// both options on and off.
TEST_P(RelinkTest, RandomBasesMatchTheDefinition) {
  std::mt19937 rng(1234u + static_cast<unsigned>(format()));
  for (int round = 0; round < 4; ++round) {
    RelinkOptions opt;
    opt.clearLinks = (round & 1) == 0;
    opt.stripPrefixes = (round & 2) != 0;
    Model m;
    const int count = 150 + static_cast<int>(rng() % 100);
    const char* prefixes[] = {"", "", "Re: ", "RE: ", "Re^2: ", "re^9: "};
    for (int i = 0; i < count; ++i) {
      Post p;
      p.subject = prefixes[rng() % 6] + std::string("topic ") + std::to_string(rng() % 25);
      if (rng() % 8 != 0) p.msgId = "2:5/" + std::to_string(rng() % 120) + " 1";
      const unsigned pick = rng() % 6;
      if (pick == 0) p.reply = p.msgId;                                        // itself
      else if (pick < 4) p.reply = "2:5/" + std::to_string(rng() % 140) + " 1";  // some, or none there
      p.links.replyTo = rng() % 500;
      const std::size_t entries = format() == baseformat::kSquish ? rng() % 10 : (format() == baseformat::kJam ? 2 : 1);
      for (std::size_t k = 0; k < entries; ++k) p.links.replies[k] = 1 + rng() % 500;
      m.posts.push_back(p);
    }
    const std::string name = "area" + std::to_string(round);
    auto b = make(m.posts, name);
    m.numbers = numbersOf(*b);
    m.readable.assign(m.posts.size(), true);
    ASSERT_EQ(m.numbers.size(), m.posts.size());
    const RelinkResult r = relinkReplies(*b, format(), opt);
    EXPECT_TRUE(r.ok()) << "code " << r.lastError;
    const std::vector<Links> want = naiveRelink(m, format(), opt);
    const std::vector<Links> got = rltest::allLinks(*b, format());
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "round " << round << ", position " << i + 1;
    if (!opt.stripPrefixes || format() == baseformat::kJam) continue;
    for (std::int32_t p = 1; p <= b->msgCount(); ++p)
      ASSERT_EQ(rltest::subjectAt(*b, p), std::string(stripReplyPrefix(m.posts[static_cast<std::size_t>(p - 1)].subject)));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RelinkTest, ::testing::ValuesIn(rltest::kFormats),
                         [](const auto& info) { return std::string(rltest::formatName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Formats, RelinkMsgIdTest, ::testing::Values(baseformat::kJam, baseformat::kSquish),
                         [](const auto& info) { return std::string(rltest::formatName(info.param)); });

// A message that cannot be read in the middle of an area takes part in
// nothing, and the messages after it are linked by their own positions.
// Lists without a place for it would shift every later position by one and
// write the links into the wrong messages.
TEST(RelinkUnreadable, FidoMessageInTheMiddleIsPassedOver) {
  kvtest::TempDir tmp;
  const auto spot = rltest::baseSpot(baseformat::kFido, tmp.path());
  auto b = rltest::openBase(spot);
  const char* subjects[] = {"x", "x", "Re: x", "y", "Re: y"};
  for (const char* s : subjects) {
    Post p;
    p.subject = s;
    ASSERT_TRUE(rltest::post(*b, baseformat::kFido, p));
  }
  const auto n = numbersOf(*b);
  // Another program takes message 2 away while the area is open.
  ASSERT_EQ(::unlink((spot.params.path + "/" + std::to_string(n[1]) + ".msg").c_str()), 0);
  const RelinkResult r = relinkReplies(*b, baseformat::kFido, RelinkOptions{});
  EXPECT_EQ(r.unreadable, 1);
  EXPECT_EQ(r.writeFailures, 0);
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 1), rltest::chain(0, n[2]));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 3), rltest::chain(n[0], 0));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 4), rltest::chain(0, n[4]));
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kFido, 5), rltest::chain(n[3], 0));
}

TEST(RelinkUnreadable, JamHeaderOutsideTheFileIsPassedOver) {
  kvtest::TempDir tmp;
  const auto spot = rltest::baseSpot(baseformat::kJam, tmp.path());
  auto b = rltest::openBase(spot);
  const char* ids[][2] = {{"2:1/1 1", ""}, {"2:1/2 2", "2:1/1 1"}, {"2:1/3 3", "2:1/1 1"}, {"2:1/4 4", "2:1/3 3"}};
  for (const auto& id : ids) {
    Post p;
    p.msgId = id[0];
    p.reply = id[1];
    ASSERT_TRUE(rltest::post(*b, baseformat::kJam, p));
  }
  const auto n = numbersOf(*b);
  b->close();
  // Index record 2 points past the end of the header file.
  std::string jdx = kvtest::readBytes(spot.params.path + ".jdx");
  le::put32(reinterpret_cast<std::uint8_t*>(jdx.data()) + 8 + 4, 0x7FFFFF00u);
  kvtest::writeBytes(spot.params.path + ".jdx", jdx);
  ASSERT_TRUE(b->open());
  const RelinkResult r = relinkReplies(*b, baseformat::kJam, RelinkOptions{});
  EXPECT_EQ(r.unreadable, 1);
  Links first;
  first.replies[0] = n[2];  // the unreadable reply is not its first reply
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kJam, 1), first);
  Links third;
  third.replyTo = n[0];
  third.replies[0] = n[3];
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kJam, 3), third);
  EXPECT_EQ(rltest::readLinks(*b, baseformat::kJam, 4), rltest::chain(n[2], 0));
}

// The progress callback sees both passes over every message.
TEST(RelinkProgress, ReportsEachMessageOfBothPasses) {
  kvtest::TempDir tmp;
  auto b = rltest::openBase(rltest::baseSpot(baseformat::kSquish, tmp.path()));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(rltest::post(*b, baseformat::kSquish, Post{}));
  std::vector<std::string> calls;
  relinkReplies(*b, baseformat::kSquish, RelinkOptions{}, [&](int pass, std::int32_t pos, std::int32_t count) {
    calls.push_back(std::to_string(pass) + ":" + std::to_string(pos) + "/" + std::to_string(count));
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"1:1/3", "1:2/3", "1:3/3", "2:1/3", "2:2/3", "2:3/3"}));
}

// kvmsg relink on each format: a thread with stale links is rebuilt; with
// --keep-links a link nothing replaces stays; with --strip-re the subjects
// lose their prefixes.
TEST_P(RelinkTest, KvmsgRelinkRebuildsTheBase) {
  const auto spot = rltest::baseSpot(format(), tmp.path());
  std::vector<std::uint32_t> n;
  {
    auto b = rltest::openBase(spot);
    std::vector<Post> posts(3);
    posts[0].subject = "x";
    posts[0].msgId = "2:1/1 1";
    posts[1].subject = "Re: x";
    posts[1].msgId = "2:1/1 2";
    posts[1].reply = "2:1/1 1";
    posts[2].subject = "lonely";
    posts[2].links.replyTo = 77;
    for (const Post& p : posts) ASSERT_TRUE(rltest::post(*b, format(), p));
    n = numbersOf(*b);
  }
  const std::string kvmsg = std::string(KORVANE_BIN_DIR) + "/kvmsg";
  kvtest::ProcessResult r = kvtest::runProcess({kvmsg, "relink", spot.baseName, "--keep-links", "--strip-re"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  {
    auto b = rltest::openBase(spot);
    EXPECT_EQ(rltest::readLinks(*b, format(), 1), rltest::chain(0, n[1]));
    EXPECT_EQ(rltest::readLinks(*b, format(), 2), rltest::chain(n[0], 0));
    EXPECT_EQ(rltest::readLinks(*b, format(), 3).replyTo, 77u);
    EXPECT_EQ(rltest::subjectAt(*b, 2), format() == baseformat::kJam ? "Re: x" : "x");
  }
  r = kvtest::runProcess({kvmsg, "relink", spot.baseName});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "3 messages, 1 headers rewritten\n");
  auto b = rltest::openBase(spot);
  EXPECT_EQ(rltest::readLinks(*b, format(), 3), Links{});
  EXPECT_EQ(rltest::readLinks(*b, format(), 1), rltest::chain(0, n[1]));
}

TEST(KvmsgRelink, RefusesOptionsOfOtherCommandsAndMissingBases) {
  kvtest::TempDir tmp;
  const std::string kvmsg = std::string(KORVANE_BIN_DIR) + "/kvmsg";
  EXPECT_EQ(kvtest::runProcess({kvmsg, "list", "--keep-links", "msg:" + tmp.path()}).exitCode, 2);
  EXPECT_EQ(kvtest::runProcess({kvmsg, "relink", "jam:" + tmp.file("none")}).exitCode, 1);
}
