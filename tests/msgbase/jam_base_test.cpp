// MsgBaseJam over real files: creation, numbers and positions with holes,
// full round trips of every field, reply links, lastread and protection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "tests/msgbase/jam_support.h"

namespace {

using jamtest::date;
using jamtest::fillRecord;
using jamtest::post;
using kvtest::texts;

class JamBase : public kvtest::TempDirTest {
 protected:
  std::string base() const { return tmp.file("Echo"); }
  MsgBaseJam make(std::uint32_t user = jam::nameCrc("sysop")) { return MsgBaseJam(base(), user); }
};

TEST_F(JamBase, NewBaseIsCreatedAndNumbersFromOne) {
  MsgBaseJam b(base(), 1);
  ASSERT_TRUE(b.open()) << b.error();
  for (const char* f : {"echo.jhr", "echo.jdt", "echo.jdx", "echo.jlr"})
    EXPECT_TRUE(kvtest::fileExists(tmp.file(f))) << f;
  const std::string hdr = kvtest::readBytes(tmp.file("echo.jhr"));
  ASSERT_EQ(hdr.size(), 1024u);
  EXPECT_EQ(hdr.substr(0, 4), std::string("JAM\0", 4));
  EXPECT_EQ(jamtest::get32(hdr, 16), 0xFFFFFFFFu);  // no password
  EXPECT_EQ(jamtest::get32(hdr, 20), 1u);           // base message number
  EXPECT_EQ(b.msgCount(), 0);
  EXPECT_EQ(post(b, "first"), 1u);
  EXPECT_EQ(b.msgCount(), 1);
  EXPECT_EQ(b.numberToPos(1), 1);
  EXPECT_EQ(b.posToNumber(1), 1u);
  b.close();
  // Upper-case names of a base copied from DOS are found.
  for (const char* ext : {"jhr", "jdt", "jdx", "jlr"})
    std::rename(tmp.file(std::string("echo.") + ext).c_str(),
                tmp.file(std::string("ECHO.") + ext).c_str());
  MsgBaseJam again(tmp.file("echo"), 1);
  ASSERT_TRUE(again.open()) << again.error();
  EXPECT_EQ(again.msgCount(), 1);
}

// Only control information becomes subfields: a message reads back in the
// order it was written, and one read with its control lines (as a copy
// gets it) is written back with them as subfields.
TEST_F(JamBase, OnlyControlLinesBecomeSubfields) {
  using Lines = std::vector<std::string>;
  struct Case {
    Lines control, body;
    std::string text;  // stored in the .jdt file
    Lines read;        // read back with the control lines
  };
  const Case cases[] = {
      // A post: PATH as a control line, a SEEN-BY line ending the body.
      {{"\x01PATH: 240/1\n"}, {"Text\n", "SEEN-BY: 240/1\n"}, "Text\rSEEN-BY: 240/1\r",
       {"Text\n", "SEEN-BY: 240/1\n", "\x01PATH: 240/1\n"}},
      // A body that quotes a SEEN-BY line anywhere keeps it as text.
      {{}, {"SEEN-BY: 1/1\n", "Text\n", "SEEN-BY: 1/2\n"}, "SEEN-BY: 1/1\rText\rSEEN-BY: 1/2\r",
       {"SEEN-BY: 1/1\n", "Text\n", "SEEN-BY: 1/2\n"}},
      // A message as read from a base: kludges ahead, SEEN-BY and PATH after.
      {{}, {"\x01MSGID: 1:1/1 1\n", "Text\n", "SEEN-BY: 1/1\n", "\x01PATH: 1/1\n"}, "Text\r",
       {"\x01MSGID: 1:1/1 1\n", "Text\n", "SEEN-BY: 1/1\n", "\x01PATH: 1/1\n"}},
  };
  auto b = make();
  ASSERT_TRUE(b.open());
  std::size_t stored = 0;
  for (const Case& c : cases) {
    fillRecord(b.record, "A", "B", "S", c.control, c.body);
    ASSERT_TRUE(b.writeMsg(0)) << b.error();
    const std::string jdt = kvtest::readBytes(tmp.file("echo.jdt"));
    EXPECT_EQ(jdt.substr(stored), c.text);
    stored = jdt.size();
    ASSERT_TRUE(b.selectMsg(b.msgCount()));
    ASSERT_TRUE(b.readMsg(2)) << b.error();
    EXPECT_EQ(texts(b.record.bodyLines.head()), c.read) << c.text;
  }
}

TEST_F(JamBase, HolesAreSkippedByPositions) {
  auto b = make();
  ASSERT_TRUE(b.open());
  for (const char* s : {"one", "two", "three"}) ASSERT_NE(post(b, s), 0u);
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.removeMsg()) << b.error();
  for (MsgBaseJam* m : {&b}) {
    EXPECT_EQ(m->msgCount(), 2);
    EXPECT_EQ(m->posToNumber(2), 3u);
    EXPECT_EQ(m->numberToPos(3), 2);
    EXPECT_EQ(m->numberToPos(2), 1);  // a hole maps to the message before it
  }
  b.close();
  ASSERT_TRUE(b.open());  // the same table from the index scan
  EXPECT_EQ(b.msgCount(), 2);
  EXPECT_EQ(b.posToNumber(2), 3u);
  EXPECT_EQ(b.numberToPos(3), 2);
  EXPECT_EQ(b.numberToPos(2), 1);
  EXPECT_EQ(b.numberToPos(0), 0);
  EXPECT_EQ(b.numberToPos(4), 0);
  EXPECT_EQ(b.posToNumber(0), 0u);
  EXPECT_EQ(b.posToNumber(3), 0u);
  for (int pos : {0, 3, -1}) {
    EXPECT_FALSE(b.selectMsg(pos)) << pos;
    EXPECT_EQ(b.error(), 6);
  }
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_STREQ(b.record.subject, "three");
  EXPECT_EQ(b.record.number, 3u);
  EXPECT_EQ(b.record.position, 2);
  const std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  EXPECT_EQ(jamtest::get32(jhr, 12), 2u);  // active messages
  EXPECT_EQ(jamtest::get32(jhr, 8), 4u);   // three writes and a delete
  const std::string jdx = kvtest::readBytes(tmp.file("echo.jdx"));
  EXPECT_EQ(jamtest::get32(jdx, 8), 0xFFFFFFFFu);
  EXPECT_EQ(jamtest::get32(jdx, 12), 0xFFFFFFFFu);
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.removeMsg());
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_EQ(b.posToNumber(1), 3u);
}

