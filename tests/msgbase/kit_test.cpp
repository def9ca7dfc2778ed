// The rules every format shares: line chains, text to lines and back, dates,
// the name hash and record clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/line.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgdate.h"
#include "editor/msgbase/textlines.h"
#include "testutil.h"

using kvtest::texts;

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(Line, InsertRemoveDestroyKeepLinksConsistent) {
  LineList list;
  LINE* a = list.append("a\n");
  LINE* c = a->insert("c\n");
  LINE* b = a->insert("b\n");  // directly after a
  EXPECT_EQ(texts(list.head()), (std::vector<std::string>{"a\n", "b\n", "c\n"}));
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(c->prev, b);
  EXPECT_EQ(a->getsize(), 6u);
  EXPECT_EQ(c->getsize(), 2u);

  b->remove();
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->prev, a);

  list.append("");  // empty texts count 0
  EXPECT_EQ(list.head()->getsize(), 4u);
  EXPECT_EQ(list.size(), 3u);

  c->destroy();  // a becomes the end of the chain
  EXPECT_EQ(a->next, nullptr);
  list.erase(a);
  EXPECT_TRUE(list.empty());
}

TEST(Line, LongChainIsFreedWithoutRecursion) {
  LineList list;
  LINE* tail = list.append("x");
  for (int i = 0; i < 200000; ++i) tail = tail->insert("x");
  EXPECT_EQ(list.head()->getsize(), 200001u);
  list.reset();  // a recursive destructor would overflow the stack here
  EXPECT_TRUE(list.empty());
}

TEST(TextLines, BytesBecomeLines) {
  struct Case {
    std::string in;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"", {""}},                                  // empty text: one empty line
      {"no cr", {"no cr\n"}},                      // no carriage return: "\n" appended
      {"a\rb\r", {"a\n", "b\n"}},
      {"a\r\nb", {"a\n", "b\n"}},                  // line feeds dropped
      {std::string("x\x8Dy\0z\r", 7), {"xyz\n"}},  // soft CR and NUL dropped
      {"\x0b\x0c\r", {"\x0b\x0c\n"}},              // 11 and 12 kept
      {"\r\r", {"\n", "\n"}},
      {"\x01MSGID: 1:2/3 1\rtext\r", {"\x01MSGID: 1:2/3 1\n", "text\n"}},
  };
  for (const auto& c : cases) {
    LineList l = textToLines(bytesOf(c.in));
    EXPECT_EQ(texts(l.head()), c.want) << testing::PrintToString(c.in);
  }
}

