// Sharing a JAM base with other programs: writers in other objects and
// processes append under the header lock and nobody loses a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "editor/msgbase/jam/jam.h"
#include "tests/msgbase/jam_support.h"

namespace {

using jamtest::get32;
using jamtest::post;

// Each test works on its own base named "shared" in a fresh temporary directory.
class JamShare : public kvtest::TempDirTest {
 protected:
  std::string base() const { return tmp.file("shared"); }
};

// Both objects open before either posts, so b's table is stale when it appends and must be
// refreshed under the lock.
TEST_F(JamShare, TwoOpenObjectsBothAppend) {
  MsgBaseJam a(base(), 1), b(base(), 2);
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(b.open());
  EXPECT_EQ(post(a, "from a"), 1u);
  EXPECT_EQ(post(b, "from b"), 2u);  // b takes the next slot, not a's
  EXPECT_EQ(b.msgCount(), 2);        // and takes a's message into its table
  EXPECT_EQ(b.getLastRead(), 2);
  EXPECT_EQ(post(a, "from a again"), 3u);
  EXPECT_EQ(a.msgCount(), 3);
  ASSERT_TRUE(a.selectMsg(2));
  ASSERT_TRUE(a.readMsg(2));
  EXPECT_STREQ(a.record.subject, "from b");
  // The counters other programs raised are kept: the base header is read
  // again under the lock before it changes.
  const std::string jhr = kvtest::readBytes(tmp.file("shared.jhr"));
  // Offset 8 of the base header is the modification counter and offset 12 the active-message
  // count; three posts by two objects must leave both at 3, not at one object's own tally.
  EXPECT_EQ(get32(jhr, 8), 3u);
  EXPECT_EQ(get32(jhr, 12), 3u);
}

TEST_F(JamShare, HeldLockFailsWithCodeEightAndChangesNothing) {
  MsgBaseJam holder(base(), 1), writer(base(), 2);
  ASSERT_TRUE(holder.open());
  ASSERT_TRUE(writer.open());
  ASSERT_EQ(post(writer, "before"), 1u);
  ASSERT_TRUE(holder.lockBase(true));
  // The lock does not nest: a second take by the same holder fails, just as a second release does
  // below.
  EXPECT_FALSE(holder.lockBase(true));  // already held
  EXPECT_EQ(post(writer, "blocked"), 0u);
  EXPECT_EQ(writer.error(), 8);
  ASSERT_TRUE(writer.selectMsg(1));
  EXPECT_FALSE(writer.removeMsg());
  EXPECT_EQ(writer.error(), 8);
  EXPECT_FALSE(writer.setLastRead(1));
  EXPECT_EQ(writer.error(), 8);
  // Eight bytes is exactly one index record, the "before" message, so the blocked post left
  // nothing behind in the index.
  EXPECT_EQ(kvtest::readBytes(tmp.file("shared.jdx")).size(), 8u);
  ASSERT_TRUE(holder.lockBase(false));
  EXPECT_FALSE(holder.lockBase(false));
  EXPECT_EQ(post(writer, "after"), 2u);
}

TEST_F(JamShare, RenumberedBaseIsNotChangedThroughOldNumbers) {
  MsgBaseJam b(base(), 1);
  ASSERT_TRUE(b.open());
  for (const char* s : {"one", "two", "three"}) ASSERT_NE(post(b, s), 0u);
  ASSERT_TRUE(b.selectMsg(2));
  // A maintenance program renumbers the base to start at 101.
  std::string jhr = kvtest::readBytes(tmp.file("shared.jhr"));
  // Offset 20 is the base message number, so position 2 becomes number 102 and the next post is
  // 101 + 3 = 104.
  jamtest::put32(jhr, 20, 101);
  kvtest::writeBytes(tmp.file("shared.jhr"), jhr);
  // The selection was made under the old numbers, so the remove is refused with code 5 instead of
  // hitting whatever message now carries number 2.
  EXPECT_FALSE(b.removeMsg());
  EXPECT_EQ(b.error(), 5);
  EXPECT_EQ(b.posToNumber(2), 102u);  // the table follows the new numbers
  EXPECT_EQ(post(b, "four"), 104u);
  EXPECT_EQ(b.msgCount(), 4);
  MsgBaseJam check(base(), 1);
  ASSERT_TRUE(check.open());
  ASSERT_TRUE(check.selectMsg(2));
  ASSERT_TRUE(check.readMsg(1));
  EXPECT_STREQ(check.record.subject, "two");
}

TEST_F(JamShare, ConcurrentProcessesLoseNothing) {
  constexpr int kEach = 40;
  {
    // The base is created and closed before the fork, so both processes open existing files.
    MsgBaseJam create(base(), 1);
    ASSERT_TRUE(create.open());
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MsgBaseJam b(base(), 2);
    int bad = !b.open();
    for (int i = 0; i < kEach && !bad; ++i) bad = post(b, "child " + std::to_string(i)) == 0;
    // _exit skips atexit handlers and static destructors in the child; the exit status is 1 if
    // opening or any post failed.
    _exit(bad);
  }
  MsgBaseJam b(base(), 1);
  ASSERT_TRUE(b.open());
  for (int i = 0; i < kEach; ++i) ASSERT_NE(post(b, "parent " + std::to_string(i)), 0u) << b.error();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  MsgBaseJam check(base(), 1);
  ASSERT_TRUE(check.open());
  ASSERT_EQ(check.msgCount(), 2 * kEach);
  std::set<std::string> subjects;
  // Numbers must run 1..80 by position, and each body must match its own subject, so no text was
  // written under another message's header.
  for (int pos = 1; pos <= check.msgCount(); ++pos) {
    ASSERT_TRUE(check.selectMsg(pos));
    ASSERT_TRUE(check.readMsg(2)) << pos;
    EXPECT_EQ(check.record.number, static_cast<std::uint32_t>(pos));
    EXPECT_EQ(kvtest::texts(check.record.bodyLines.head()),
              std::vector<std::string>{"Text of " + std::string(check.record.subject) + "\n"});
    subjects.insert(check.record.subject);
  }
  EXPECT_EQ(subjects.size(), 2u * kEach);
  const std::string jhr = kvtest::readBytes(tmp.file("shared.jhr"));
  // The shared active-message count must include every post from both processes: 2 × 40 = 80.
  EXPECT_EQ(get32(jhr, 12), 2u * kEach);
}

}  // namespace