TEST_F(JamBase, EveryFieldRoundTrips) {
  auto b = make();
  ASSERT_TRUE(b.open());
  b.setAreaKind(2);
  fillRecord(b.record, "John Sender", "Jane Recipient", "Re: the subject",
             {"\x01INTL 2:250/2 2:250/1\n", "\x01" "FMPT 5\n", "\x01MSGID: 2:250/1.5 0badcafe\n",
              "\x01REPLY: 2:250/2 12345678\n", "\x01PID: Korvane 1.51\n", "\x01TZUTC: 0100\n",
              "\x01" "FLAGS DIR\n", "\x01" "CHRS: CP437 2\n"},
             {"Hello Jane,\n", "\n", "second line\x0b with VT\n", " * Origin: here (2:250/1.5)\n"});
  b.record.attr = 0x1 | 0x2 | 0x4 | 0x40 | 0x2000 | 0x80000 | 0x2000000;  // PVT LOC CRA HLD FIL RRC LOK
  b.record.timesRead = 3;
  b.record.replyTo = 7;
  ASSERT_TRUE(b.writeMsg(0)) << b.error();
  ASSERT_EQ(b.record.number, 1u);
  b.record.reset();

  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(2)) << b.error();
  const MsgRecord& r = b.record;
  EXPECT_STREQ(r.from, "John Sender");
  EXPECT_STREQ(r.to, "Jane Recipient");
  EXPECT_STREQ(r.subject, "Re: the subject");
  EXPECT_EQ(getaddress(r.orig), "2:250/1.5");
  EXPECT_EQ(getaddress(r.dest), "2:250/2");
  const std::tm w = r.written, a = r.arrived;
  EXPECT_EQ(std::vector<int>({w.tm_year, w.tm_mon, w.tm_mday, w.tm_hour, w.tm_min, w.tm_sec}),
            std::vector<int>({24, 2, 9, 12, 30, 44}));
  EXPECT_EQ(std::vector<int>({a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec}),
            std::vector<int>({24, 2, 9, 12, 31, 0}));
  EXPECT_EQ(r.arrivedValid, 1);
  EXPECT_EQ(r.attr, 0x1u | 0x2 | 0x4 | 0x40 | 0x2000 | 0x80000 | 0x2000000 | 0x4000000);
  EXPECT_EQ(r.timesRead, 3);
  EXPECT_EQ(r.replyTo, 7u);
  EXPECT_EQ(r.number, 1u);
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.msgIdCrc, jam::nameCrc("2:250/1.5 0badcafe"));
  EXPECT_EQ(r.replyCrc, jam::nameCrc("2:250/2 12345678"));
  EXPECT_EQ(texts(r.bodyLines.head()),
            (std::vector<std::string>{
                "\x01INTL 2:250/2 2:250/1\n", "\x01" "FMPT 5\n", "\x01MSGID: 2:250/1.5 0badcafe\n",
                "\x01REPLY: 2:250/2 12345678\n", "\x01PID: Korvane 1.51\n", "\x01TZUTC: 0100\n",
                "\x01" "CHRS: CP437 2\n", "Hello Jane,\n", "\n", "second line\x0b with VT\n",
                " * Origin: here (2:250/1.5)\n", "\x01" "FLAGS DIR\n"}));
  // The text file holds the body alone, lines ended by 13.
  EXPECT_EQ(kvtest::readBytes(tmp.file("echo.jdt")),
            "Hello Jane,\r\rsecond line\x0b with VT\r * Origin: here (2:250/1.5)\r");
  const std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  EXPECT_EQ(jamtest::get32(jhr, 1024 + 52), 0x2000000u | 0x1 | 0x4 | 0x80 | 0x100 | 0x2000 | 0x20000 |
                                                0x40000000);  // netmail type bit
  EXPECT_EQ(jamtest::get32(jhr, 1024 + 68), 0xFFFFFFFFu);

  // Flag 4 fills the recipient key and nothing else.
  b.record.reset();
  setField(b.record.subject, "untouched");
  ASSERT_TRUE(b.readMsg(4));
  EXPECT_EQ(b.record.toKey, jam::nameCrc("jane recipient"));
  EXPECT_STREQ(b.record.subject, "untouched");
  EXPECT_TRUE(b.record.bodyLines.empty());

  // Header only: no lines, and the fields are there.
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_TRUE(b.record.bodyLines.empty());
  EXPECT_STREQ(b.record.subject, "Re: the subject");
  EXPECT_EQ(b.record.replyTo, 7u);
}

