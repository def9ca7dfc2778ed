// The *.MSG base: directory scan, numbering, reading and writing every header
// field, lastread, protection, renumbering and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/fido/fido.h"
#include "editor/msgbase/msgbase.h"
#include "testutil.h"

using kvtest::fileExists;
using kvtest::readBytes;
using kvtest::texts;
using kvtest::writeBytes;

namespace {

// A stored message built by hand, independent of the kit's encoder.
std::string rawMsg(const std::string& from, const std::string& to, const std::string& subj,
                   std::uint16_t attrWord, const std::string& text,
                   const std::string& date = "01 Feb 99  12:34:56") {
  // The header is 190 bytes. from, to and subject start at offsets 0, 36 and 72, and the date text
  // at 144. The numeric fields after it are little-endian 16-bit words. The text follows, ended by
  // one zero byte.
  std::string h(190, '\0');
  auto put = [&](std::size_t off, const std::string& s) { std::memcpy(&h[off], s.data(), s.size()); };
  put(0, from);
  put(36, to);
  put(72, subj);
  put(144, date);
  auto* p = reinterpret_cast<std::uint8_t*>(h.data());
  le::put16(p + 164, 3);      // times read
  le::put16(p + 166, 2);      // dest node
  le::put16(p + 168, 1);      // orig node
  le::put16(p + 170, 7);      // cost
  le::put16(p + 172, 240);    // orig net
  le::put16(p + 174, 250);    // dest net
  // These are DOS-packed date and time words. The date holds years since 1980 in bits 9–15 (19
  // gives 1999), the month in bits 5–8 and the day in bits 0–4. The time holds hours in bits
  // 11–15, minutes in 5–10 and seconds halved in 0–4 (5 gives 10 s).
  le::put16(p + 180, (19 << 9) | (3 << 5) | 14);  // 1999-03-14
  le::put16(p + 182, (8 << 11) | (30 << 5) | 5);  // 08:30:10
  le::put16(p + 184, 11);     // reply to
  le::put16(p + 186, attrWord);
  le::put16(p + 188, 12);     // next reply
  return h + text + std::string(1, '\0');
}

// Each test gets its own temporary directory as the area. putPlain writes a minimal "n.msg".
// numbers lists the message number at every position from 1 to msgCount.
class FidoTest : public kvtest::TempDirTest {
 protected:
  std::string dir() const { return tmp.path(); }
  void putMsg(const std::string& name, const std::string& bytes) { writeBytes(tmp.file(name), bytes); }
  void putPlain(std::uint32_t n) { putMsg(std::to_string(n) + ".msg", rawMsg("a", "b", "s", 0, "t\r")); }
  std::vector<std::uint32_t> numbers(MsgBase& b) {
    std::vector<std::uint32_t> v;
    for (std::int32_t p = 1; p <= b.msgCount(); ++p) v.push_back(b.posToNumber(p));
    return v;
  }
};

}  // namespace

// The scan sorts by number, not by the order of writing. "7.msg" is 189 bytes, one short of a
// header, so it is left out, and numberToPos(7) is 0. Positions run from 1 to msgCount: 0 and
// msgCount + 1 fail selectMsg with kRange.
TEST_F(FidoTest, ScanOrdersByNumberAndSkipsShortFiles) {
  putPlain(5);
  putPlain(2);
  putPlain(10);
  putMsg("3.MSG", rawMsg("a", "b", "s", 0, ""));      // DOS spelling is listed
  putMsg("7.msg", std::string(189, 'x'));              // too short for a header
  putMsg("notes.txt", rawMsg("a", "b", "s", 0, ""));   // not a message file
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(numbers(b), (std::vector<std::uint32_t>{2, 3, 5, 10}));
  EXPECT_EQ(b.numberToPos(5), 3);
  EXPECT_EQ(b.numberToPos(7), 0);
  EXPECT_EQ(b.numberToPos(0), 0);
  EXPECT_EQ(b.posToNumber(0), 0u);
  EXPECT_EQ(b.posToNumber(5), 0u);
  EXPECT_FALSE(b.selectMsg(0));
  EXPECT_EQ(b.lastError, msgerr::kRange);
  EXPECT_FALSE(b.selectMsg(5));
  EXPECT_EQ(b.lastError, msgerr::kRange);
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(readflag::kHeader));
  EXPECT_EQ(b.record.number, 3u);
}

