// Message search: matching, the quick-search syntax, the search files and
// the walk over one base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/msgbase/create.h"
#include "editor/msgbase/search/msgsearch.h"
#include "editor/msgbase/search/searchfile.h"
#include "editor/msgbase/search/searchscan.h"
#include "testutil.h"

namespace {

using namespace searchbit;

// One case for matchText: text, search bits and match mode from matchmode, the line searched, and
// whether a match is expected.
struct TextCase {
  const char* text;
  std::uint32_t bits;
  int mode;
  const char* line;
  bool want;
};

TEST(SearchMatch, OneEntryAgainstOneText) {
  static const TextCase kCases[] = {
      // Whole word: free on both sides, or at an end of the line.
      {"he", kWord, matchmode::kPlain, "he said", true},
      {"he", kWord, matchmode::kPlain, "(he)", true},
      {"he", kWord, matchmode::kPlain, "the", false},
      {"he", kWord, matchmode::kPlain, "here", false},
      {"he", kWord, matchmode::kPlain, "so said he", true},
      {"he", kWord, matchmode::kPlain, "he", true},
      // A later whole word counts even when the first occurrence is inside a word.
      {"he", kWord, matchmode::kPlain, "then he left", true},
      {"he", 0, matchmode::kPlain, "THE", true},
      {"he", kCase, matchmode::kPlain, "THE", false},
      {"HE", kCase, matchmode::kPlain, "tHE", true},
      // Pattern mode: wildcards work, with W the text is taken literally.
      {"a*c", 0, matchmode::kPattern, "xx abbbc yy", true},
      {"a?c", 0, matchmode::kPattern, "ABC", true},
      {"a?c", kCase, matchmode::kPattern, "ABC", false},
      {"a*c", kWord, matchmode::kPattern, "xx abbbc yy", false},
      {"a*c", kWord, matchmode::kPattern, "xx a*c yy", true},
      {"a*c", 0, matchmode::kPlain, "xx abbbc yy", false},
      {"word", 0, matchmode::kPattern, "word", true},
      // N inverts.
      {"he", kNot, matchmode::kPlain, "she", false},
      {"he", kNot, matchmode::kPlain, "it", true},
      {"he", kNot | kWord, matchmode::kPlain, "the", true},
  };
  for (const TextCase& c : kCases) {
    // kBody is added to every case, so each entry carries a place besides the bits under test.
    const SearchEntry e{c.text, c.bits | kBody};
    EXPECT_EQ(matchText(e, c.line, c.mode), c.want)
        << c.text << " bits " << c.bits << " mode " << c.mode << " in '" << c.line << "'";
  }
}

// Builds a record with the given header fields. Each line gets its own "\n", so the body holds one
// line per element.
MsgRecord message(std::vector<std::string> lines, const char* from = "Olaf Brenner", const char* to = "All",
                  const char* subject = "Greetings") {
  MsgRecord r;
  setField(r.from, from);
  setField(r.to, to);
  setField(r.subject, subject);
  for (std::string& l : lines) r.bodyLines.append(l + "\n");
  return r;
}

TEST(SearchMatch, OneEntryAgainstAMessage) {
  // The first line starts with \x01, which makes it a control line. MSGID is therefore found with
  // kControl but not with kBody, and "invoice" only in the two body lines.
  const MsgRecord m = message({"\x01MSGID: 2:240/1 1234abcd", "the invoice is due", "invoice again"});
  struct Case {
    const char* text;
    std::uint32_t bits;
    bool want;
  };
  // For "invoice" with kBody|kNot, both body lines hold the text, so the negation fails. "due" is
  // missing from "invoice again", so its negation succeeds. The last case names no place at all.
  static const Case kCases[] = {
      {"invoice", kBody, true},
      {"invoice", kControl, false},
      {"MSGID", kControl, true},
      {"MSGID", kBody, false},
      {"olaf", kFrom, true},
      {"olaf", kTo | kSubject, false},
      {"greet", kSubject, true},
      // N with B: one body line without the text is enough.
      {"invoice", kBody | kNot, false},
      {"due", kBody | kNot, true},
      // A blank text, or no place, never matches, not even negated.
      {"   ", kBody | kNot, false},
      {"", kBody | kFrom | kNot, false},
      {"invoice", kWord | kCase, false},
  };
  for (const Case& c : kCases) {
    std::string found;
    EXPECT_EQ(matchMessage(SearchEntry{c.text, c.bits}, m, matchmode::kPlain, &found), c.want)
        << c.text << " bits " << c.bits;
  }
}

TEST(SearchMatch, AGroupNeedsAllItsEntriesAndTheFoundTextIsCut) {
  const MsgRecord m = message({"alpha beta"});
  const std::string longText(60, 'x');
  // The first group fails because no line has "gamma". The empty middle group does not count as a
  // match. The third group matches, and found holds "beta", the text of its last entry.
  std::vector<SearchGroup> groups = {
      {{"alpha", kBody}, {"gamma", kBody}},
      {},
      {{"alpha", kBody}, {"beta", kBody}},
  };
  std::string found;
  EXPECT_TRUE(messageFound(groups, m, matchmode::kPlain, &found));
  EXPECT_EQ(found, "beta");
  // With only the failing group and the empty group left, messageFound returns false.
  groups.erase(groups.begin() + 2);
  EXPECT_FALSE(messageFound(groups, m, matchmode::kPlain));

  const MsgRecord l = message({"<" + longText + ">"});
  ASSERT_TRUE(matchMessage(SearchEntry{longText, kBody}, l, matchmode::kPlain, &found));
  // The found text is cut to kMaxFoundText characters, here taken from the 60 x's.
  EXPECT_EQ(found, std::string(kMaxFoundText, 'x'));
}

TEST(SearchMatch, ReadModeAndBitsField) {
  // Read mode 1 is used when every entry looks only at header fields (from, to, subject). Any
  // kControl entry raises it to 2.
  EXPECT_EQ(searchReadMode(std::vector<SearchGroup>{{{"x", kFrom}}, {{"y", kSubject | kTo}}}), 1);
  EXPECT_EQ(searchReadMode(std::vector<SearchGroup>{{{"x", kFrom}}, {{"y", kControl}}}), 2);
  // The field is eleven characters: one letter slot per bit, in a fixed order, shown as "-" when
  // the bit is clear. kFrom fills the third slot and kNot the last.
  EXPECT_EQ(bitsField(0), "(----- ---)");
  EXPECT_EQ(bitsField(kAll), "(BKFTS WCN)");
  EXPECT_EQ(bitsField(kFrom | kNot), "(--F-- --N)");
}

TEST(QuickSearch, ParsesTermsIntoGroups) {
  struct Case {
    const char* line;
    bool backwards;
    std::vector<std::pair<std::string, std::uint32_t>> groups;
  };
  const std::string seventy(70, 'q');
  // A term with no place prefix searches kBody|kControl. "<" adds kFrom, ":" adds kSubject, and
  // "%" drops the body and control places. Empty terms between bars and prefix-only terms ("<",
  // "%>:") produce no group. A "-" counts as direction only at the very start, so in "<-x" it is
  // part of the text. The 70-character term keeps 67.
  const std::vector<Case> cases = {
      {"-<Smith|:invoice", true, {{"Smith", kBody | kControl | kFrom}, {"invoice", kBody | kControl | kSubject}}},
      {"%<Smith", false, {{"Smith", kFrom}}},
      {"+=!hello world ", false, {{"hello world ", kBody | kControl | kCase | kNot}}},
      {"a||<|b", false, {{"a", kBody | kControl}, {"b", kBody | kControl}}},
      {"", false, {}},
      {"-", true, {}},
      {"%>:", false, {}},
      {"<-x", false, {{"-x", kBody | kControl | kFrom}}},
      {seventy.c_str(), false, {{std::string(67, 'q'), kBody | kControl}}},
  };
  for (const Case& c : cases) {
    const QuickSearch q = parseQuickSearch(c.line);
    EXPECT_EQ(q.backwards, c.backwards) << c.line;
    ASSERT_EQ(q.groups.size(), c.groups.size()) << c.line;
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
      // Each parsed term becomes its own group of exactly one entry.
      ASSERT_EQ(q.groups[i].size(), 1u);
      EXPECT_EQ(q.groups[i][0].text, c.groups[i].first) << c.line;
      EXPECT_EQ(q.groups[i][0].bits, c.groups[i].second) << c.line;
    }
  }
}

