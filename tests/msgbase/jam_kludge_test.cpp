// Subfields shown as control lines on reading, and control lines written as
// subfields: the two directions must give each other back.
#include <gtest/gtest.h>

#include <string>

#include "editor/msgbase/jam/jam_kludge.h"
#include "editor/msgbase/jam/jam_subfield.h"

namespace {

namespace sf = JamSubfieldId;
using jam::LinePlace;

// One round-trip case: a subfield id and its data, the control line subfieldLine builds from them,
// and whether that line goes before or after the message text.
struct LineCase {
  std::uint16_t id;
  std::string_view data;
  std::string_view line;
  LinePlace place;
};

// FTS kludges and unknown ids such as 4711 print as their data behind a 0x01, while attach,
// request and bin data are quoted inside a "JAM-subfield [name]" line; Via, SEEN-BY, PATH and
// FLAGS are the only lines placed after the text.
constexpr LineCase kLineCases[] = {
    {sf::kMsgId, "2:250/1 0badcafe", "\x01MSGID: 2:250/1 0badcafe\n", LinePlace::kBeforeText},
    {sf::kReplyId, "2:250/2 12345678", "\x01REPLY: 2:250/2 12345678\n", LinePlace::kBeforeText},
    {sf::kPid, "Korvane 1.51", "\x01PID: Korvane 1.51\n", LinePlace::kBeforeText},
    {sf::kTzUtcInfo, "0100", "\x01TZUTC: 0100\n", LinePlace::kBeforeText},
    {sf::kFtsKludge, "CHRS: CP437 2", "\x01" "CHRS: CP437 2\n", LinePlace::kBeforeText},
    {4711, "odd id", "\x01odd id\n", LinePlace::kBeforeText},
    {sf::kEnclFile, "a.zip", "\x01JAM-subfield [attach]: \"a.zip\"\n", LinePlace::kBeforeText},
    {sf::kEnclFreq, "FILES", "\x01JAM-subfield [request]: \"FILES\"\n", LinePlace::kBeforeText},
    {sf::kEmbinDat, "xy", "\x01JAM-subfield [bin]: \"xy\"\n", LinePlace::kBeforeText},
    {sf::kTrace, "2:250/1 @20240101.120000 x", "\x01Via 2:250/1 @20240101.120000 x\n", LinePlace::kAfterText},
    {sf::kSeenBy2D, "250/1 2 3", "SEEN-BY: 250/1 2 3\n", LinePlace::kAfterText},
    {sf::kPath2D, "250/1", "\x01PATH: 250/1\n", LinePlace::kAfterText},
    {sf::kFlags, "DIR IMM", "\x01" "FLAGS DIR IMM\n", LinePlace::kAfterText},
};

// Each case runs both directions: subfieldLine gives the line and its place, then kludgeOf must
// recover the id and data from that line, and isTrailingKludge must agree with kAfterText.
TEST(JamKludge, SubfieldsBecomeLinesAndLinesGiveThemBack) {
  for (const auto& c : kLineCases) {
    std::string line;
    EXPECT_EQ(jam::subfieldLine(c.id, c.data, line), c.place) << c.id;
    EXPECT_EQ(line, c.line) << c.id;
    const jam::Kludge k = jam::kludgeOf(line);
    // An unknown id leaves no trace of itself in the line, so it reads back as a plain FTS kludge
    // carrying the same data.
    const std::uint16_t wantId = c.id == 4711 ? sf::kFtsKludge : c.id;
    EXPECT_EQ(k.id, wantId) << c.line;
    EXPECT_EQ(k.data, c.data) << c.line;
    EXPECT_EQ(jam::isTrailingKludge(line), c.place == LinePlace::kAfterText) << c.line;
  }
}

// Addresses, names and subject are not shown as control lines, so the place is kNone and the
// output string is emptied rather than left holding "stale".
TEST(JamKludge, HeaderSubfieldsMakeNoLine) {
  for (std::uint16_t id : {sf::kOAddress, sf::kDAddress, sf::kSenderName, sf::kReceiverName,
                           sf::kSubject}) {
    std::string line = "stale";
    EXPECT_EQ(jam::subfieldLine(id, "x", line), LinePlace::kNone) << id;
    EXPECT_EQ(line, "");
  }
}

TEST(JamKludge, DataCannotBreakTheLine) {
  std::string line;
  // The explicit length 10 keeps the NUL and "tail" in the view: CR and LF each become a blank and
  // the data ends at the NUL, so the line has exactly one newline.
  jam::subfieldLine(sf::kPid, std::string_view("a\rb\nc\0tail", 10), line);
  EXPECT_EQ(line, "\x01PID: a b c\n");
}

// kludgeOf folds case when matching prefixes, needs no leading 0x01 or trailing newline, and stops
// the data at the first newline; any line it cannot map is kept whole as an FTS kludge, minus the
// 0x01 and the newline.
TEST(JamKludge, WritingMatchesPrefixesWithoutCase) {
  struct Case {
    std::string_view line;
    std::uint16_t id;
    std::string_view data;
  };
  static constexpr Case kCases[] = {
      {"\x01msgid: 1:2/3 abc\n", sf::kMsgId, "1:2/3 abc"},
      {"\x01Path: 2:250/1 2\n", sf::kPath2D, "2:250/1 2"},
      {"seen-by: 1/2", sf::kSeenBy2D, "1/2"},
      // Without the blank after the colon the line is no MSGID subfield but
      // survives whole as a kludge.
      {"\x01MSGID:1:2/3 abc\n", sf::kFtsKludge, "MSGID:1:2/3 abc"},
      // PATH without its colon, as older readers gave it.
      {"\x01PATH 2:250/1\n", sf::kFtsKludge, "PATH 2:250/1"},
      {"\x01INTL 2:250/2 2:250/1\nrest", sf::kFtsKludge, "INTL 2:250/2 2:250/1"},
      {"AREA:FIDO\n", sf::kFtsKludge, "AREA:FIDO"},
      {"\x01JAM-subfield [attach]: \"unterminated\n", sf::kFtsKludge,
       "JAM-subfield [attach]: \"unterminated"},
      {"\x01JAM-subfield [nosuch]: \"x\"\n", sf::kFtsKludge, "JAM-subfield [nosuch]: \"x\""},
  };
  for (const auto& c : kCases) {
    const jam::Kludge k = jam::kludgeOf(c.line);
    EXPECT_EQ(k.id, c.id) << c.line;
    EXPECT_EQ(k.data, c.data) << c.line;
  }
  // MSGID is a kludge too, but it belongs before the text, so only after-text lines count as
  // trailing.
  EXPECT_FALSE(jam::isTrailingKludge("plain text\n"));
  EXPECT_FALSE(jam::isTrailingKludge("\x01MSGID: x\n"));
}

}  // namespace
