// Saving a composed message in every format: what is stored, the reply
// link in the replied message, loops of links written by others, and the
// replied netmail deleted by its number.
#include "editor/compose/savemsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/msgbase/hudson/hudson.h"
#include "tests/compose/reader_support.h"
#include "tests/msgbase/testutil.h"

namespace {

using readertest::Msg;

// Pairs a base format with the name that SCOPED_TRACE prints.
struct Format {
  int format;
  const char* name;
};
// The four formats the loops run over; the looping-links test takes only the first two.
constexpr Format kFormats[] = {{baseformat::kFido, "msg"},
                               {baseformat::kHudson, "hudson"},
                               {baseformat::kJam, "jam"},
                               {baseformat::kSquish, "squish"}};

// A Hudson area is given the temp directory itself; each other format gets a file name inside it.
AreaRecord areaIn(kvtest::TempDir& tmp, int format, int kind = areakind::kEcho) {
  const std::string path = format == baseformat::kHudson ? tmp.path() : tmp.file("area");
  return readertest::makeArea("TEST.ECHO", path, format, kind);
}

// A reply to message number parent. replyId becomes the REPLY control line, and the from address
// goes into the MSGID and origin lines that the first test checks.
ComposedMessage reply(std::uint32_t parent) {
  ComposedMessage m;
  m.fromName = "Max Bauer";
  setparsedaddress(m.from, "2:5020/49.1", aka{});
  m.toName = "Olaf Brenner";
  setparsedaddress(m.to, "2:5020/7", aka{});
  m.subject = "Re: Hello";
  m.replyId = "2:5020/7 12345678";
  m.replyNumber = parent;
  m.origin = "Test origin";
  m.written.tm_year = 126;
  m.written.tm_mon = 11;
  m.written.tm_mday = 16;
  return m;
}

// Holds the base options and the after-write setup for one temp directory. after points at this
// object's own options and bits, so a copy would still point at the original.
struct SaveEnv {
  MsgBaseOptions options;
  AfterWriteSetup after;
  std::uint8_t bits = 0;
  explicit SaveEnv(kvtest::TempDir& tmp) {
    // The JAM notify directory, the Squish notify file and the Hudson system files all go into the
    // temp directory.
    options.notify.jamNotifyDir = tmp.path();
    options.notify.squishNotifyFile = tmp.file("echotoss.log");
    options.hudsonSysDir = tmp.path();
    after.options = &options;
    after.exitBits = &bits;
  }
};

// serial becomes the MSGID number, so 0x10 is written as 00000010. timeZone -100 gives TZUTC:
// -0100.
SaveOptions saveOptions(const SaveEnv& s, std::uint32_t serial) {
  SaveOptions o;
  o.control.areaKind = areakind::kEcho;
  o.control.timeZone = -100;
  o.serial = serial;
  o.after = &s.after;
  return o;
}

LineList bodyOf(std::initializer_list<const char*> lines) {
  LineList out;
  for (const char* l : lines) out.append(l);
  return out;
}

// The first reply is linked in the parent, a second one where each format
// keeps it; text, control lines and origin arrive as composed.
TEST(SaveComposed, ReplyStoredAndLinkedInEveryFormat) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    kvtest::TempDir tmp;
    SaveEnv s(tmp);
    const AreaRecord area = areaIn(tmp, f.format);
    // One message to reply to, at position 1.
    readertest::fill(area, s.options, {Msg{}});
    auto base = readertest::openArea(area, s.options);
    ASSERT_TRUE(base);
    // A reply refers to its parent by message number, not by position.
    const std::uint32_t parent = base->posToNumber(1);

    SaveResult a = saveComposed(*base, area, reply(parent), bodyOf({"Hi\n", "--- Korvane/386 1.51.1+\n"}),
                                saveOptions(s, 0x10));
    ASSERT_TRUE(a.written);
    EXPECT_TRUE(a.linked);
    SaveResult b = saveComposed(*base, area, reply(parent), bodyOf({"Again\n"}), saveOptions(s, 0x11));
    ASSERT_TRUE(b.written);
    EXPECT_TRUE(b.linked);
    EXPECT_EQ(base->msgCount(), 3);
    // Both saves set the same exit bit, 0x02.
    EXPECT_EQ(s.bits, 0x02);

    ASSERT_TRUE(base->selectMsg(1));
    ASSERT_TRUE(base->readMsg(readflag::kHeader));
    const MsgRecord& p = base->record;
    // Squish keeps both replies in the parent's entries; JAM and the other formats check only that
    // the first reply is linked there.
    switch (f.format) {
      case baseformat::kSquish:
        EXPECT_EQ(p.replies[0], a.number);
        EXPECT_EQ(p.replies[1], b.number);
        break;
      case baseformat::kJam:
        EXPECT_EQ(p.replies[0], a.number);
        break;
      default:
        EXPECT_EQ(p.replies[0], a.number);
        break;
    }
    base->releaseMsg();
    // *.MSG and Hudson: the second reply hangs below the first; JAM: it is
    // the first reply's sibling.
    ASSERT_TRUE(base->selectMsg(2));
    ASSERT_TRUE(base->readMsg(readflag::kText));
    const MsgRecord& r = base->record;
    EXPECT_EQ(r.replyTo, parent);
    EXPECT_EQ(r.timesRead, 1);
    if (f.format == baseformat::kJam) {
      EXPECT_EQ(r.replies[r.nextReplyIndex - 1], b.number);
    } else if (f.format != baseformat::kSquish) {
      EXPECT_EQ(r.replies[0], b.number);
    }
    std::string text;
    for (const LINE& l : r.bodyLines) text += l.text;
    // The serial follows the sender address as eight hex digits.
    EXPECT_NE(text.find("\x01MSGID: 2:5020/49.1 00000010"), std::string::npos) << text;
    EXPECT_NE(text.find("\x01REPLY: 2:5020/7 12345678"), std::string::npos) << text;
    EXPECT_NE(text.find("\x01TZUTC: -0100"), std::string::npos) << text;
    // The origin line comes after the tear line, with the sender's address in parentheses.
    EXPECT_NE(text.find("Hi\n--- Korvane/386 1.51.1+\n * Origin: Test origin (2:5020/49.1)\n"), std::string::npos)
        << text;
    base->releaseMsg();
  }
}