// A name with no digits gets number 0 and sorts first. Yet numberToPos(0) answers 0, the same as
// for a number not found, so this message is reached only by position.
TEST_F(FidoTest, NameWithoutDigitsIsNumberZeroAtFirstPosition) {
  putPlain(4);
  putMsg("readme.msg", rawMsg("a", "b", "zero", 0, "t\r"));
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(numbers(b), (std::vector<std::uint32_t>{0, 4}));
  EXPECT_EQ(b.numberToPos(0), 0);
  ASSERT_TRUE(b.selectMsg(1));  // still readable by its real file name
  ASSERT_TRUE(b.readMsg(readflag::kHeader));
  EXPECT_STREQ(b.record.subject, "zero");
}

// The attribute word sets private (0x0001), local (0x0100) and 0x8000. kUns is added on reading
// because the message is local and not sent.
TEST_F(FidoTest, ReadsEveryHeaderFieldAndTheText) {
  putMsg("2.msg", rawMsg("Sysop One", "All", "Hello there", 0x0001 | 0x0100 | 0x8000,
                         "\x01INTL 2:250/2 2:240/1\rline one\r\nline two\x8D\r"));
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(readflag::kText | readflag::kChain));
  const MsgRecord& r = b.record;
  EXPECT_STREQ(r.from, "Sysop One");
  EXPECT_STREQ(r.to, "All");
  EXPECT_STREQ(r.subject, "Hello there");
  EXPECT_EQ(r.written.tm_mday, 1);
  EXPECT_EQ(r.written.tm_mon, 1);
  EXPECT_EQ(r.written.tm_year, 99);
  EXPECT_EQ(r.written.tm_hour, 12);
  EXPECT_EQ(r.written.tm_min, 34);
  EXPECT_EQ(r.written.tm_sec, 56);
  EXPECT_EQ(r.arrived.tm_year, 99);
  EXPECT_EQ(r.arrived.tm_mon, 2);
  EXPECT_EQ(r.arrived.tm_mday, 14);
  EXPECT_EQ(r.arrived.tm_hour, 8);
  EXPECT_EQ(r.arrived.tm_sec, 10);
  EXPECT_EQ(r.arrivedValid, 0);
  EXPECT_EQ(r.timesRead, 3);
  EXPECT_EQ(r.cost, 7);
  EXPECT_EQ(r.orig.this_aka.net, 240);
  EXPECT_EQ(r.orig.this_aka.node, 1);
  EXPECT_EQ(r.dest.this_aka.net, 250);
  EXPECT_EQ(r.dest.this_aka.node, 2);
  EXPECT_EQ(r.replyTo, 11u);
  EXPECT_EQ(r.replies[0], 12u);
  EXPECT_EQ(r.attr, attr::kPvt | attr::kLoc | attr::kUrq | attr::kUns);
  EXPECT_EQ(r.number, 2u);
  EXPECT_EQ(r.position, 1);
  // Both "\r" and "\r\n" end a line, and the 0x8D byte is dropped. textLength counts 22 bytes for
  // the INTL line, 10 for "line one\r\n" and 10 for "line two\x8D\r", plus the final zero: 43.
  EXPECT_EQ(texts(r.bodyLines.head()),
            (std::vector<std::string>{"\x01INTL 2:250/2 2:240/1\n", "line one\n", "line two\n"}));
  EXPECT_EQ(r.textLength, 43);  // every byte after the header, the final 0 included

  // A header-only read empties the body lines left by the previous read.
  ASSERT_TRUE(b.readMsg(readflag::kHeader));
  EXPECT_TRUE(b.record.bodyLines.empty());
}