TEST_F(JamBase, YearsPastTheCenturyAndEmptyTexts) {
  auto b = make();
  ASSERT_TRUE(b.open());
  fillRecord(b.record, "a", "b", "c", {}, {});
  b.record.written = date(125, 0, 31, 23, 59, 59);  // compose's full tm_year
  b.record.arrived = std::tm{};                      // no arrival date
  ASSERT_TRUE(b.writeMsg(0));
  fillRecord(b.record, "a", "b", "d", {}, {"no carriage return"});
  b.record.written = date(99, 11, 31, 0, 0, 0);
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(2));
  EXPECT_EQ(b.record.written.tm_year, 25);
  EXPECT_EQ(b.record.written.tm_mday, 31);
  EXPECT_EQ(b.record.arrivedValid, 0);
  EXPECT_EQ(texts(b.record.bodyLines.head()), std::vector<std::string>{""});
  const std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  EXPECT_EQ(jamtest::get32(jhr, 1024 + 36), 1738367999u);  // 2025-01-31 23:59:59
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(2));
  EXPECT_EQ(b.record.written.tm_year, 99);
  EXPECT_EQ(texts(b.record.bodyLines.head()), std::vector<std::string>{"no carriage return\n"});
}

TEST_F(JamBase, OverwriteReplacesTheMessageInItsSlot) {
  auto b = make();
  ASSERT_TRUE(b.open());
  ASSERT_EQ(post(b, "one"), 1u);
  ASSERT_EQ(post(b, "two"), 2u);
  ASSERT_TRUE(b.selectMsg(1));
  fillRecord(b.record, "Edited", "Recipient", "one, edited", {}, {"new text\n"});
  ASSERT_TRUE(b.writeMsg(1)) << b.error();
  EXPECT_EQ(b.record.number, 1u);
  EXPECT_EQ(b.msgCount(), 2);
  ASSERT_TRUE(b.readMsg(2));
  EXPECT_STREQ(b.record.subject, "one, edited");
  EXPECT_EQ(texts(b.record.bodyLines.head()), std::vector<std::string>{"new text\n"});
  const std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  EXPECT_EQ(jamtest::get32(jhr, 12), 2u);
  EXPECT_NE(jamtest::get32(jhr, 1024 + 52) & 0x80000000u, 0u);  // old header marked deleted
}