TEST(QuickSearch, AppliesAsAPlainShowSearchAfterTheGroupsThere) {
  std::vector<SearchGroup> groups = {{{"old", kBody}}};
  SearchSettings s;
  s.scope = 2;
  s.start = 1;
  s.action = searchaction::kMove;
  s.matchMode = matchmode::kPattern;
  // The quick search is appended after the existing group, not in place of it. The settings are
  // reset to scope 0, start 0, show and plain matching. Direction becomes 1 because of the leading
  // "-".
  applyQuickSearch(parseQuickSearch("-new"), groups, s);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1][0].text, "new");
  EXPECT_EQ(s.direction, 1);
  EXPECT_EQ(s.scope, 0);
  EXPECT_EQ(s.start, 0);
  EXPECT_EQ(s.action, searchaction::kShow);
  EXPECT_EQ(s.matchMode, matchmode::kPlain);
}

// Views the string's bytes without copying, so the decoder reads exactly the encoded buffer.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

SearchFile sampleFile() {
  SearchFile f;
  f.description = "invoices from Smith";
  f.settings.scope = 1;
  f.settings.start = 1;
  f.settings.direction = 1;
  f.settings.action = searchaction::kCopy;
  f.settings.matchMode = matchmode::kPattern;
  f.settings.targetArea = 3;
  f.settings.actionText = "count";
  f.groups = {{{"Smith", kFrom | kWord}, {"invoice", kSubject | kCase}}, {{"x*y", kBody | kNot}}};
  return f;
}

