// The Squish base through the MsgBase interface: creating, numbering,
// round trips of every field, deletion, replacement and frame reuse, the
// maximum rule, lastread, protection and raw reads.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/msgbase/squish/squish.h"
#include "editor/msgbase/squish/squish_chain.h"
#include "tests/msgbase/squish_util.h"

using namespace sqtest;
using squish::FrameHeader;

namespace {

// All three base files share one stem: .sqd for message data, .sqi for the index, and .sql for
// lastread.
class SquishTest : public kvtest::TempDirTest {
 protected:
  std::string base() const { return tmp.file("echo"); }
  std::string sqd() const { return base() + ".sqd"; }
  std::string sqi() const { return base() + ".sqi"; }
  std::string sql() const { return base() + ".sql"; }
  ::testing::AssertionResult consistent() { return sqtest::consistent(base()); }
};

}  // namespace

TEST_F(SquishTest, NewBaseIsCreatedWithItsHeader) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 0);
  EXPECT_TRUE(kvtest::fileExists(sqi()));
  EXPECT_TRUE(kvtest::fileExists(sql()));
  // A fresh data file is just its 256-byte header. The next id starts at 1 and the first frame
  // would go at offset 256. The header records a frame size of 28.
  squish::BaseHeader h = headerOf(sqd());
  EXPECT_EQ(kvtest::readBytes(sqd()).size(), 256u);
  EXPECT_EQ(h.length, 256);
  EXPECT_EQ(h.uid, 1u);
  EXPECT_EQ(h.endFrame, 256u);
  EXPECT_EQ(h.frameSize, 28);
  EXPECT_EQ(h.beginFrame | h.lastFrame | h.freeFrame | h.lastFreeFrame | h.maxMsg, 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(h.name.data()), "echo");

  ASSERT_TRUE(post(b, "first"));
  ASSERT_TRUE(post(b, "second"));
  EXPECT_EQ(ids(b), (std::vector<std::uint32_t>{1, 2}));
  // Positions are 1-based, and unknown numbers map to 0. After an out-of-range posToNumber,
  // lastError is 5. A failed selectMsg sets 6.
  EXPECT_EQ(b.numberToPos(2), 2);
  EXPECT_EQ(b.numberToPos(0), 0);
  EXPECT_EQ(b.posToNumber(0), 0u);
  EXPECT_EQ(b.posToNumber(3), 0u);
  EXPECT_EQ(b.lastError, 5);
  EXPECT_FALSE(b.selectMsg(0));
  EXPECT_EQ(b.lastError, 6);
  EXPECT_FALSE(b.selectMsg(3));
  EXPECT_EQ(b.lastError, 6);
  b.close();
  EXPECT_TRUE(consistent());
  // Reopening finds the same messages.
  ASSERT_TRUE(b.open());
  EXPECT_EQ(ids(b), (std::vector<std::uint32_t>{1, 2}));
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_STREQ(b.record.subject, "second");
  EXPECT_EQ(b.record.number, 2u);
  EXPECT_EQ(b.record.position, 2);
}

TEST_F(SquishTest, OpenRefusesMissingPathAndHalfBases) {
  MsgBaseSquish none("", 0);
  EXPECT_FALSE(none.open());
  // An empty path fails with 3. A data file without its index fails with 5.
  EXPECT_EQ(none.lastError, 3);
  kvtest::writeBytes(sqd(), std::string(256, '\0'));
  MsgBaseSquish half(base(), 0);
  EXPECT_FALSE(half.open());
  EXPECT_EQ(half.lastError, 5);
}

TEST_F(SquishTest, DosSpelledFilesAreFound) {
  {
    MsgBaseSquish b(base(), 0);
    ASSERT_TRUE(b.open());
    ASSERT_TRUE(post(b, "hello"));
  }
  // Only the upper-case names exist after the rename. open finds them and does not create new
  // lower-case files.
  ASSERT_EQ(::rename(sqd().c_str(), tmp.file("ECHO.SQD").c_str()), 0);
  ASSERT_EQ(::rename(sqi().c_str(), tmp.file("ECHO.SQI").c_str()), 0);
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 1);
  EXPECT_FALSE(kvtest::fileExists(sqd()));
}