TEST_F(JamBase, ReplyLinks) {
  auto b = make();
  ASSERT_TRUE(b.open());
  for (int i = 1; i <= 5; ++i) ASSERT_NE(post(b, "m" + std::to_string(i)), 0u);
  // 1 has the replies 2, 3, 4 linked through their next-reply fields; 5 is
  // a sibling of 1 (1's next reply) and has no replies.
  const auto link = [&](int pos, std::uint32_t first, int nextIndex, std::uint32_t next) {
    ASSERT_TRUE(b.selectMsg(pos));
    ASSERT_TRUE(b.readMsg(1));
    b.record.replies[0] = first;
    b.record.nextReplyIndex = nextIndex;
    if (nextIndex) b.record.replies[nextIndex - 1] = next;
    ASSERT_TRUE(b.rewriteHeader()) << b.error();
  };
  link(1, 2, 2, 5);
  link(2, 0, 1, 3);
  link(3, 0, 1, 4);
  const std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  // Message 2: no replies and a next reply: first reply 0, next reply 3.
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_EQ(b.record.replies[0], 3u);
  EXPECT_EQ(b.record.nextReplyIndex, 1);
  ASSERT_TRUE(b.rewriteHeader());
  ASSERT_TRUE(b.readMsg(8));
  EXPECT_EQ(b.record.replies[0], 3u);
  EXPECT_EQ(b.record.nextReplyIndex, 1);

  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_EQ(std::vector<std::uint32_t>(b.record.replies, b.record.replies + 3),
            (std::vector<std::uint32_t>{2, 5, 0}));
  EXPECT_EQ(b.record.nextReplyIndex, 2);
  ASSERT_TRUE(b.readMsg(9));  // the whole chain, then the sibling
  EXPECT_EQ(std::vector<std::uint32_t>(b.record.replies, b.record.replies + 5),
            (std::vector<std::uint32_t>{2, 3, 4, 5, 0}));
  EXPECT_EQ(b.record.nextReplyIndex, 4);
  ASSERT_TRUE(b.readMsg(8));  // exactly 8: links and CRCs only
  EXPECT_EQ(b.record.replies[2], 4u);
  EXPECT_STREQ(b.record.subject, "");

  // A loop of next-reply links ends after 63 entries.
  link(4, 0, 1, 3);
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(9));
  EXPECT_EQ(b.record.replies[62], b.record.replies[60]);
  EXPECT_EQ(b.record.replies[63], 5u);
  EXPECT_EQ(b.record.nextReplyIndex, 64);
}