TEST(SearchFileTest, RoundTrip) {
  const SearchFile f = sampleFile();
  const std::string bytes = encodeSearchFile(f);
  // Layout: a length byte plus the 19-byte description, 267 settings bytes, a 2-byte group count,
  // then per group a 2-byte entry count and 72 bytes per entry. That is 1+19+267+2+(2+144)+(2+72)
  // = 509.
  EXPECT_EQ(bytes.size(), 1 + f.description.size() + 267 + 2 + 2 + 2 * 72 + 2 + 72);
  // The second argument is the number of areas. Target 3 is below 10, so it survives.
  const auto back = decodeSearchFile(bytesOf(bytes), 10);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hasSettings);
  EXPECT_EQ(back->description, f.description);
  EXPECT_EQ(back->settings.scope, 1);
  EXPECT_EQ(back->settings.start, 1);
  EXPECT_EQ(back->settings.direction, 1);
  EXPECT_EQ(back->settings.action, searchaction::kCopy);
  EXPECT_EQ(back->settings.matchMode, matchmode::kPattern);
  EXPECT_EQ(back->settings.targetArea, 3);
  EXPECT_EQ(back->settings.actionText, "count");
  ASSERT_EQ(back->groups.size(), 2u);
  ASSERT_EQ(back->groups[0].size(), 2u);
  EXPECT_EQ(back->groups[0][1].text, "invoice");
  EXPECT_EQ(back->groups[0][1].bits, kSubject | kCase);
  EXPECT_EQ(back->groups[1][0].bits, kBody | kNot);
}