TEST_F(SquishTest, EveryFieldSurvivesARoundTrip) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  // The arguments are sender, recipient, subject, body lines and control lines. Control lines are
  // given without \x01 and come back with it, ahead of the body. From is kept to 35 characters and
  // subject to 71.
  fill(b, std::string(40, 'F'), "Jane Doe", std::string(80, 'S'), {"Hello,", "", "second line"},
       {"MSGID: 2:250/1 12345678", "PID: test"});
  MsgRecord& r = b.record;
  r.orig.this_aka = {2, 250, 1, 5};
  // A negative zone survives the round trip.
  r.dest.this_aka = {-2, 32000, 17, 0};
  r.written = {};
  r.written.tm_year = 124;  // compose leaves the full year since 1900
  r.written.tm_mon = 11;
  r.written.tm_mday = 31;
  r.written.tm_hour = 23;
  r.written.tm_min = 59;
  r.written.tm_sec = 58;
  r.arrived = r.written;
  r.arrived.tm_year = 99;
  r.arrived.tm_mon = 0;
  r.arrived.tm_mday = 1;
  r.arrived.tm_sec = 7;  // odd seconds lose their last bit
  r.attr = attr::kPvt | attr::kCra | attr::kRcv | attr::kSnt | attr::kFil | attr::kFwd | attr::kOrp |
           attr::kKs | attr::kLoc | attr::kHld | attr::kFrq | attr::kRrq | attr::kRrc | attr::kArq |
           attr::kUrq | attr::kScn | attr::kLok;
  r.timesRead = 4;
  r.replyTo = 77;
  // After reading, the first nine replies come back and the tenth is 0.
  for (int i = 0; i < 12; ++i) r.replies[i] = 100 + std::uint32_t(i);  // only 9 are kept
  ASSERT_TRUE(b.writeMsg(0));

  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{"\x01MSGID: 2:250/1 12345678", "\x01PID: test", "Hello,", "",
                                                   "second line"}));
  EXPECT_EQ(std::string(r.from), std::string(35, 'F'));
  EXPECT_STREQ(r.to, "Jane Doe");
  EXPECT_EQ(std::string(r.subject), std::string(71, 'S'));
  EXPECT_EQ(r.orig.this_aka, (aka{2, 250, 1, 5}));
  EXPECT_EQ(r.dest.this_aka, (aka{-2, 32000, 17, 0}));
  // A written year of 124 reads back as 24, and the arrived year 99 reads back as 99.
  EXPECT_EQ(r.written.tm_year, 24);
  EXPECT_EQ(r.written.tm_mon, 11);
  EXPECT_EQ(r.written.tm_mday, 31);
  EXPECT_EQ(r.written.tm_hour, 23);
  EXPECT_EQ(r.written.tm_min, 59);
  EXPECT_EQ(r.written.tm_sec, 58);
  EXPECT_EQ(r.arrived.tm_year, 99);
  EXPECT_EQ(r.arrived.tm_sec, 6);
  EXPECT_EQ(r.arrivedValid, 1);
  EXPECT_EQ(r.attr, attr::kPvt | attr::kCra | attr::kRcv | attr::kSnt | attr::kFil | attr::kFwd | attr::kOrp |
                        attr::kKs | attr::kLoc | attr::kHld | attr::kFrq | attr::kRrq | attr::kRrc |
                        attr::kArq | attr::kUrq | attr::kScn | attr::kLok);
  EXPECT_EQ(r.timesRead, 1);
  EXPECT_EQ(r.replyTo, 77u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.replies[i], 100u + std::uint32_t(i));
  EXPECT_EQ(r.replies[9], 0u);
  EXPECT_EQ(r.number, 1u);
  // Control block "\1MSGID...\1PID: test\0" and text "Hello,\r\rsecond line\r\0".
  const int ctl = 1 + 23 + 1 + 9 + 1;
  EXPECT_EQ(r.textLength, ctl + 7 + 1 + 12 + 1);
  EXPECT_TRUE(consistent());

  // On disk: the unique id bit and field, the index entry with the hash of
  // the recipient and the read bit (the message is marked received).
  const std::string raw = kvtest::readBytes(sqd());
  // The first frame begins right after the 256-byte base header, and the message header follows
  // its 28-byte frame header.
  const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data()) + 256 + 28;
  EXPECT_TRUE(le::get32(p) & 0x20000u);
  EXPECT_EQ(le::get32(p + 214), 1u);
  EXPECT_EQ(std::memcmp(p + 218, std::string(20, '\0').data(), 20), 0);
  const std::string idx = kvtest::readBytes(sqi());
  // One message gives exactly one 12-byte index entry.
  ASSERT_EQ(idx.size(), 12u);
  EXPECT_EQ(le::get32(reinterpret_cast<const std::uint8_t*>(idx.data()) + 8), nameHash("jane doe") | 0x80000000u);
}