TEST_F(JamBase, LastreadPerUser) {
  {
    auto b = make(jam::nameCrc("first user"));
    ASSERT_TRUE(b.open());
    for (int i = 0; i < 4; ++i) ASSERT_NE(post(b, "m"), 0u);
    ASSERT_TRUE(b.selectMsg(3));
    ASSERT_TRUE(b.removeMsg());
  }
  auto one = make(jam::nameCrc("First User"));
  auto two = make(jam::nameCrc("second user"));
  ASSERT_TRUE(one.open());
  ASSERT_TRUE(two.open());
  EXPECT_EQ(one.getLastRead(), 3);  // no record yet: the last message
  // setLastRead without a getLastRead before it appends this user's record
  // instead of overwriting another user's.
  ASSERT_TRUE(two.setLastRead(1)) << two.error();
  ASSERT_TRUE(one.setLastRead(2));
  EXPECT_EQ(kvtest::readBytes(tmp.file("echo.jlr")).size(), 32u);
  EXPECT_EQ(one.getLastRead(), 2);
  EXPECT_EQ(two.getLastRead(), 1);
  ASSERT_TRUE(one.setLastRead(3));
  EXPECT_EQ(one.getLastRead(), 3);
  EXPECT_EQ(two.getLastRead(), 1);
  const std::string jlr = kvtest::readBytes(tmp.file("echo.jlr"));
  EXPECT_EQ(jamtest::get32(jlr, 0), jam::nameCrc("second user"));
  EXPECT_EQ(jamtest::get32(jlr, 4), 0u);
  EXPECT_EQ(jamtest::get32(jlr, 8), 1u);
  EXPECT_EQ(jamtest::get32(jlr, 16), jam::nameCrc("first user"));
  EXPECT_EQ(jamtest::get32(jlr, 20), 1u);
  EXPECT_EQ(jamtest::get32(jlr, 24), 4u);  // position 3 is number 4
  EXPECT_EQ(jamtest::get32(jlr, 28), 4u);  // the highest number
  ASSERT_TRUE(one.setLastRead(0));
  EXPECT_EQ(one.getLastRead(), 0);
  std::int32_t lastread = -1, count = -1;
  auto closed = make(jam::nameCrc("second user"));
  ASSERT_TRUE(closed.scanArea(lastread, count));
  EXPECT_EQ(lastread, 1);
  EXPECT_EQ(count, 3);
}

TEST_F(JamBase, ProtectionLocksAndRestores) {
  auto b = make();
  ASSERT_TRUE(b.open());
  fillRecord(b.record, "a", "b", "c", {}, {"x\n"});
  b.record.attr = 0x2;  // local
  ASSERT_TRUE(b.writeMsg(0));
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.protectMsg());
  const auto storedAttr = [&] { return jamtest::get32(kvtest::readBytes(tmp.file("echo.jhr")), 1024 + 52); };
  EXPECT_EQ(storedAttr() & 0x40000001u, 0x40000000u);
  EXPECT_EQ(b.savedFlags, 1);
  ASSERT_TRUE(b.selectMsg(1));  // selecting the protected message unprotects it
  EXPECT_EQ(storedAttr() & 0x40000001u, 0x1u);
  EXPECT_TRUE(b.unprotectMsg());  // nothing protected any more
}

TEST_F(JamBase, RewriteKeepsStoredBitsTheRecordCannotCarry) {
  auto b = make();
  ASSERT_TRUE(b.open());
  ASSERT_NE(post(b, "x"), 0u);
  std::string jhr = kvtest::readBytes(tmp.file("echo.jhr"));
  jamtest::put32(jhr, 1024 + 52, 0x1000000 | 0x20000000 | 0x80000);  // echo, no-display, encrypted
  kvtest::writeBytes(tmp.file("echo.jhr"), jhr);
  b.setAreaKind(5);
  ASSERT_TRUE(b.selectMsg(1));
  ASSERT_TRUE(b.readMsg(1));
  b.record.attr |= 0x20;  // read
  ASSERT_TRUE(b.rewriteHeader());
  EXPECT_EQ(jamtest::get32(kvtest::readBytes(tmp.file("echo.jhr")), 1024 + 52),
            0x1000000u | 0x20000000 | 0x80000 | 0x8);
}

}  // namespace