TEST(SearchFileTest, DamagedFilesNeverReachPastTheirBytes) {
  const std::string good = encodeSearchFile(sampleFile());
  const std::size_t settingsAt = 1 + sampleFile().description.size();
  const std::size_t groupsAt = settingsAt + 267;

  // Texts without terminators end at their field's limit.
  std::string noNul = good;
  // The action text starts 12 bytes into the settings. Filled across all 255 bytes, it decodes to
  // 254 characters. The first entry starts 4 bytes after the group count (group count plus entry
  // count), and its text is capped at 67.
  std::fill_n(noNul.begin() + static_cast<std::ptrdiff_t>(settingsAt + 12), 255, 'A');
  std::fill_n(noNul.begin() + static_cast<std::ptrdiff_t>(groupsAt + 4), 72, 'B');
  auto f = decodeSearchFile(bytesOf(noNul), 10);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->settings.actionText, std::string(254, 'A'));
  EXPECT_EQ(f->groups[0][0].text, std::string(67, 'B'));

  // Counts that promise more than the file holds.
  std::string counts = good;
  // This claims 0xffff groups, the first holding 0x2710 entries. After groupsAt+4 only 144+2+72 =
  // 218 bytes remain, which is three whole 72-byte entries plus 2 bytes. So one group of three
  // entries comes back.
  counts[groupsAt] = '\xff';
  counts[groupsAt + 1] = '\xff';
  counts[groupsAt + 2] = '\x10';
  counts[groupsAt + 3] = '\x27';
  f = decodeSearchFile(bytesOf(counts), 10);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->groups.size(), 1u);
  EXPECT_EQ(f->groups[0].size(), 3u);  // the bytes of three entries follow its count

  // Cut inside an entry: the whole entries before the cut stay.
  f = decodeSearchFile(bytesOf(good.substr(0, groupsAt + 4 + 72 + 10)), 10);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->groups.size(), 1u);
  EXPECT_EQ(f->groups[0].size(), 1u);

  // Ends before the settings or the group count: no groups.
  f = decodeSearchFile(bytesOf(good.substr(0, groupsAt - 5)), 10);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->hasSettings);
  EXPECT_TRUE(f->groups.empty());
  f = decodeSearchFile(bytesOf(good.substr(0, groupsAt + 1)), 10);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->hasSettings);
  EXPECT_TRUE(f->groups.empty());

  // A target outside the area list means none.
  for (std::size_t areas : {3u, 0u}) EXPECT_EQ(decodeSearchFile(bytesOf(good), areas)->settings.targetArea, -1);
  std::string negative = good;
  // The target area is the 16-bit field 10 bytes into the settings; these two bytes read as a
  // negative value.
  negative[settingsAt + 10] = '\xfe';
  negative[settingsAt + 11] = '\xff';
  EXPECT_EQ(decodeSearchFile(bytesOf(negative), 10)->settings.targetArea, -1);

  // A description longer than 56, or cut short, refuses the file.
  std::string longDesc = good;
  // The first byte is the description length. 57 exceeds the 56 limit. Five bytes cannot hold the
  // 19-byte description, and an empty buffer has no length byte at all.
  longDesc[0] = 57;
  EXPECT_FALSE(decodeSearchFile(bytesOf(longDesc), 10));
  EXPECT_FALSE(decodeSearchFile(bytesOf(good.substr(0, 5)), 10));
  EXPECT_FALSE(decodeSearchFile({}, 10));
}

TEST(SearchFileTest, SlotsOnDiskAndLongDescriptions) {
  kvtest::TempDir dir;
  // The slot number is written in decimal into the file name, inside the given directory.
  EXPECT_EQ(searchFilePath(dir.path(), 14), dir.path() + "/korved14.smr");
  const std::string path = searchFilePath(dir.path(), 3);
  // An empty slot gives neither a description nor a file.
  EXPECT_FALSE(searchSlotDescription(path));
  EXPECT_FALSE(loadSearchFile(path, 10));

  for (std::size_t len : {50u, 51u, 56u}) {
    SearchFile f = sampleFile();
    f.description = std::string(len, 'd');
    ASSERT_TRUE(saveSearchFile(path, f));
    const auto shown = searchSlotDescription(path);
    ASSERT_TRUE(shown);
    // The slot list shows a description of up to 50 characters. Lengths 51 to 56 show as empty
    // there, yet the full file still loads with the whole description.
    EXPECT_EQ(*shown, len <= 50 ? f.description : std::string()) << len;
    const auto loaded = loadSearchFile(path, 10);
    ASSERT_TRUE(loaded) << len;
    EXPECT_EQ(loaded->description, f.description);
    EXPECT_EQ(loaded->groups.size(), 2u);
  }
  // A save that cannot be written leaves the file as it was.
  SearchFile other = sampleFile();
  other.description = "other";
  // The target directory does not exist, so the save reports failure.
  EXPECT_FALSE(saveSearchFile(dir.path() + "/missing/korved0.smr", other));
}