// A key read sets toKey from the lower-case recipient name and leaves every other field alone. A
// message with the received bit (0x0004) gets all ones instead of the hash.
TEST_F(FidoTest, KeyReadFillsOnlyToKey) {
  putMsg("2.msg", rawMsg("a", "Sysop", "s", 0, "t\r"));
  putMsg("3.msg", rawMsg("a", "Sysop", "s", 0x0004, "t\r"));  // received
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  setField(b.record.subject, "untouched");
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(readflag::kKey));
  EXPECT_EQ(b.record.toKey, nameHash("sysop"));
  EXPECT_STREQ(b.record.subject, "untouched");
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(readflag::kKey));
  EXPECT_EQ(b.record.toKey, 0xFFFFFFFFu);
}

TEST_F(FidoTest, WriteThenReadRoundTripsEveryFieldAndAttribute) {
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 0);
  MsgRecord& r = b.record;
  setField(r.from, "Joe Sender");
  setField(r.to, "Ann Recipient");
  setField(r.subject, "Re: round trip");
  r.orig.this_aka = {2, 240, 1, 0};
  r.dest.this_aka = {2, 250, 2, 0};
  r.written = {};
  // The year is written as its last two digits, so 124 is stored as "24" and reads back as tm_year
  // 24.
  r.written.tm_year = 124;  // compose leaves the full year here
  r.written.tm_mon = 6;
  r.written.tm_mday = 4;
  r.written.tm_hour = 9;
  r.written.tm_min = 8;
  r.written.tm_sec = 7;
  r.arrived = r.written;
  r.timesRead = 2;
  r.cost = 300;
  r.replyTo = 77;
  r.replies[0] = 78;
  const std::uint32_t storable[] = {attr::kPvt, attr::kCra, attr::kRcv, attr::kSnt,
                                    attr::kFil, attr::kFwd, attr::kOrp, attr::kKs,
                                    attr::kLoc, attr::kHld, attr::kDir, attr::kFrq,
                                    attr::kRrq, attr::kRrc, attr::kArq, attr::kUrq};
  for (std::uint32_t a : storable) r.attr |= a;
  r.attr |= attr::kImm | attr::kDel;  // not storable here: dropped
  r.controlLines.append("\x01MSGID: 2:240/1 12345678\n");
  r.extraLines.append("AREA:ignored here\n");
  r.bodyLines.append("Hello\n");
  r.bodyLines.append("");
  r.bodyLines.append("World\n");
  ASSERT_TRUE(b.writeMsg(0));
  EXPECT_EQ(b.msgCount(), 1);
  EXPECT_EQ(b.posToNumber(1), 2u);  // the first message of an empty area is 2
  EXPECT_EQ(b.record.number, 2u);

  const std::string raw = readBytes(tmp.file("2.msg"));
  // The date text has two spaces between date and time and ends in a zero byte within its 20
  // bytes.
  EXPECT_EQ(raw.substr(144, 20), std::string("04 Jul 24  09:08:07") + '\0');
  // Control lines, extra lines and body lines are joined into one text, each line ended by "\r".
  // The empty body line adds nothing.
  EXPECT_EQ(raw.substr(190), "\x01MSGID: 2:240/1 12345678\rAREA:ignored here\rHello\rWorld\r" +
                                 std::string(1, '\0'));

  MsgBaseFido c(dir(), "lastread", 0);
  ASSERT_TRUE(c.open());
  ASSERT_TRUE(c.selectMsg(1));
  ASSERT_TRUE(c.readMsg(readflag::kText));
  const MsgRecord& g = c.record;
  EXPECT_STREQ(g.from, "Joe Sender");
  EXPECT_STREQ(g.to, "Ann Recipient");
  EXPECT_STREQ(g.subject, "Re: round trip");
  EXPECT_EQ(g.orig.this_aka.net, 240);
  EXPECT_EQ(g.orig.this_aka.node, 1);
  EXPECT_EQ(g.dest.this_aka.net, 250);
  EXPECT_EQ(g.dest.this_aka.node, 2);
  EXPECT_EQ(g.written.tm_year, 24);
  EXPECT_EQ(g.written.tm_mon, 6);
  EXPECT_EQ(g.written.tm_mday, 4);
  EXPECT_EQ(g.written.tm_sec, 7);
  EXPECT_EQ(g.arrived.tm_year, 24);
  EXPECT_EQ(g.arrived.tm_mday, 4);
  EXPECT_EQ(g.arrived.tm_hour, 9);
  EXPECT_EQ(g.arrived.tm_sec, 0);  // arrival seconds are written as 0
  EXPECT_EQ(g.timesRead, 2);
  EXPECT_EQ(g.cost, 300);
  EXPECT_EQ(g.replyTo, 77u);
  EXPECT_EQ(g.replies[0], 78u);
  std::uint32_t want = 0;
  for (std::uint32_t a : storable) want |= a;
  EXPECT_EQ(g.attr, want);  // local but sent and received: not UNS
  EXPECT_EQ(texts(g.bodyLines.head()),
            (std::vector<std::string>{"\x01MSGID: 2:240/1 12345678\n", "AREA:ignored here\n",
                                      "Hello\n", "World\n"}));
}