TEST_F(SquishTest, TextRulesOnReading) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  fill(b, "a", "b", "empty", {});
  ASSERT_TRUE(b.writeMsg(0));
  fill(b, "a", "b", "no cr", {});
  b.record.bodyLines.append("one\x0b\x0c two");  // no line end at all
  ASSERT_TRUE(b.writeMsg(0));
  fill(b, "a", "b", "controls only", {}, {"PID: x"});
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  // An empty body reads back as one empty line. Text with no CR is one line with its \x0b and \x0c
  // kept. A control-only message gives just its control line.
  EXPECT_EQ(readLines(b), (std::vector<std::string>{""}));
  ASSERT_TRUE(b.selectMsg(2));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{"one\x0b\x0c two"}));
  ASSERT_TRUE(b.selectMsg(3));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{"\x01PID: x"}));
}

TEST_F(SquishTest, TextAfterANulInTheSameChunkIsDropped) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  // Line 1 fills the first 2048-byte chunk except one byte; a NUL inside
  // the second chunk ends that chunk only.
  const std::string first(2046, 'a');
  fill(b, "a", "b", "chunks", {first, "bc"});
  ASSERT_TRUE(b.writeMsg(0));
  b.close();
  const std::uint32_t frame = frameOf(sqi(), 1);
  // The offset skips the 28-byte frame header and 238 further bytes. Line one, 2046 a's plus CR,
  // takes 2047 bytes, so "b" is the last byte of the first chunk. The NUL lands at 2048, on "c",
  // the first byte of the second chunk.
  patch(sqd(), frame + 28 + 238 + 2047 + 1, {0});  // "b\0" ... of line 2
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{first, "b"}));
}

TEST_F(SquishTest, ReadWithFlagFourFillsOnlyTheKey) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  fill(b, "a", "SysOp", "personal", {"x"});
  ASSERT_TRUE(b.writeMsg(0));
  fill(b, "a", "SysOp", "read one", {"x"});
  b.record.attr = attr::kRcv;
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  // Message 1 is read normally, so the record's subject is "personal".
  ASSERT_TRUE(b.readMsg(1));
  ASSERT_TRUE(b.selectMsg(2));
  // readMsg(4) changes only toKey. The received message gets the top bit set, while unread message
  // 1 gives the plain nameHash("SYSOP").
  ASSERT_TRUE(b.readMsg(4));
  EXPECT_STREQ(b.record.subject, "personal");  // untouched
  EXPECT_EQ(b.record.toKey, nameHash("sysop") | 0x80000000u);
  EXPECT_NE(b.record.toKey, nameHash("SYSOP"));  // read mail is never personal-new
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(4));
  EXPECT_EQ(b.record.toKey, nameHash("SYSOP"));
}