// The walk over one *.MSG base.
class SearchScanTest : public kvtest::TempDirTest {
 protected:
  // Each test gets a fresh Fido-format base in its own temporary directory.
  void SetUp() override {
    MsgBaseParams p;
    p.format = baseformat::kFido;
    p.path = tmp.path();
    base = createMsgBase(p);
    ASSERT_TRUE(base && base->open());
  }
  void post(const char* from, const std::string& body) {
    // The shared record is reset first, so nothing from the previous post leaks in. writeMsg(0)
    // adds a new message rather than replacing the selected one.
    MsgRecord& r = base->record;
    r.reset();
    setField(r.from, from);
    setField(r.to, "All");
    setField(r.subject, "s");
    r.bodyLines.append(body);
    ASSERT_TRUE(base->writeMsg(0));
  }
  std::unique_ptr<MsgBase> base;
};

TEST_F(SearchScanTest, WalksBothWaysAndRemovesConsecutiveFinds) {
  post("a", "keep\n");
  post("b", "drop\n");
  post("c", "drop\n");
  post("d", "keep\n");
  post("e", "drop\n");
  const std::vector<SearchGroup> groups = {{{"drop", kBody}}};

  struct Case {
    ScanRange range;
    std::vector<std::int32_t> want;
  };
  // The second argument is a position. With the last argument false, the walk starts beside that
  // position and skips it: forward from 3 reaches only 5, and backward from 3 reaches only 2.
  const Case cases[] = {
      {scanRangeFor(5, 0, false, true), {2, 3, 5}},
      {scanRangeFor(5, 3, false, false), {5}},
      {scanRangeFor(5, 0, true, true), {5, 3, 2}},
      {scanRangeFor(5, 3, true, false), {2}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> seen;
    ScanCounts counts;
    ScanHooks hooks;
    hooks.found = [&](std::int32_t pos) {
      seen.push_back(pos);
      return FoundStep::kNext;
    };
    // The walk is called with read mode 2 directly.
    EXPECT_EQ(scanBase(*base, groups, matchmode::kPlain, 2, c.range, counts, hooks), ScanEnd::kDone);
    EXPECT_EQ(seen, c.want);
    EXPECT_EQ(counts.found, static_cast<std::int32_t>(c.want.size()));
  }

  // Removing each find in a forward walk examines the follower at the same
  // position, so consecutive finds all go.
  ScanCounts counts;
  ScanHooks hooks;
  hooks.found = [&](std::int32_t pos) {
    // The hook removes the message itself and returns kRemoved. The walk then examines whichever
    // message moved into the same position instead of stepping past it.
    EXPECT_TRUE(base->selectMsg(pos) && base->removeMsg());
    base->releaseMsg();
    return FoundStep::kRemoved;
  };
  scanBase(*base, groups, matchmode::kPlain, 2, scanRangeFor(base->msgCount(), 0, false, true), counts, hooks);
  // Five reads cover the five messages even though positions shift twice; two "keep" messages
  // remain at positions 1 and 2.
  EXPECT_EQ(counts.found, 3);
  EXPECT_EQ(counts.read, 5);
  ASSERT_EQ(base->msgCount(), 2);
  for (std::int32_t pos : {1, 2}) {
    ASSERT_TRUE(base->selectMsg(pos) && base->readMsg(2));
    EXPECT_EQ(base->record.bodyLines.begin()->text, "keep\n");
    base->releaseMsg();
  }
}

TEST_F(SearchScanTest, ReadsHeadersOnlyWhenNoEntryLooksIntoLinesAndTakesTheCharset) {
  // The body has a CHRS line first and a CHARSET line last; the last one decides the charset.
  post("Smith", "\x01" "CHRS: CP866 2\nbody Smith\n\x01" "CHARSET: LATIN-1\n");
  std::vector<SearchGroup> groups = {{{"smith", kFrom}}};
  ScanCounts counts;
  ScanHooks hooks;
  std::string charset = "unset";
  std::size_t lines = 99;
  hooks.translate = [&](MsgRecord& r) {
    charset = fieldView(r.charset);
    lines = r.bodyLines.begin() == r.bodyLines.end() ? 0 : 1;
  };
  // With only kFrom, searchReadMode gives 1 and the translate hook never runs, so charset keeps
  // its initial value. The range covers only position 1.
  scanBase(*base, groups, matchmode::kPlain, searchReadMode(groups), {1, 1, false}, counts, hooks);
  EXPECT_EQ(counts.found, 1);
  EXPECT_EQ(charset, "unset");  // header only: no lines, no charset
  groups[0][0].bits = kBody;
  // counts is not reset, so found accumulates to 2. With kBody, lines are read, the hook runs and
  // LATIN-1 wins.
  scanBase(*base, groups, matchmode::kPlain, searchReadMode(groups), {1, 1, false}, counts, hooks);
  EXPECT_EQ(counts.found, 2);
  EXPECT_EQ(charset, "LATIN-1");
  EXPECT_EQ(lines, 1u);
}

// The walk takes the charset the way the reader's control-line parsing does:
// keyword in any case, blanks after the colon optional.
TEST(SearchCharset, TakesTheLastCharsetLineAsTheReaderDoes) {
  struct Case {
    std::vector<std::string> lines;
    const char* want;
  };
  // Keywords match in any case. A later charset line replaces an earlier one. Without the leading
  // \x01, the stale value is cleared to empty.
  const Case kCases[] = {
      {{"\x01" "CHRS: CP866 2"}, "CP866 2"},
      {{"\x01" "CHRS:UTF-8 4"}, "UTF-8 4"},
      {{"\x01" "chrs: KOI8-R 2"}, "KOI8-R 2"},
      {{"\x01" "CHARSET:LATIN-1"}, "LATIN-1"},
      {{"\x01" "CHRS: CP866 2", "text", "\x01" "Charset: LATIN-1 2"}, "LATIN-1 2"},
      {{"CHRS: CP866 2"}, ""},  // not a control line
  };
  for (const Case& c : kCases) {
    MsgRecord r = message(c.lines);
    setField(r.charset, "stale");
    charsetFromLines(r);
    EXPECT_EQ(std::string(fieldView(r.charset)), c.want) << c.lines.back();
  }
}

TEST_F(SearchScanTest, StopsWhenAskedAndPassesOverUnreadablePositions) {
  for (int i = 0; i < 4; ++i) post("x", "hit\n");
  const std::vector<SearchGroup> groups = {{{"hit", kBody}}};
  ScanCounts counts;
  ScanHooks hooks;
  // Stopping is asked before position 3 is examined, so only positions 1 and 2 were found and the
  // result is kStopped.
  hooks.stop = [](std::int32_t pos) { return pos == 3; };
  EXPECT_EQ(scanBase(*base, groups, matchmode::kPlain, 2, {1, 9, false}, counts, hooks), ScanEnd::kStopped);
  EXPECT_EQ(counts.found, 2);
  hooks.stop = {};
  counts = {};
  // This range starts at 0 and runs past the four messages. The positions that cannot be read are
  // passed over, and the walk still ends kDone with four reads.
  EXPECT_EQ(scanBase(*base, groups, matchmode::kPlain, 2, {0, 9, false}, counts, hooks), ScanEnd::kDone);
  EXPECT_EQ(counts.read, 4);
}

}  // namespace