// The new number is one above the highest number on disk at write time, not at scan time. Files
// made by others after the scan are therefore skipped: "7.MSG" holds only one byte but still takes
// its number. Only the new message is added to the table, so the count is 2 and current points at
// it.
TEST_F(FidoTest, NewNumberFollowsTheHighestAndSkipsExistingFiles) {
  putPlain(5);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  // Another program created 6 and 7 after our scan.
  putPlain(6);
  writeBytes(tmp.file("7.MSG"), "x");
  b.record.bodyLines.append("new\n");
  ASSERT_TRUE(b.writeMsg(0));
  EXPECT_EQ(b.record.number, 8u);
  EXPECT_EQ(b.msgCount(), 2);
  EXPECT_EQ(b.posToNumber(2), 8u);
  EXPECT_EQ(b.current, 2);
  EXPECT_TRUE(fileExists(tmp.file("8.msg")));
}

// Each forked writer reopens after every write, so each write scans again. Exactly 100 messages
// with 100 different subjects shows that no two writers took the same number.
TEST_F(FidoTest, ConcurrentWritersNeverShareANumber) {
  constexpr int kWriters = 4, kEach = 25;
  std::vector<pid_t> kids;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      MsgBaseFido b(dir(), "lastread", 0);
      int ok = b.open();
      for (int i = 0; i < kEach && ok; ++i) {
        b.record.clear();
        setField(b.record.subject, "writer " + std::to_string(w) + " msg " + std::to_string(i));
        b.record.bodyLines.append("body\n");
        ok = b.writeMsg(0);
        b.close();  // rescan, as a fresh editor would
        ok = ok && b.open();
      }
      ::_exit(ok ? 0 : 1);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    ::waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_EQ(b.msgCount(), kWriters * kEach);  // nobody overwrote anybody
  std::vector<std::string> subjects;
  for (std::int32_t p = 1; p <= b.msgCount(); ++p) {
    ASSERT_TRUE(b.selectMsg(p));
    ASSERT_TRUE(b.readMsg(readflag::kHeader));
    subjects.push_back(b.record.subject);
  }
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(std::unique(subjects.begin(), subjects.end()), subjects.end());
}

// writeMsg(1) rewrites the selected message in its own file, 4.msg. The new, shorter text leaves
// nothing of the old text: the file ends right after "new\r" and its zero byte.
TEST_F(FidoTest, OverwriteReplacesTextAndKeepsNumber) {
  putMsg("4.msg", rawMsg("a", "b", "old", 0x0100, "old text that is longer\r"));
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(readflag::kText | readflag::kChain));
  setField(b.record.subject, "new");
  b.record.bodyLines.reset();
  b.record.bodyLines.append("new\n");
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.writeMsg(1));
  EXPECT_EQ(b.msgCount(), 1);
  const std::string raw = readBytes(tmp.file("4.msg"));
  EXPECT_EQ(raw.substr(72, 3), "new");
  EXPECT_EQ(raw.substr(190), std::string("new\r") + '\0');
  ASSERT_TRUE(b.readMsg(readflag::kHeader));  // the file stays open as current
  EXPECT_STREQ(b.record.subject, "new");
}