TEST_F(SquishTest, DeletingRelinksAndKeepsIds) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  for (const char* s : {"one", "two", "three"}) ASSERT_TRUE(post(b, s));
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  // Removing a message shifts the positions but keeps the ids: id 1 now maps to 0 and id 3 to
  // position 2.
  EXPECT_EQ(ids(b), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(b.numberToPos(1), 0);
  EXPECT_EQ(b.numberToPos(3), 2);
  EXPECT_TRUE(consistent());
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.removeMsg());  // the last one
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_STREQ(b.record.subject, "two");
  EXPECT_TRUE(consistent());
  ASSERT_TRUE(b.removeMsg());  // and the only one left
  EXPECT_EQ(b.msgCount(), 0);
  EXPECT_TRUE(consistent());
  EXPECT_EQ(kvtest::readBytes(sqi()).size(), 0u);
  // A new message after everything went reuses a free frame and a new id.
  ASSERT_TRUE(post(b, "four"));
  // The id counter does not go back, so the new message gets 4, not 1.
  EXPECT_EQ(ids(b), (std::vector<std::uint32_t>{4}));
  EXPECT_TRUE(consistent());
}

TEST_F(SquishTest, ReplacingKeepsTheIdAndFreesTheOldFrame) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(post(b, "one", {"short"}));
  ASSERT_TRUE(post(b, "two", {"short"}));
  ASSERT_TRUE(post(b, "three", {"short"}));
  const std::uint32_t oldFrame = frameOf(sqi(), 2);
  const std::uint32_t end = headerOf(sqd()).endFrame;

  ASSERT_TRUE(b.selectMsg(2));
  fill(b, "Sender", "Receiver", "two, longer", {std::string(500, 'x')});
  // writeMsg(1) replaces the selected message. The longer text needs a new frame, and the old
  // frame becomes the head of the free list.
  ASSERT_TRUE(b.writeMsg(1));
  EXPECT_EQ(b.record.number, 2u);
  EXPECT_EQ(ids(b), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_NE(frameOf(sqi(), 2), oldFrame);
  EXPECT_EQ(headerOf(sqd()).freeFrame, oldFrame);
  EXPECT_TRUE(consistent());
  ASSERT_TRUE(b.selectMsg(2));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{std::string(500, 'x')}));
  ASSERT_TRUE(b.selectMsg(3));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_STREQ(b.record.subject, "three");

  // A later message of equal size takes the freed frame; the file does not grow.
  const std::uint32_t endAfter = headerOf(sqd()).endFrame;
  // The replacement grew the file. The next short post fits the freed frame, so endFrame stays put
  // and the free list empties.
  EXPECT_GT(endAfter, end);
  ASSERT_TRUE(post(b, "one", {"short"}));
  EXPECT_EQ(frameOf(sqi(), 4), oldFrame);
  EXPECT_EQ(headerOf(sqd()).endFrame, endAfter);
  EXPECT_EQ(headerOf(sqd()).freeFrame, 0u);
  EXPECT_TRUE(consistent());
}

TEST_F(SquishTest, MaximumRuleRemovesAfterTheSkippedMessages) {
  struct Case {
    std::uint32_t max, skip;
    int posts;
    std::vector<std::uint32_t> left;
  };
  // As the cases show, a post onto a base already at max first removes the message at position
  // skip+1, if there is one. With max 3, skip 3: posting 4 onto 1,2,3 finds no position 4. Posting
  // 5 removes id 4, leaving 1,2,3,5.
  const Case cases[] = {
      {3, 1, 4, {1, 3, 4}},
      {3, 0, 5, {3, 4, 5}},
      {3, 3, 5, {1, 2, 3, 5}},     // skip == max: each new one replaces the last
      {3, 7, 5, {1, 2, 3, 4, 5}},  // skip above max: nothing may go
      {1, 0, 3, {3}},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    MsgBaseSquish b(dir.file("m"), 0);
    ASSERT_TRUE(b.open());
    b.close();
    // The skip count sits 12 bytes into the base header and the maximum 124 bytes in.
    patch(dir.file("m.sqd"), 12, u32(c.skip));
    patch(dir.file("m.sqd"), 124, u32(c.max));
    ASSERT_TRUE(b.open());
    for (int i = 0; i < c.posts; ++i) ASSERT_TRUE(post(b, "m" + std::to_string(i))) << b.lastError;
    EXPECT_EQ(ids(b), c.left) << "max " << c.max << " skip " << c.skip;
  }
}