// Byte 141 is a letter in every 8-bit code page (CP866 capital "EN", the
// first byte of "Nina" below); only without a charset, or in a 7-bit one, is
// it a soft carriage return.
TEST(TextLines, Byte141StaysInEightBitCharsets) {
  const std::string nina = "\x8D\xA8\xAD\xA0: \x8D\x85\x92";  // CP866 for the name and "NET"
  const std::string dropped = "\xA8\xAD\xA0: \x85\x92";
  struct Case {
    std::string before;  // a control line the format keeps outside the text
    std::string text;
    std::string wantBody;  // the lines that are no control lines, joined
  };
  const Case cases[] = {
      {"", "\x01" "CHRS: CP866 2\r" + nina + "\r", nina + "\n"},
      {"", nina + "\r\x01" "CHARSET: cp866 2\r", nina + "\n"},  // a later control line counts too
      {"", "\x01" "CHRS: LATIN-1\r" + nina, nina + "\n"},        // no level: 8-bit unless a 7-bit name
      {"", "\x01" "CHRS: IBMPC 2\r" + nina + "\r", nina + "\n"},
      {"", "\x01" "CHRS: UTF-8 4\r" + nina + "\r", nina + "\n"},
      {"\x01" "CHRS: CP866 2\n", nina + "\r", nina + "\n"},      // JAM subfield or Squish control block
      {"", nina + "\r", dropped + "\n"},                          // no charset
      {"", "\x01" "CHRS: ASCII 1\r" + nina + "\r", dropped + "\n"},
      {"", "\x01" "CHRS: SWEDISH\r" + nina + "\r", dropped + "\n"},
      {"", "\x01" "CHRS: CP866 2\r\x01" "CHRS: ASCII 1\r" + nina + "\r", dropped + "\n"},  // the last one
      {"", "CHRS: CP866 2\r" + nina + "\r", "CHRS: CP866 2\n" + dropped + "\n"},  // not a control line
      {"", "\x01" "CHRS: ASCII 1\r\x8D\x8D", ""},  // nothing left: no last line
  };
  for (const Case& c : cases) {
    LineList before;
    if (!c.before.empty()) before.append(c.before);
    LineBuilder b;
    for (std::size_t off = 0; off < c.text.size(); off += 3) b.feed(bytesOf(c.text.substr(off, 3)));
    LineList l = b.finish(before.head());
    std::string body;
    for (const std::string& t : texts(l.head()))
      if (!t.starts_with('\x01')) body += t;
    EXPECT_EQ(body, c.wantBody) << testing::PrintToString(c.before + c.text);
  }
  // Without a charset a text of soft returns alone is an empty text.
  EXPECT_EQ(texts(textToLines(bytesOf("\x8D\x8D")).head()), std::vector<std::string>{""});
}

TEST(TextLines, EightBitCharsetValues) {
  struct Case {
    const char* value;
    bool keeps;
  };
  const Case cases[] = {{"", false},           {"CP866 2", true},   {"LATIN-1 2", true}, {"LATIN-1", true},
                        {"UTF-8 4", true},     {"IBMPC", true},     {"ASCII 1", false},  {"ascii", false},
                        {"VT100", false},      {"SWEDISH 1", false}, {"CP866 1", false}, {"KOI8-R 02", true}};
  for (const Case& c : cases) EXPECT_EQ(keepsByte141(c.value), c.keeps) << c.value;
}

TEST(TextLines, ChunkBoundariesDoNotSplitLines) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\r";
  LineBuilder b;
  for (std::size_t off = 0; off < text.size(); off += 7)
    b.feed(bytesOf(text.substr(off, 7)));
  LineList l = b.finish();
  ASSERT_EQ(l.size(), 500u);
  EXPECT_EQ(l.head()->next->text, "line 1\n");
}

TEST(TextLines, LinesBecomeStoredBytes) {
  LineList l;
  l.append("a\n");
  l.append("");  // skipped
  l.append("b");
  l.append("c\n");
  std::string out;
  appendLineBytes(l.head(), out);
  EXPECT_EQ(out, "a\rbc\r");
  EXPECT_EQ(l.head()->text, "a\n");  // the chain is left alone
}

TEST(MsgDate, TwoDigitYearRules) {
  struct Case {
    int tmYear, full;
  };
  const Case cases[] = {{80, 1980}, {99, 1999}, {0, 2000}, {79, 2079},
                        {124, 2024}, {100, 2000}, {180, 1980}};
  for (const auto& c : cases) EXPECT_EQ(fullYear(c.tmYear), c.full) << c.tmYear;
}

TEST(MsgDate, DosWordsRoundTripAndStoreTwoDigitYears) {
  std::tm t{};
  t.tm_year = 124;  // 2024, as compose leaves it
  t.tm_mon = 11;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  const std::uint16_t d = packDosDate(t), tw = packDosTime(t);
  EXPECT_EQ(d >> 9, 44);  // years since 1980
  std::tm back{};
  unpackDosDateTime(d, tw, back);
  EXPECT_EQ(back.tm_year, 24);
  EXPECT_EQ(back.tm_mon, 11);
  EXPECT_EQ(back.tm_mday, 31);
  EXPECT_EQ(back.tm_hour, 23);
  EXPECT_EQ(back.tm_min, 59);
  EXPECT_EQ(back.tm_sec, 58);  // two-second resolution
}

