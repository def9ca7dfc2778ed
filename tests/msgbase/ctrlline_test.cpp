// Attribute texts, control-line parsing, "Re:" rules, own names and the
// small pickers that sit between the record and what the user sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/msgbase/subject.h"
#include "testutil.h"

namespace {

std::string addr(const address& a) { return getaddress(a); }

}  // namespace

// Each function returns an empty text for no bits. Every name it emits is followed by one space,
// so a single flag shows as four characters. That is what the loop at the end checks for each
// entry of kAttrNames.
TEST(AttrText, ListsFlagsAndNames) {
  EXPECT_EQ(headerAttrText(0), "");
  EXPECT_EQ(flagsText(0), "");
  EXPECT_EQ(attrNameList(0), "");
  // The order of the output is set by headerAttrText itself, not by the order of the bits given.
  // The case of each name is part of the expected text.
  EXPECT_EQ(headerAttrText(attr::kPvt | attr::kCra | attr::kDel | attr::kScn | attr::kTrs),
            "DEL pvt CRA scn trs ");
  // flagsText emits only some flags: kPvt is passed in but does not appear. The three shown come
  // out as HLD, DIR, CFM, whatever order they were OR-ed in.
  EXPECT_EQ(flagsText(attr::kCfm | attr::kHld | attr::kDir | attr::kPvt), "HLD DIR CFM ");
  // attrNameList gives every name in upper case, so its output can be fed back to attrFromText.
  EXPECT_EQ(attrNameList(attr::kLoc | attr::kPvt | attr::kZon), "PVT LOC ZON ");
  // Every bit of the name table shows in the header list.
  for (const auto& e : kAttrNames) EXPECT_EQ(headerAttrText(e.mask).size(), 4u) << e.name;
}