// The lastread file holds one little-endian 16-bit number per user. User 3 is at offset 6, and a
// file too short for that user reads as 0.
TEST_F(FidoTest, LastreadPositionsAndStorage) {
  putPlain(2);
  putPlain(5);
  putPlain(10);
  MsgBaseFido b(dir(), "lastread", 3);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.getLastRead(), 0);  // no lastread file yet
  EXPECT_EQ(b.lastError, msgerr::kRead);
  struct Case {
    std::uint16_t stored;
    std::int32_t pos;
  };
  // A stored number maps to the position of the first message numbered at or above it, or to
  // msgCount + 1 if there is none. For example, 7 finds 10 at position 3, and 11 gives 4. Stored 0
  // gives position 0.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 2}, {7, 3}, {10, 3}, {11, 4}, {40000, 4}};
  for (const auto& c : cases) {
    std::string lr(8, '\0');
    le::put16(reinterpret_cast<std::uint8_t*>(&lr[6]), c.stored);
    writeBytes(tmp.file("lastread"), lr);
    EXPECT_EQ(b.getLastRead(), c.pos) << c.stored;
  }
  writeBytes(tmp.file("lastread"), std::string(3, '\0'));  // short: counts as 0
  EXPECT_EQ(b.getLastRead(), 0);

  // setLastRead stores the number at position 2 (5), not the position itself, and pads the file
  // with zeros up to the user's word.
  ASSERT_TRUE(b.setLastRead(2));
  const std::string lr = readBytes(tmp.file("lastread"));
  ASSERT_EQ(lr.size(), 8u);  // extended with zeros to cover user 3
  EXPECT_EQ(le::get16(reinterpret_cast<const std::uint8_t*>(&lr[6])), 5);
  EXPECT_EQ(b.getLastRead(), 2);
}

// Number 70000 does not fit a 16-bit word, so the lastread word becomes 0xFFFF. A reply link above
// 65535 is written as 0, while 65535 itself still fits. File names are not limited, so the next
// message is 70001.msg.
TEST_F(FidoTest, NumbersBeyondSixteenBitsSaturateInLinksAndLastread) {
  putPlain(70000);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.setLastRead(1));
  EXPECT_EQ(readBytes(tmp.file("lastread")), "\xff\xff");
  b.record.replyTo = 70000;
  b.record.replies[0] = 65535;
  ASSERT_TRUE(b.writeMsg(0));
  EXPECT_EQ(b.record.number, 70001u);
  const std::string raw = readBytes(tmp.file("70001.msg"));
  EXPECT_EQ(raw.substr(184, 2), std::string(2, '\0'));  // no wrong link to 4464
  EXPECT_EQ(raw.substr(188, 2), "\xff\xff");
}

// A file without write permission reads with kLok set. A header rewrite, overwrite or removal is
// refused with the file unchanged. Byte 186 is the low byte of the attribute word.
TEST_F(FidoTest, ReadOnlyFileReadsLockedAndRefusesHeaderRewrite) {
  putMsg("2.msg", rawMsg("a", "b", "s", 0, "t\r"));
  ::chmod(tmp.file("2.msg").c_str(), 0444);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(readflag::kHeader));
  EXPECT_TRUE(b.record.attr & attr::kLok);
  b.record.attr |= attr::kRcv;
  EXPECT_FALSE(b.rewriteHeader());  // fails even for root: the mode decides
  EXPECT_EQ(b.lastError, msgerr::kWrite);
  EXPECT_EQ(readBytes(tmp.file("2.msg")).substr(186, 2), std::string(2, '\0'));
  EXPECT_FALSE(b.writeMsg(1));
  EXPECT_FALSE(b.removeMsg());
  EXPECT_TRUE(fileExists(tmp.file("2.msg")));
}