TEST_F(SquishTest, LastreadByIdWithTheNearestLowerRule) {
  MsgBaseSquish b(base(), 3);
  ASSERT_TRUE(b.open());
  for (const char* s : {"one", "two", "three", "four"}) ASSERT_TRUE(post(b, s));
  EXPECT_EQ(b.getLastRead(), 0);  // nothing stored for user 3 yet
  // When nothing is stored for this user, getLastRead gives 0 and sets lastError 2.
  EXPECT_EQ(b.lastError, 2);
  ASSERT_TRUE(b.setLastRead(3));
  // Each user has a 4-byte slot, so user 3's slot sits at offset 12. The slots before it are
  // zero-filled, making the file 16 bytes.
  EXPECT_EQ(kvtest::readBytes(sql()).size(), 16u);
  EXPECT_EQ(kvtest::readBytes(sql()).substr(0, 12), std::string(12, '\0'));
  // The stored value is a message id, and getLastRead turns it into a position. After id 3 goes,
  // the nearest lower id, 2, sits at position 2.
  EXPECT_EQ(b.getLastRead(), 3);
  ASSERT_TRUE(b.selectMsg(3));
  ASSERT_TRUE(b.removeMsg());
  EXPECT_EQ(b.getLastRead(), 2);  // id 3 is gone: id 2 is nearest below
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  EXPECT_EQ(b.getLastRead(), 0);  // only id 4 is left, above the stored 3
  // An id beyond every message never gives more than the count.
  patch(sql(), 12, u32(1000));
  // Stored id 1000 is above every id, so the result is the count, 1.
  EXPECT_EQ(b.getLastRead(), 1);
  ASSERT_TRUE(b.setLastRead(0));
  EXPECT_EQ(b.getLastRead(), 0);
}

TEST_F(SquishTest, ProtectionSwapsLocalForLocked) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  fill(b, "a", "b", "local one", {"x"});
  b.record.attr = attr::kLoc;
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(post(b, "other"));
  ASSERT_TRUE(b.selectMsg(1));
  // Protection swaps kLoc for kLok on message 1. protectedIndex is 0-based, so position 1 shows as
  // 0.
  ASSERT_TRUE(b.protectMsg());
  ASSERT_TRUE(b.protectMsg());  // twice must not forget the original flags
  EXPECT_EQ(b.protectedIndex, 0);
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_EQ(b.record.attr & (attr::kLoc | attr::kLok), attr::kLok);
  ASSERT_TRUE(b.selectMsg(1));  // selecting it again ends the protection
  EXPECT_EQ(b.protectedIndex, -1);
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_EQ(b.record.attr & (attr::kLoc | attr::kLok), attr::kLoc);
  EXPECT_TRUE(b.unprotectMsg());  // nothing protected: nothing to do

  // Protected, then the message before it is deleted: the right one is restored.
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.protectMsg());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  // protectedIndex still points at message 2 after message 1 is deleted; it has shifted down to 0.
  EXPECT_EQ(b.protectedIndex, 0);
  ASSERT_TRUE(b.unprotectMsg());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_STREQ(b.record.subject, "other");
  EXPECT_EQ(b.record.attr & (attr::kLoc | attr::kLok), 0u);
}