TEST(AttrText, NamesFromText) {
  struct Case {
    const char* text;
    std::uint32_t want;
  };
  // Names are split on commas and spaces, matched without regard to case, and may contain a slash
  // ("K/S"). Unknown words such as "nothing" add no bits. A trailing space, as flagsText leaves,
  // is accepted.
  const Case cases[] = {
      {"", 0},
      {"pvt,cra", attr::kPvt | attr::kCra},
      {"orphan", attr::kOrp},
      {"K/S a/s", attr::kKs | attr::kAs},
      {"HLD DIR CFM ", attr::kHld | attr::kDir | attr::kCfm},
      {"nothing", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(attrFromText(c.text), c.want) << c.text;
  // The name list reads back to the same bits.
  const std::uint32_t all = attr::kPvt | attr::kFrq | attr::kUrq | attr::kLok | attr::kKfs;
  // Five bits go through attrNameList and back through attrFromText and must come out unchanged.
  EXPECT_EQ(attrFromText(attrNameList(all)), all);
}

// The date is formatted as a two-digit day, a three-letter month and the last two digits of
// tm_year: 124 gives "24". The time is formatted as zero-padded hh:mm:ss.
TEST(AttrText, HeaderDateAndTime) {
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 124;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(headerDateText(t), "05 Mar 24");
  EXPECT_EQ(headerTimeText(t), "07:03:09");
  t.tm_mon = 12;
  EXPECT_EQ(headerDateText(t), "05 ??? 24");
  t.tm_mon = -1;
  EXPECT_EQ(headerDateText(t), "05 ??? 24");
}

// Each case parses one line into a fresh record and checks both addresses. The mode decides what
// is looked at: the same origin line fills orig for kFido but not for kHudson. The origin address
// is taken from the parenthesised group before " end", not from the first group "(a)". A group
// with the parentheses reversed, or text that is not an address ("n/a"), leaves orig as "0/0".
TEST(ControlLines, ParseIntoRecord) {
  struct Case {
    const char* line;
    int mode;
    const char* orig;  // expected address texts after the line
    const char* dest;
  };
  const Case cases[] = {
      {" * Origin: Somewhere (2:250/1.5)", baseformat::kFido, "2:250/1.5", "0/0"},
      {" * Origin: Somewhere (n/a)", baseformat::kFido, "0/0", "0/0"},
      {" * Origin: Somewhere (2:250/1.5)", baseformat::kHudson, "0/0", "0/0"},
      {" * Origin: (a) nested (1:2/3) end", baseformat::kJam, "1:2/3", "0/0"},
      {" * Origin: bad order )2:250/1(", baseformat::kFido, "0/0", "0/0"},
      {"\x01INTL 2:250/2 2:250/1\n", baseformat::kFido, "2:250/1", "2:250/2"},
      {"\x01MSGID: 2:240/9@fidonet 1a2b3c4d\n", baseformat::kSquish, "2:240/9@fidonet", "0/0"},
      {"\x01MSGID: <abc@example.com> 1\n", baseformat::kFido, "0/0", "0/0"},
      {"\x01" "FMPT 7\n", baseformat::kFido, "0/0.7", "0/0"},
      {"\x01TOPT 3\n", baseformat::kFido, "0/0", "0/0.3"},
      {"INTL 2:250/2 2:250/1", baseformat::kFido, "0/0", "0/0"},  // not a control line
  };
  for (const auto& c : cases) {
    MsgRecord r;
    parseControlLine(r, c.line, c.mode);
    EXPECT_EQ(addr(r.orig), c.orig) << testing::PrintToString(std::string(c.line));
    EXPECT_EQ(addr(r.dest), c.dest) << testing::PrintToString(std::string(c.line));
  }
}

// A null list is accepted and changes nothing. The later lines must parse regardless of keyword
// case ("intl").
TEST(ControlLines, IntlKeepsPointsAndTextsAreTrimmed) {
  MsgRecord r;
  parseControlLines(r, nullptr, baseformat::kFido);
  LineList l;
  l.append("\x01" "FMPT 5\n");
  l.append("\x01TOPT 6\n");
  l.append("\x01intl 2:250/2 2:240/1\n");
  l.append("\x01MSGID:   2:240/1.5 0badcafe  \n");
  l.append("\x01REPLY: 2:250/2 12345678\n");
  l.append("\x01" "CHRS: CP866 2\n");
  l.append("\x01REPLYADDR: user@example.com  \n");
  l.append("\x01REPLYTO 2:250/99 UUCP\n");
  l.append("\x01" "FLAGS DIR IMM\n");
  l.append("\x01PID: something else\n");
  // The points from FMPT (5) and TOPT (6) survive the later INTL line, which sets zone, net and
  // node: dest becomes 2:250/2.6. The texts of MSGID and REPLYADDR lose their leading and trailing
  // spaces. FLAGS turns named flags into attribute bits.
  parseControlLines(r, l.head(), baseformat::kFido);
  EXPECT_EQ(addr(r.dest), "2:250/2.6");
  EXPECT_EQ(addr(r.orig), "2:240/1.5");
  EXPECT_STREQ(r.msgId, "2:240/1.5 0badcafe");
  EXPECT_STREQ(r.replyId, "2:250/2 12345678");
  EXPECT_STREQ(r.charset, "CP866 2");
  EXPECT_STREQ(r.replyAddr, "user@example.com");
  EXPECT_STREQ(r.replyTo2, "2:250/99 UUCP");
  EXPECT_EQ(r.attr, attr::kDir | attr::kImm);
}

// Over-long texts are cut to the size of their field: 99 characters for msgId, 15 for charset.
TEST(ControlLines, LongAndHostileLinesStayInTheirFields) {
  MsgRecord r;
  const std::string longId = "\x01MSGID: 2:240/1 " + std::string(1000, 'x');
  parseControlLine(r, longId, baseformat::kFido);
  EXPECT_EQ(fieldView(r.msgId).size(), 99u);
  parseControlLine(r, "\x01" "CHARSET: " + std::string(500, 'y'), baseformat::kFido);
  EXPECT_EQ(fieldView(r.charset).size(), 15u);
  // The origin's address lies beyond the 249 characters that are looked at.
  MsgRecord o;
  parseControlLine(o, " * Origin: " + std::string(300, 'z') + " (2:250/1)", baseformat::kFido);
  EXPECT_EQ(o.orig.this_aka.zone, 0);
  // Lines that stop right after their keyword, or hold an empty origin group, leave the origin
  // zone at zero.
  for (const char* s : {"\x01", "\x01MSGID:", "\x01INTL", "\x01" "FMPT", " * Origin: ()", "\x01REPLYTO"}) {
    MsgRecord e;
    parseControlLine(e, s, baseformat::kFido);
    EXPECT_EQ(e.orig.this_aka.zone, 0) << s;
  }
}

// parseReplyPrefix reads one "Re", an optional "^n" level and a colon, in any case. rest drops one
// space after the colon ("Re:   spaced" leaves two). stripReplyPrefix drops all leading spaces.
// The level is taken from "RE^2" even with no colon, but then nothing is stripped. Only the first
// prefix counts, so "Re: Re: twice" is level 1.
TEST(Subject, ReplyPrefixRules) {
  struct Case {
    const char* subject;
    const char* rest;
    unsigned level;
    const char* stripped;
    const char* counted;  // reply subject with counting
  };
  const Case cases[] = {
      {"Re^3: x", "x", 3, "x", "Re^4: x"},
      {"re: x", "x", 1, "x", "Re^2: x"},
      {"Re:x", "x", 1, "x", "Re^2: x"},
      {"Rex", "Rex", 0, "Rex", "Re: Rex"},
      {"x", "x", 0, "x", "Re: x"},
      {"Re:   spaced", "  spaced", 1, "spaced", "Re^2:   spaced"},
      {"RE^2 no colon", "RE^2 no colon", 2, "RE^2 no colon", "Re^3: RE^2 no colon"},
      {"Re: Re: twice", "Re: twice", 1, "Re: twice", "Re^2: Re: twice"},
  };
  // With counting, the reply gets level + 1, e.g. "Re^3: x" becomes "Re^4: x" and level 0 becomes
  // "Re: ". Without counting, replySubject returns rest with no prefix added.
  for (const auto& c : cases) {
    const ParsedSubject p = parseReplyPrefix(c.subject);
    EXPECT_EQ(p.rest, c.rest) << c.subject;
    EXPECT_EQ(p.level, c.level) << c.subject;
    EXPECT_EQ(stripReplyPrefix(c.subject), c.stripped) << c.subject;
    EXPECT_EQ(replySubject(c.subject, true), c.counted) << c.subject;
    EXPECT_EQ(replySubject(c.subject, false), c.rest) << c.subject;
  }
  // Levels 0 and 1 both give the plain "Re: ". From 2 upward the level is written as "^n".
  EXPECT_EQ(replyPrefix(0), "Re: ");
  EXPECT_EQ(replyPrefix(1), "Re: ");
  EXPECT_EQ(replyPrefix(2), "Re^2: ");
}

// The prefix matches without regard to case. The first matching line wins. Spaces after the prefix
// are skipped, but the line's newline is kept. A null list gives no value.
TEST(Subject, LineAfterPrefix) {
  LineList l;
  l.append("first\n");
  l.append("X-Mailer:   tool 1\n");
  l.append("x-mailer: second\n");
  EXPECT_EQ(lineAfterPrefix(l.head(), "x-MAILER:"), "tool 1\n");
  EXPECT_FALSE(lineAfterPrefix(l.head(), "Subject:").has_value());
  EXPECT_FALSE(lineAfterPrefix(nullptr, "x").has_value());
}

// A name must match a whole identity name, in any case: "Joe" alone fails. Any given address
// matching an identity address or an AKA is enough, whatever the name. The zoneless 240/1.7 does
// not match the AKA 2:240/1.7. With neither name nor address the answer is false.
TEST(Identity, IsItMine) {
  std::vector<UserIdentity> ids(2);
  ids[0].name = "Joe Sysop";
  setaddress(ids[0].addr, "2:240/1");
  ids[1].name = "Joe Alias";
  std::vector<address> akas(1);
  setaddress(akas[0], "2:240/1.7");
  address a{}, z{}, other{};
  setaddress(a, "2:240/1");
  setaddress(z, "240/1.7");  // no zone
  setaddress(other, "2:240/1.7");
  EXPECT_TRUE(isItMine("joe sysop", nullptr, ids, akas));
  EXPECT_TRUE(isItMine("JOE ALIAS", nullptr, ids, akas));
  EXPECT_FALSE(isItMine("Joe", nullptr, ids, akas));
  EXPECT_TRUE(isItMine("Someone", &a, ids, akas));
  EXPECT_TRUE(isItMine(nullptr, &other, ids, akas));
  EXPECT_FALSE(isItMine(nullptr, &z, ids, akas));
  EXPECT_FALSE(isItMine(nullptr, nullptr, ids, akas));
}

// next() adds one to a seed of the start time times 32, kept to 32 bits: 0 * 32 + 1 gives
// 00000001. text always pads to eight lower-case hex digits.
TEST(MsgIdSerial, EightHexDigitsAndWrapsAt32Bits) {
  MsgIdSerial s(0);
  EXPECT_EQ(MsgIdSerial::text(s.next()), "00000001");
  EXPECT_EQ(MsgIdSerial::text(0xDEADBEEFu), "deadbeef");
  // A start time whose product with 32 passes 32 bits keeps eight digits.
  MsgIdSerial big(static_cast<std::time_t>(0x7FFFFFFFLL));
  const std::string t = MsgIdSerial::text(big.next());
  EXPECT_EQ(t.size(), 8u);
  EXPECT_EQ(t, "ffffffe1");  // 0x7FFFFFFF * 32 = 0xFFFFFFFE0 -> low 32 bits + 1
}

// The first call counts the lines of the file into cache (3) and picks line number r mod count,
// with 0 meaning the last line. r = 2 picks "two". Trailing spaces and tabs are cut from the
// picked line.
TEST(RandomLine, PicksByRandomValueAndHandlesEmptyAndMissingFiles) {
  kvtest::TempDir tmp;
  kvtest::writeBytes(tmp.file("lines.txt"), "one  \ntwo\nthree\t \n");
  std::int32_t cache = 0;
  std::uint32_t r = 2;
  auto rnd = [&] { return r; };
  EXPECT_EQ(randomLine(tmp.file("lines.txt"), cache, rnd), "two");
  EXPECT_EQ(cache, 3);
  r = 3;  // 3 mod 3 = 0: the last line
  EXPECT_EQ(randomLine(tmp.file("lines.txt"), cache, rnd), "three");
  r = 1;
  EXPECT_EQ(randomLine(tmp.file("lines.txt"), cache, rnd), "one");
  // A missing file gives the previous pick back.
  EXPECT_EQ(randomLine(tmp.file("missing"), cache, rnd), "one");
  // An empty file gives an empty text instead of dividing by zero.
  kvtest::writeBytes(tmp.file("empty.txt"), "");
  std::int32_t emptyCache = 0;
  EXPECT_EQ(randomLine(tmp.file("empty.txt"), emptyCache, rnd), "");
  // Lines longer than 79 characters count as several pieces.
  kvtest::writeBytes(tmp.file("long.txt"), std::string(100, 'a') + "\nb\n");
  std::int32_t longCache = 0;
  r = 2;
  EXPECT_EQ(randomLine(tmp.file("long.txt"), longCache, rnd), std::string(21, 'a'));
  EXPECT_EQ(longCache, 3);
}
