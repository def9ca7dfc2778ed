/*
 * Checks processText, which turns a record's body lines into the reader's text. The show options
 * decide which control, hidden and quote lines stay. Control lines and Internet headers fill
 * record fields whether shown or not, and the area label comes from an AREA line. A charset named
 * in the text translates the body lines and header names through the given maps, while control
 * lines keep their stored bytes. The helpers below build bodies and rules; the tests check the
 * record after processText, which empties rec.bodyLines.
 */
#include "editor/compose/readtext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "editor/msgbase/msgbase.h"

namespace {

using ::testing::ElementsAre;

// Lines beginning with a prefix in this list count as hidden, so under rules() a SEEN-BY line is
// kept only with showopt::kHidden.
const std::vector<std::string> kHidden{"SEEN-BY"};
// An empty set of maps, the default of rules() for the tests that do not look at translation.
const CharMaps kNoMaps;

// Clears the body before appending, so the record holds just these lines in this order.
void setBody(MsgRecord& rec, std::initializer_list<const char*> lines) {
  rec.bodyLines.reset();
  for (const char* l : lines) rec.bodyLines.append(l);
}

// Flattens the processed text to its line strings, so a whole result compares against a vector in
// one assertion.
std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

// Builds the rules for one area kind and show mask, with the format fixed to JAM and kHidden as
// the hidden prefixes. The rules keep pointers, so hiddenPrefixes and maps must outlive every
// processText call that uses them; the file-scope objects and each test's local maps do.
ReadTextRules rules(int kind, std::uint8_t show, const CharMaps* maps = &kNoMaps) {
  ReadTextRules r;
  r.kind = kind;
  r.format = baseformat::kJam;
  r.showOptions = show;
  r.hiddenPrefixes = &kHidden;
  r.maps = maps;
  return r;
}

// A body with one line of every sort the show options decide on.
void mixedBody(MsgRecord& rec) {
  // Seven lines: two control lines, plain text, a quote with MB> initials, a tear line and a
  // SEEN-BY line matching kHidden. Under every mask the plain lines and the tear line stay.
  setBody(rec, {"\x01MSGID: 2:240/1 1234abcd\n", "Hello,\n", "MB> quoted\n", "reply\n",
                "--- tear\n", "SEEN-BY: 240/1\n", "\x01PATH: 240/1\n"});
}

TEST(ReadText, ShowOptionsRemoveKludgesHiddenAndQuotes) {
  struct Case {
    std::uint8_t show;
    std::vector<std::string> want;
  };
  // Each bit brings back its own kind of line: kKludges the MSGID and PATH lines, kHidden the
  // SEEN-BY line, kQuotes the MB> line. With 0 only the plain text and the tear line remain.
  const std::vector<Case> cases = {
      {0, {"Hello,\n", "reply\n", "--- tear\n"}},
      {showopt::kKludges,
       {"\x01MSGID: 2:240/1 1234abcd\n", "Hello,\n", "reply\n", "--- tear\n", "\x01PATH: 240/1\n"}},
      {showopt::kHidden, {"Hello,\n", "reply\n", "--- tear\n", "SEEN-BY: 240/1\n"}},
      {showopt::kQuotes, {"Hello,\n", "MB> quoted\n", "reply\n", "--- tear\n"}},
      {showopt::kHidden | showopt::kKludges | showopt::kQuotes,
       {"\x01MSGID: 2:240/1 1234abcd\n", "Hello,\n", "MB> quoted\n", "reply\n", "--- tear\n",
        "SEEN-BY: 240/1\n", "\x01PATH: 240/1\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.show));
    MsgRecord rec;
    mixedBody(rec);
    ReadText out = processText(rec, rules(areakind::kEcho, c.show));
    EXPECT_EQ(texts(out.text), c.want);
    // processText moves the lines out of the record, so the body is empty whatever was shown.
    EXPECT_TRUE(rec.bodyLines.empty());
    // Control lines are recognised whether shown or not.
    EXPECT_STREQ(rec.msgId, "2:240/1 1234abcd");
    // The node is taken from the MSGID address 2:240/1.
    EXPECT_EQ(rec.orig.this_aka.node, 1);
  }
}

TEST(ReadText, KludgeLinesAreMarked) {
  MsgRecord rec;
  mixedBody(rec);
  // 0xFF sets every show bit, so all seven lines stay and their marks line up with mixedBody's
  // order.
  ReadText out = processText(rec, rules(areakind::kEcho, 0xFF));
  std::vector<int> marks;
  for (const LINE& l : out.text) marks.push_back(l.kludge);
  // Only MSGID and PATH are marked; the SEEN-BY line is hidden text, not a control line.
  EXPECT_THAT(marks, ElementsAre(1, 0, 0, 0, 0, 0, 1));
}

TEST(ReadText, InternetHeadersInNewsAreas) {
  MsgRecord rec;
  // The header block runs up to the blank line. The tab-indented line continues References, and
  // the From: line after the blank line is body text.
  setBody(rec, {"From: Jane Doe <jane@example.org>\r\n", "Sender: gate@example.org\n",
                "Reply-To: replies@example.org\n", "Message-ID: <abc@example.org>\n",
                "References: <r1@x> <r2@x>\n", "\t<r3@x>\n", "Subject: hi\n", "\n",
                "From: this is body text\n", "Body.\n"});
  ReadText out = processText(rec, rules(areakind::kNews, 0));
  // The \r before the line end is not part of the stored value.
  EXPECT_STREQ(rec.inetFrom, "Jane Doe <jane@example.org>");
  // Sender fills replyTo2 and Reply-To fills replyAddr.
  EXPECT_STREQ(rec.replyTo2, "gate@example.org");
  EXPECT_STREQ(rec.replyAddr, "replies@example.org");
  EXPECT_STREQ(rec.inetMsgId, "<abc@example.org>");
  // The folded References header gives one entry per message id, the continuation's id included.
  EXPECT_THAT(rec.headerList, ElementsAre("<r1@x>", "<r2@x>", "<r3@x>"));
  // No control line names a charset, so the news area is taken as LATIN-1 at level 2.
  EXPECT_STREQ(rec.charset, "LATIN-1 2");
  // Headers are kludges: hidden unless kludges are shown; the body stays.
  EXPECT_THAT(texts(out.text), ElementsAre("\n", "From: this is body text\n", "Body.\n"));

  MsgRecord shown;
  setBody(shown, {"From: a@b\n", "\n", "x\n"});
  // In an email area with kludges shown, the header line stays and is marked, while the blank line
  // that ends the block is not marked.
  ReadText all = processText(shown, rules(areakind::kEmail, showopt::kKludges));
  EXPECT_EQ(all.text.size(), 3u);
  EXPECT_EQ(all.text.head()->kludge, 1);
  EXPECT_EQ(all.text.head()->next->kludge, 0);
}

TEST(ReadText, NewsHeaderBlockEndsAtTheFirstLineThatIsNoHeader) {
  MsgRecord rec;
  // The first line is no header, so no header block is read and the From: line below it stays
  // text.
  setBody(rec, {"Hello all, here: is text\n", "From: not a header now\n"});
  ReadText out = processText(rec, rules(areakind::kNews, 0));
  EXPECT_EQ(out.text.size(), 2u);
  EXPECT_STREQ(rec.inetFrom, "");
}

TEST(ReadText, LongHeaderValuesAreCut) {
  MsgRecord rec;
  const std::string id(150, 'i');
  setBody(rec, {("Message-Id: " + id + "\n").c_str(), "\n"});
  processText(rec, rules(areakind::kNews, 0));
  // A 150-character Message-Id is stored as its first 99 characters.
  EXPECT_EQ(std::string(rec.inetMsgId), id.substr(0, 99));
}

TEST(ReadText, RfcFromAndFromKludge) {
  struct Case {
    std::vector<const char*> body;
    const char* want;
  };
  const std::vector<Case> cases = {
      {{"\x01RFC-From: a@b.c\n", "text\n"}, "a@b.c"},
      // From: counts only with a REPLYTO and no RFC-From, wherever they stand.
      {{"\x01" "From: x@y.z\n", "\x01REPLYTO 2:2/0 UUCP\n"}, "x@y.z"},
      {{"\x01" "From: x@y.z\n"}, ""},
      {{"\x01" "From: x@y.z\n", "\x01REPLYTO 2:2/0 UUCP\n", "\x01RFC-From: r@f.c\n"}, "r@f.c"},
      // A plain "From:" line is text.
      {{"From: x@y.z\n", "\x01REPLYTO 2:2/0 UUCP\n"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    MsgRecord rec;
    for (const char* l : c.body) rec.bodyLines.append(l);
    // These cases run in a netmail area.
    processText(rec, rules(areakind::kNet, 0));
    EXPECT_STREQ(rec.inetFrom, c.want);
  }
}

TEST(ReadText, AreaLabel) {
  const std::string longTag(60, 'T');
  struct Case {
    std::vector<std::string> body;
    std::string want;
  };
  // The tag comes from an AREA line at the top of the body or from an AREA control line anywhere.
  // It ends at the first space and is cut to 49 characters, and an empty tag gives an empty label.
  const std::vector<Case> cases = {
      {{"AREA:FIDO.TEST\n", "text\n"}, "FIDO.TEST"},
      {{"text\n", "\x01" "AREA:KLUDGE.TAG\n"}, "KLUDGE.TAG"},
      {{"text\n", "AREA:NOT.FIRST\n"}, ""},
      {{"AREA:TAG with words\n"}, "TAG"},
      {{"AREA:" + longTag + "\n"}, longTag.substr(0, 49)},
      {{"AREA:\n"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    MsgRecord rec;
    for (const auto& l : c.body) rec.bodyLines.append(l);
    EXPECT_EQ(processText(rec, rules(areakind::kEcho, 0)).areaLabel, c.want);
  }
}

TEST(ReadText, CharsetTranslationSparesControlLines) {
  CharMaps maps;
  CharMap latin;
  // A level-2 map from LATIN-1 to IBMPC. The entries hold two bytes for each character above 127,
  // starting at index 2*(c-128); with only the second byte set, the character is replaced by that
  // one byte.
  latin.level = 2;
  latin.source = "LATIN-1";
  latin.target = "IBMPC";
  latin.entries[2 * (0xE9 - 128) + 1] = 0x82;  // e acute
  maps.readLevel2.push_back(latin);

  MsgRecord rec;
  setField(rec.from, "Ren\xE9");
  setField(rec.to, "Andr\xE9");
  setField(rec.subject, "Caf\xE9");
  setBody(rec, {"\x01" "CHRS: LATIN-1 2\n", "\x01X: caf\xE9\n", "caf\xE9\n"});
  ReadText out = processText(rec, rules(areakind::kEcho, showopt::kKludges, &maps));
  // The CHRS line and the other control line keep their stored bytes; only the plain text line is
  // translated.
  EXPECT_THAT(texts(out.text), ElementsAre("\x01" "CHRS: LATIN-1 2\n", "\x01X: caf\xE9\n", "caf\x82\n"));
  // The header box shows the record's names and subject, written in the
  // same character set.
  EXPECT_STREQ(rec.from, "Ren\x82");
  EXPECT_STREQ(rec.to, "Andr\x82");
  EXPECT_STREQ(rec.subject, "Caf\x82");

  // News text is LATIN-1 without a control line saying so.
  MsgRecord news;
  setBody(news, {"Subject: caf\xE9\n", "\n", "caf\xE9\n"});
  // News headers count as control lines, yet they are translated together with the body.
  ReadText n = processText(news, rules(areakind::kNews, showopt::kKludges, &maps));
  EXPECT_THAT(texts(n.text), ElementsAre("Subject: caf\x82\n", "\n", "caf\x82\n"));

  // No charset, or an unknown one: the text stays.
  MsgRecord plain;
  // There is no map for KOI8-R, so the text line stays as stored; show 0 hides the CHRS line.
  setBody(plain, {"\x01" "CHRS: KOI8-R 2\n", "caf\xE9\n"});
  ReadText p = processText(plain, rules(areakind::kEcho, 0, &maps));
  EXPECT_THAT(texts(p.text), ElementsAre("caf\xE9\n"));
}

// The header box shows the names of the record: a name at its field's limit
// and the RFC sender of a news message are translated like the text.
TEST(ReadText, HeaderNamesAreTranslatedAndCut) {
  CharMaps maps;
  CharMap latin;
  latin.level = 2;
  latin.source = "LATIN-1";
  latin.target = "IBMPC";
  // The o diaeresis is replaced by one byte and the sharp s by two, so translation can make a name
  // longer.
  latin.entries[2 * (0xF6 - 128) + 1] = 0x94;  // o diaeresis
  latin.entries[2 * (0xDF - 128)] = 's';        // sharp s: "ss"
  latin.entries[2 * (0xDF - 128) + 1] = 's';
  maps.readLevel2.push_back(latin);

  MsgRecord news;
  setBody(news, {"From: J\xF6rg Stra\xDF" "e <js@example.org>\n", "\n", "text\n"});
  processText(news, rules(areakind::kNews, 0, &maps));
  EXPECT_STREQ(news.inetFrom, "J\x94rg Strasse <js@example.org>");

  MsgRecord full;
  // The translated name would run one byte past the field's limit, so the field keeps only the
  // first s of the sharp s.
  const std::string name = "J\xF6rg " + std::string(29, 'x') + "\xDF";  // 35 characters
  setField(full.from, name);
  // A 71-character subject: its translated last byte still fits.
  setField(full.subject, std::string(70, 's') + "\xF6");
  setBody(full, {"\x01" "CHRS: LATIN-1 2\n", "text\n"});
  processText(full, rules(areakind::kEcho, 0, &maps));
  EXPECT_EQ(fieldView(full.from), "J\x94rg " + std::string(29, 'x') + "s");
  EXPECT_EQ(fieldView(full.subject), std::string(70, 's') + "\x94");
}

}  // namespace