TEST_F(SquishTest, RewriteHeaderKeepsTextAndUpdatesTheIndex) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  fill(b, "a", "Old Name", "subject", {"body"}, {"PID: x"});
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(1));
  setField(b.record.to, "New Name");
  b.record.attr |= attr::kRcv;
  // Only the header is rewritten. After reopening, the control and body lines are unchanged and
  // the index hash follows the new recipient.
  ASSERT_TRUE(b.rewriteHeader());
  b.close();
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_EQ(readLines(b), (std::vector<std::string>{"\x01PID: x", "body"}));
  EXPECT_STREQ(b.record.to, "New Name");
  EXPECT_EQ(b.record.number, 1u);
  ASSERT_TRUE(b.readMsg(4));
  EXPECT_EQ(b.record.toKey, nameHash("new name") | 0x80000000u);
  EXPECT_TRUE(consistent());
}

TEST_F(SquishTest, ReadRawGivesTheStoredParts) {
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  fill(b, "a", "b", "raw", {"l1", "l2"}, {"PID: x"});
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  // readRaw(1) fills only the header; readRaw(0) also gives the stored control and text blocks
  // with their CRs and NULs.
  EXPECT_EQ(b.readRaw(1), 1);
  EXPECT_STREQ(b.record.subject, "raw");
  EXPECT_TRUE(b.record.rawText.empty());
  EXPECT_EQ(b.readRaw(0), 1);
  EXPECT_EQ(b.record.rawControl, std::string("\x01PID: x\0", 8));
  EXPECT_EQ(b.record.rawText, std::string("l1\rl2\r\0", 7));
  EXPECT_TRUE(b.releaseMsg());
  // A second release has nothing left to release.
  EXPECT_FALSE(b.releaseMsg());
  EXPECT_EQ(b.reserved(), 0);
  EXPECT_FALSE(b.lockBase(true));
}

TEST_F(SquishTest, ChangesFollowTheMessageWhenAnotherProgramMovesIt) {
  MsgBaseSquish mine(base(), 0);
  ASSERT_TRUE(mine.open());
  for (const char* s : {"one", "two", "three", "four"}) ASSERT_TRUE(post(mine, s));
  // The selection is position 3, holding "three" with id 3.
  ASSERT_TRUE(mine.selectMsg(3));  // "three", id 3

  MsgBaseSquish tosser(base(), 0);
  ASSERT_TRUE(tosser.open());
  ASSERT_TRUE(tosser.selectMsg(1));
  ASSERT_TRUE(tosser.removeMsg());
  tosser.close();

  // Our position 3 is now "four"; the deletion must still take "three".
  ASSERT_TRUE(mine.removeMsg());
  EXPECT_EQ(ids(mine), (std::vector<std::uint32_t>{2, 4}));
  EXPECT_TRUE(consistent());

  // The other program marks "four" read (its index entry changes, the base
  // header does not) and adds a message; our next changes keep both.
  ASSERT_TRUE(tosser.open());
  ASSERT_TRUE(tosser.selectMsg(2));
  ASSERT_TRUE(tosser.readMsg(1));
  tosser.record.attr |= attr::kRcv;
  ASSERT_TRUE(tosser.rewriteHeader());
  ASSERT_TRUE(post(tosser, "five"));
  tosser.close();
  ASSERT_TRUE(post(mine, "six"));
  EXPECT_EQ(ids(mine), (std::vector<std::uint32_t>{2, 4, 5, 6}));
  ASSERT_TRUE(mine.selectMsg(1));
  ASSERT_TRUE(mine.removeMsg());
  ASSERT_TRUE(mine.selectMsg(1));
  ASSERT_TRUE(mine.readMsg(4));
  // After removing id 2, position 1 holds "four". Its key keeps the top bit that the other
  // program's read mark set, so this instance's later writes did not overwrite that index entry.
  EXPECT_EQ(mine.record.toKey, nameHash("receiver") | 0x80000000u);
  EXPECT_TRUE(consistent());
}