TEST(MsgDate, UnixStampsUseWallClockFieldsWithJamYearRule) {
  std::tm t{};
  t.tm_year = 70;
  t.tm_mday = 1;
  EXPECT_EQ(toUnixLocal(t), 0u);
  t.tm_year = 69;  // 2069 under the JAM rule, not 1969
  t.tm_mon = 0;
  t.tm_mday = 1;
  std::tm back{};
  fromUnixLocal(toUnixLocal(t), back);
  EXPECT_EQ(back.tm_year, 69);
  t.tm_year = 124;
  t.tm_mon = 6;
  t.tm_mday = 4;
  t.tm_hour = 12;
  EXPECT_EQ(toUnixLocal(t), 1720094400u);  // 2024-07-04 12:00:00 as if UTC
}

TEST(NameHash, FoldsCaseAndHighNibble) {
  EXPECT_EQ(nameHash(""), 0u);
  EXPECT_EQ(nameHash("Ab"), 0x672u);  // ('a' << 4) + 'b'
  EXPECT_EQ(nameHash("AB"), nameHash("ab"));
  // Eight characters push bits into the top nibble, which is folded back
  // with OR and the result kept to 31 bits.
  const std::uint32_t h = nameHash("zzzzzzzzzzzz");
  EXPECT_EQ(h & 0x80000000u, 0u);
  EXPECT_NE(h, 0u);
  EXPECT_NE(nameHash("Sysop One"), nameHash("Sysop Two"));
}

TEST(MsgRecord, ClearKeepsIdentityTextsResetZeroesAll) {
  MsgRecord r;
  setField(r.from, "A very long sender name that does not fit in the field");
  EXPECT_EQ(fieldView(r.from).size(), 35u);
  setField(r.msgId, "2:240/1 12345678");
  r.attr = attr::kPvt;
  r.replies[3] = 9;
  r.bodyLines.append("x\n");
  r.clear();
  EXPECT_EQ(fieldView(r.from), "");
  EXPECT_EQ(r.attr, 0u);
  EXPECT_EQ(r.replies[3], 0u);
  EXPECT_TRUE(r.bodyLines.empty());
  EXPECT_EQ(fieldView(r.msgId), "2:240/1 12345678");
  r.reset();
  EXPECT_EQ(fieldView(r.msgId), "");
}

// A lastread is a message number found through the base's table: a closed
// base has none and must refuse, not store 0 over the user's position. The
// message list can outlive its base when the reader moves to another area.
TEST(Lastread, AClosedBaseRefusesToStoreIt) {
  for (const int format : {baseformat::kFido, baseformat::kHudson, baseformat::kJam, baseformat::kSquish}) {
    SCOPED_TRACE(format);
    kvtest::TempDir dir;
    MsgBaseParams p;
    p.format = format;
    p.path = format == baseformat::kFido || format == baseformat::kHudson ? dir.path() : dir.file("area");
    p.board = 1;
    p.user = 1;
    p.jamUserKey = 1;
    if (format == baseformat::kHudson) {
      ASSERT_TRUE(createHudsonBase(dir.path()));
    }
    auto base = createMsgBase(p);
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->open());
    for (int i = 0; i < 3; ++i) {
      base->record.reset();
      setField(base->record.from, "Sender");
      setField(base->record.to, "All");
      setField(base->record.subject, "Message " + std::to_string(i));
      base->record.written.tm_year = 126;
      base->record.written.tm_mday = 1;
      base->record.bodyLines.append("Text\n");
      ASSERT_TRUE(base->writeMsg(0));
    }
    ASSERT_TRUE(base->setLastRead(2));
    base->close();
    EXPECT_FALSE(base->setLastRead(3));
    ASSERT_TRUE(base->open());
    EXPECT_EQ(base->getLastRead(), 2);
    base->close();
  }
}