// Links that loop (written by another program) and a deleted parent: the
// message is saved, nothing is linked, and the walk ends.
TEST(SaveComposed, LoopingLinksAndDeletedParentLeaveTheMessageUnlinked) {
  // Only *.MSG and Hudson, the formats where a second reply is linked below the first.
  for (const Format& f : {kFormats[0], kFormats[1]}) {
    SCOPED_TRACE(f.name);
    kvtest::TempDir tmp;
    SaveEnv s(tmp);
    const AreaRecord area = areaIn(tmp, f.format);
    readertest::fill(area, s.options, {Msg{}, Msg{}, Msg{}});
    auto base = readertest::openArea(area, s.options);
    ASSERT_TRUE(base);
    const std::uint32_t n1 = base->posToNumber(1), n2 = base->posToNumber(2), n3 = base->posToNumber(3);
    // 1 -> 2 -> 1: a loop below the parent.
    for (auto [from, to] : {std::pair<int, std::uint32_t>{1, n2}, std::pair<int, std::uint32_t>{2, n1}}) {
      ASSERT_TRUE(base->selectMsg(from));
      ASSERT_TRUE(base->readMsg(readflag::kHeader));
      base->record.replies[0] = to;
      ASSERT_TRUE(base->rewriteHeader());
      base->releaseMsg();
    }
    SaveResult r = saveComposed(*base, area, reply(n1), bodyOf({"x\n"}), saveOptions(s, 1));
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.linked);
    // Four messages: the reply was stored although no link was written.
    EXPECT_EQ(base->msgCount(), 4);

    ASSERT_TRUE(base->selectMsg(3));
    ASSERT_TRUE(base->removeMsg());
    base->releaseMsg();
    // The parent has been removed, so the save still writes the reply but has nothing to link it
    // to.
    r = saveComposed(*base, area, reply(n3), bodyOf({"y\n"}), saveOptions(s, 2));
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.linked);
  }
}

// Squish keeps eight reply entries: a ninth reply is saved unlinked.
TEST(SaveComposed, SquishFullReplyEntries) {
  kvtest::TempDir tmp;
  SaveEnv s(tmp);
  const AreaRecord area = areaIn(tmp, baseformat::kSquish);
  readertest::fill(area, s.options, {Msg{}});
  auto base = readertest::openArea(area, s.options);
  ASSERT_TRUE(base);
  const std::uint32_t parent = base->posToNumber(1);
  // Saves 0 to 7 fill the eight entries; save 8 finds none free.
  for (int i = 0; i < 9; ++i) {
    const SaveResult r = saveComposed(*base, area, reply(parent), bodyOf({"x\n"}), saveOptions(s, i));
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.linked, i < 8) << i;
  }
}

// The replied netmail is found again by its number after a tosser purged
// messages in front of it; once gone, nothing is deleted.
TEST(RemoveByNumber, FindsTheMessageAfterPositionsShifted) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    kvtest::TempDir tmp;
    SaveEnv s(tmp);
    // A netmail area, where removeByNumber is used here.
    const AreaRecord area = areaIn(tmp, f.format, areakind::kNet);
    Msg a, b, c;
    a.subject = "first";
    b.subject = "source";
    c.subject = "third";
    readertest::fill(area, s.options, {a, b, c});
    auto base = readertest::openArea(area, s.options);
    ASSERT_TRUE(base);
    // The message number stays fixed, while position 2 shifts once message 1 is removed.
    const std::uint32_t source = base->posToNumber(2);
    {
      // A second handle removes message 1, as another program would.
      auto other = readertest::openArea(area, s.options);
      ASSERT_TRUE(other);
      ASSERT_TRUE(other->selectMsg(1));
      ASSERT_TRUE(other->removeMsg());
      other->releaseMsg();
    }
    // Closed and opened again, so base reads the area as it is now.
    base->close();
    ASSERT_TRUE(base->open());
    // The source is found by its number even though it now sits at position 1.
    ASSERT_TRUE(removeByNumber(*base, source));
    ASSERT_EQ(base->msgCount(), 1);
    ASSERT_TRUE(base->selectMsg(1));
    ASSERT_TRUE(base->readMsg(readflag::kHeader));
    // After both removals only the third message is left.
    EXPECT_STREQ(base->record.subject, "third");
    base->releaseMsg();
    // The number no longer exists, so the second call removes nothing and returns false.
    EXPECT_FALSE(removeByNumber(*base, source));
    EXPECT_EQ(base->msgCount(), 1);
  }
}

}  // namespace