// protectMsg removes every write bit and clears the local bit: byte 187 holds the high byte, where
// 0x01 is local. protectedIndex records the zero-based index 0 for position 1.
TEST_F(FidoTest, ProtectClearsLocalAndLocksUnprotectRestores) {
  putMsg("2.msg", rawMsg("a", "b", "s", 0x0100 | 0x0001, "t\r"));
  ::chmod(tmp.file("2.msg").c_str(), 0640);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.protectMsg());
  struct stat st;
  ASSERT_EQ(::stat(tmp.file("2.msg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_EQ(readBytes(tmp.file("2.msg"))[187], 0x00);  // local bit cleared
  EXPECT_EQ(b.protectedIndex, 0);

  // Selecting restores the earlier mode 0640 and the local bit, and keeps the private bit in byte
  // 186.
  ASSERT_TRUE(b.selectMsg(1));  // selecting the protected message unprotects it
  EXPECT_EQ(b.protectedIndex, -1);
  ASSERT_EQ(::stat(tmp.file("2.msg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string raw = readBytes(tmp.file("2.msg"));
  EXPECT_EQ(static_cast<unsigned char>(raw[187]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(raw[186]), 0x01);
  EXPECT_TRUE(b.unprotectMsg());  // nothing protected: nothing to do
}

// protectMsg reports success on a file that is already read-only, but it records nothing and
// leaves the local bit set.
TEST_F(FidoTest, ProtectingAReadOnlyMessageProtectsNothing) {
  putMsg("2.msg", rawMsg("a", "b", "s", 0x0100, "t\r"));
  ::chmod(tmp.file("2.msg").c_str(), 0444);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_TRUE(b.protectMsg());
  EXPECT_EQ(b.protectedIndex, -1);
  EXPECT_EQ(static_cast<unsigned char>(readBytes(tmp.file("2.msg"))[187]), 0x01);
}

TEST_F(FidoTest, RemoveDeletesFileAndEntry) {
  putPlain(2);
  putPlain(5);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  EXPECT_FALSE(fileExists(tmp.file("2.msg")));
  EXPECT_EQ(numbers(b), (std::vector<std::uint32_t>{5}));
}

// renumber gives numbers 1..n in the old order; 10.msg is renamed and disappears.
TEST_F(FidoTest, RenumberNeverReplacesAFile) {
  putPlain(2);
  putPlain(5);
  putPlain(10);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_TRUE(b.renumber());
  EXPECT_EQ(numbers(b), (std::vector<std::uint32_t>{1, 2, 3}));
  for (const char* n : {"1.msg", "2.msg", "3.msg"}) EXPECT_TRUE(fileExists(tmp.file(n))) << n;
  EXPECT_FALSE(fileExists(tmp.file("10.msg")));

  // Two files of number 4 ("4.msg", "04.msg"): renumbering must not let one
  // replace the other.
  kvtest::TempDir other;
  writeBytes(other.file("4.msg"), rawMsg("a", "b", "first", 0, ""));
  writeBytes(other.file("04.msg"), rawMsg("a", "b", "second", 0, ""));
  writeBytes(other.file("0.msg"), rawMsg("a", "b", "zero", 0, ""));
  MsgBaseFido c(other.path(), "lastread", 0);
  ASSERT_TRUE(c.open());
  c.renumber();
  MsgBaseFido d(other.path(), "lastread", 0);
  ASSERT_TRUE(d.open());
  EXPECT_EQ(d.msgCount(), 3);  // all three messages survive
}

// An empty area path or lastread name fails with kMemory, and a path that names a plain file fails
// with kBase.
TEST_F(FidoTest, DamagedAndMissingFilesGiveErrorCodes) {
  MsgBaseFido none("", "lastread", 0);
  EXPECT_FALSE(none.open());
  EXPECT_EQ(none.lastError, msgerr::kMemory);
  MsgBaseFido nolr(dir(), "", 0);
  EXPECT_FALSE(nolr.open());
  EXPECT_EQ(nolr.lastError, msgerr::kMemory);

  writeBytes(tmp.file("plainfile"), "x");
  MsgBaseFido notdir(tmp.file("plainfile"), "lastread", 0);
  EXPECT_FALSE(notdir.open());
  EXPECT_EQ(notdir.lastError, msgerr::kBase);

  // A missing area directory is created level by level. A backslash counts as a separator, so
  // "new/sub\\dir" becomes new/sub/dir.
  MsgBaseFido created(tmp.file("new/sub\\dir"), "lastread", 0);  // levels created
  EXPECT_TRUE(created.open());
  EXPECT_TRUE(kvtest::fileExists(tmp.file("new/sub/dir")));

  putPlain(2);
  putPlain(3);
  putMsg("4.msg", rawMsg("a", "b", "s", 0, "text\r"));
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  // Deleted by another program between the scan and the select.
  ::unlink(tmp.file("2.msg").c_str());
  EXPECT_FALSE(b.selectMsg(1));
  EXPECT_EQ(b.lastError, msgerr::kRead);
  // Cut short after the scan: the header no longer reads.
  ::truncate(tmp.file("3.msg").c_str(), 100);
  ASSERT_TRUE(b.selectMsg(2));
  EXPECT_FALSE(b.readMsg(readflag::kText));
  EXPECT_EQ(b.lastError, msgerr::kRead);
  // Garbage in the header and text still reads without harm.
  std::string junk(190 + 5000, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  putMsg("4.msg", junk);
  ASSERT_TRUE(b.selectMsg(3));
  EXPECT_TRUE(b.readMsg(readflag::kText));
  EXPECT_LE(std::strlen(b.record.from), 35u);
  EXPECT_LE(std::strlen(b.record.subject), 71u);
}

// A file with mode 0 cannot be opened on select. Root ignores the mode, hence the skip.
TEST_F(FidoTest, UnreadableFileGivesReadError) {
  if (kvtest::runningAsRoot()) GTEST_SKIP() << "root can open a file without read permission";
  putPlain(2);
  ::chmod(tmp.file("2.msg").c_str(), 0);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_FALSE(b.selectMsg(1));
  EXPECT_EQ(b.lastError, msgerr::kRead);
}

// scanArea opens the area, reads the lastread position and count, and closes again. Stored 2 is
// number 2 at position 1.
TEST_F(FidoTest, ScanAreaOpensCountsAndCloses) {
  putPlain(2);
  putPlain(3);
  std::string lr(2, '\0');
  le::put16(reinterpret_cast<std::uint8_t*>(lr.data()), 2);
  writeBytes(tmp.file("lastread"), lr);
  MsgBaseFido b(dir(), "lastread", 0);
  std::int32_t last = -1, count = -1;
  ASSERT_TRUE(b.scanArea(last, count));
  EXPECT_EQ(last, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(b.msgCount(), 0);  // closed again
}

// SIGXFSZ is ignored, so writes past 400 bytes fail instead of killing the child. Each writeMsg
// must then report kWrite and leave the table and files as they were.
TEST_F(FidoTest, FailedWritesLeaveNothingHalfWritten) {
  putMsg("4.msg", rawMsg("a", "b", "keep me", 0, "original text\r"));
  const std::string before = readBytes(tmp.file("4.msg"));
  // A child whose files may not grow past 400 bytes: every big write fails
  // part-way, as on a full disk.
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {400, 400};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    MsgBaseFido b(dir(), "lastread", 0);
    if (!b.open()) ::_exit(10);
    b.record.bodyLines.append(std::string(2000, 'x') + "\n");
    if (b.writeMsg(0) || b.lastError != msgerr::kWrite) ::_exit(11);
    if (b.msgCount() != 1) ::_exit(12);  // no table entry for the failed message
    if (!b.selectMsg(1)) ::_exit(13);
    if (b.writeMsg(1) || b.lastError != msgerr::kWrite) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fileExists(tmp.file("5.msg")));         // the partial new file is gone
  EXPECT_EQ(readBytes(tmp.file("4.msg")), before);     // the old message is whole
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 1);
  std::size_t names = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir())) names += e.is_regular_file();
  EXPECT_EQ(names, 1u);                                // no temporary file left behind
}

// A writer killed anywhere in the write of a big message leaves the area with
// the whole message or none of it, and the file it was writing is never
// listed: a tosser scanning the area must not export a cut message. The
// points are made exact with a file size limit (the process dies of SIGXFSZ
// at that byte); one more round sends SIGKILL as soon as data shows.
TEST_F(FidoTest, KilledWriterLeavesTheWholeMessageOrNone) {
  // The body is 6000 lines of about 70 bytes each, so the write spans many pages. full is header,
  // text and final zero together.
  std::string body;
  std::vector<std::string> want;
  for (int i = 0; i < 6000; ++i) {
    want.push_back("Line " + std::to_string(i) + std::string(58, '.') + "\n");
    body += want.back();
  }
  const std::size_t full = 190 + body.size() + 1;
  struct Point {
    const char* what;
    rlim_t limit;  // 0: no limit, killed by SIGKILL instead
  };
  const Point points[] = {{"first byte", 1},       {"inside the header", 100},
                          {"after the header", 190}, {"one page", 4096},
                          {"393216 bytes", 393216},  {"last byte missing", full - 1},
                          {"SIGKILL when data shows", 0}};
  for (const Point& p : points) {
    kvtest::TempDir area;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // No core file is written when the child dies of a signal.
      struct rlimit none = {0, 0};
      ::setrlimit(RLIMIT_CORE, &none);
      if (p.limit) {
        struct rlimit lim = {p.limit, p.limit};
        ::setrlimit(RLIMIT_FSIZE, &lim);
      }
      MsgBaseFido b(area.path(), "lastread", 0);
      if (!b.open()) ::_exit(10);
      setField(b.record.subject, "big");
      b.record.bodyLines.append(body);
      ::_exit(b.writeMsg(0) ? 0 : 11);
    }
    // Poll the area until some file holds data. If the child has already finished, the loop stops
    // and the result is judged the same way.
    if (!p.limit) {
      // Kill the moment any file of the area holds data.
      for (bool seen = false; !seen;) {
        for (const auto& e : std::filesystem::directory_iterator(area.path())) {
          std::error_code ec;
          if (e.file_size(ec) > 0 && !ec) seen = true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) break;  // done before it was seen
      }
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // With a size limit set, the child must have died of SIGXFSZ, showing the write really reached
    // that byte.
    if (p.limit) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << p.what;
    }

    MsgBaseFido b(area.path(), "lastread", 0);
    ASSERT_TRUE(b.open()) << p.what;
    ASSERT_LE(b.msgCount(), 1) << p.what;
    if (b.msgCount() == 1) {
      ASSERT_TRUE(b.selectMsg(1));
      ASSERT_TRUE(b.readMsg(readflag::kText | readflag::kChain));
      const std::vector<std::string> got = texts(b.record.bodyLines.head());
      EXPECT_TRUE(got == want) << p.what << ": " << got.size() << " lines";
    }
    // The area's first message is 2, so the next new number is 3 if the big message survived and 2
    // if not.
    const std::uint32_t next = b.msgCount() == 1 ? 3 : 2;
    // Every name a *.MSG scan takes is a whole message.
    for (const auto& e : std::filesystem::directory_iterator(area.path())) {
      std::string name = e.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      // Names are lower-cased first, so ".MSG" spellings are checked too.
      if (name.size() >= 4 && name.ends_with(".msg")) {
        EXPECT_EQ(e.file_size(), full) << p.what << ": " << name;
      }
    }
    // The area takes the next message as usual.
    b.record.clear();
    b.record.bodyLines.append("after\n");
    ASSERT_TRUE(b.writeMsg(0)) << p.what;
    EXPECT_EQ(b.record.number, next) << p.what;
  }
}

// The hidden files of writers killed part-way are removed when the area is
// opened an hour later; a writer's file of the last minutes is left alone.
TEST_F(FidoTest, OpenRemovesOnlyOldLeftoversOfKilledWriters) {
  putPlain(2);
  // "old" and "fresh" follow the ".kvtmp" plus six characters pattern. "foreign" does not, so it
  // is kept even though it is old.
  const std::string old = tmp.file(".kvtmpAb12Cd"), fresh = tmp.file(".kvtmpXy34Zw");
  const std::string foreign = tmp.file(".kvtmp-notes");
  for (const std::string& f : {old, fresh, foreign}) writeBytes(f, rawMsg("a", "b", "cut", 0, "c"));
  // Access and modification times are both set two hours back, past the one-hour age at which open
  // removes leftovers.
  const struct timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), twoHoursAgo, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, foreign.c_str(), twoHoursAgo, 0), 0);
  MsgBaseFido b(dir(), "lastread", 0);
  ASSERT_TRUE(b.open());
  // None of the hidden files is listed as a message; only 2 is.
  EXPECT_EQ(numbers(b), std::vector<std::uint32_t>{2});
  EXPECT_FALSE(fileExists(old));
  EXPECT_TRUE(fileExists(fresh));
  EXPECT_TRUE(fileExists(foreign));  // not a name we give
}
