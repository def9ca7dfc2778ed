#include "editor/compose/displayline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

const std::vector<std::string> kHidden{"SEEN-BY"};

LineList makeText(std::initializer_list<std::string> lines) {
  LineList list;
  for (const auto& l : lines) list.append(l);
  return list;
}

std::vector<std::string> rows(const DisplayLines& d) {
  std::vector<std::string> out;
  for (const DisplayLine& l : d) out.emplace_back(l.view());
  return out;
}

TEST(DisplayLine, WrapCut) {
  struct Case {
    std::string rest;
    std::int32_t w;
    std::size_t cut;
  };
  const std::vector<Case> cases = {
      {"abcdefghi\n", 10, 0},          // nine characters fit a width of ten
      {"abc\n", 10, 0},
      {"", 10, 0},
      {"\n", 10, 0},
      {"abcdefghij\n", 10, 9},         // no blank at all: cut at w - 1
      {"abcd efghij\n", 10, 9},        // the blank lies before w / 2
      {"abcde fghij\n", 10, 6},        // blank at w / 2: cut behind it
      {"abc defg hij\n", 10, 9},       // the last blank before w - 1 wins
      {"abcdefghi jk\n", 10, 10},      // blank at w - 1
      {"abcdefghi \n", 10, 0},         // blank at w - 1 and the line ends
      {"abcdefghi\r\n", 10, 0},        // line end at w - 1
      {"abcdefghi\rxyz\n", 10, 10},    // a line end with text behind it
      {"abcdefghij", 10, 9},           // a last line without line end
      {"abcdefghi", 10, 0},
      {"xy\n", 1, 1},                  // always progress
      {"x y\n", 2, 2},
      {"xy z\n", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rest) + " w=" + std::to_string(c.w));
    EXPECT_EQ(wrapCut(c.rest, c.w), c.cut);
  }
}

TEST(DisplayLine, WrappingRowsDropTrailingBlanks) {
  LineList text = makeText({"aaaa bbbb cccc dddd\n", "\n", "short   \n", "x         y\n"});
  DisplayLines d = buildDisplayLines(text, 10, kHidden);
  EXPECT_THAT(rows(d), ElementsAre("aaaa bbbb", "cccc dddd\n", "\n", "short   \n", "x", "y\n"));
  for (const DisplayLine& l : d) {
    EXPECT_EQ(l.kind, linekind::kNormal);
    EXPECT_EQ(l.indent, 0);
    EXPECT_FALSE(l.owned);
  }
  // Rows point into the LINE texts.
  EXPECT_EQ(d[0].text, text.head()->text.data());
  EXPECT_EQ(d[1].text, text.head()->text.data() + 10);
}

TEST(DisplayLine, BlankRowKeepsOneCharacter) {
  LineList text = makeText({"abcdefghi" + std::string(12, ' ') + "z\n"});
  DisplayLines d = buildDisplayLines(text, 10, kHidden);
  // The middle row is ten blanks: one stays.
  EXPECT_THAT(rows(d), ElementsAre("abcdefghi", " ", " z\n"));
}

// Wrapped parts are drawn from the prefix's length on: they are cut at the
// wrap width less that indent (12 - 3 = 9 and 12 - 5 = 7 here).
TEST(DisplayLine, QuoteContinuationCarriesIndentAndDepth) {
  LineList text = makeText({">> one two three four five six\n", " MB> alpha beta gamma delta\n"});
  DisplayLines d = buildDisplayLines(text, 12, kHidden);
  ASSERT_THAT(rows(d), ElementsAre(">> one two", "three", "four", "five six\n", " MB> alpha", "beta", "gamma",
                                   "delta\n"));
  const std::vector<std::pair<int, int>> want = {{0, 0}, {3, 2}, {3, 2}, {3, 2},
                                                 {0, 0}, {5, 1}, {5, 1}, {5, 1}};
  for (std::size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].kind, linekind::kQuote);
    EXPECT_EQ(d[i].indent, want[i].first);
    EXPECT_EQ(d[i].depth, want[i].second);
    EXPECT_EQ(d[i].quoteContinuation(), want[i].first != 0);
  }
}

// A prefix as long as the wrap width leaves no room to indent: the wrapped
// parts then start at the left edge, as plain rows of the quote.
TEST(DisplayLine, PrefixWiderThanTheRowGivesNoIndent) {
  LineList text = makeText({"ABCD> xyz\n"});
  DisplayLines d = buildDisplayLines(text, 6, kHidden);
  ASSERT_THAT(rows(d), ElementsAre("ABCD>", "xyz\n"));
  EXPECT_EQ(d[1].indent, 0);
  EXPECT_EQ(d[1].kind, linekind::kQuote);
}

TEST(DisplayLine, KindsBlockFlagAndQuoteShare) {
  LineList text = makeText({"\x01MSGID: 1\n", "> quoted!\n", "SEEN-BY: 1/1\n", "plain text\n"});
  DisplayLines d = buildDisplayLines(text, 80, kHidden);
  std::vector<int> kinds;
  for (const DisplayLine& l : d) kinds.push_back(l.kind);
  EXPECT_THAT(kinds, ElementsAre(linekind::kKludge, linekind::kQuote, linekind::kHidden, linekind::kNormal));
  std::vector<int> blocks;
  for (const LINE& l : text) blocks.push_back(l.block);
  EXPECT_THAT(blocks, ElementsAre(1, 0, 1, 0));
  // 10 quoted of 10 + 10 + 13 + 11 characters.
  EXPECT_EQ(d.quoteShare(), 10 * 100 / 44);

  LineList empty;
  EXPECT_EQ(buildDisplayLines(empty, 80, kHidden).quoteShare(), 0);
  EXPECT_TRUE(buildDisplayLines(empty, 80, kHidden).empty());
}

TEST(DisplayLine, TabsExpandInTheLine) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"\tx", "        x"},
      {"abc\tx", "abc     x"},
      {"abcdefgh\tx", "abcdefgh        x"},
      {"a\t\tb", "a               b"},
      {"no tabs", "no tabs"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    expandTabs(s);
    EXPECT_EQ(s, c.out);
  }
  LineList text = makeText({"a\tb\n"});
  DisplayLines d = buildDisplayLines(text, 80, kHidden);
  EXPECT_EQ(text.head()->text, "a       b\n");
  EXPECT_EQ(d[0].view(), "a       b\n");
}

TEST(DisplayLine, LongLinesKeepTheirLength) {
  // Rows of 132 characters and more are kept whole at a wide wrap width.
  const std::string longLine = std::string(300, 'x') + "\n";
  LineList text = makeText({longLine});
  DisplayLines d = buildDisplayLines(text, 400, kHidden);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].length, 301);
  EXPECT_EQ(d[0].view(), longLine);

  DisplayLines narrow = buildDisplayLines(text, 200, kHidden);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].length, 199);
  EXPECT_EQ(narrow[1].length, 102);
}

TEST(DisplayLine, HexDump) {
  EXPECT_EQ(hexDumpLine(0, std::vector<std::uint8_t>{'A', 'B', 0x01, '\n'}),
            " 0000   41 42 01 0A                                          AB..            ");
  std::vector<std::uint8_t> full;
  for (int i = 0; i < 16; ++i) full.push_back(static_cast<std::uint8_t>('a' + i));
  EXPECT_EQ(hexDumpLine(0x1230, full),
            " 1230   61 62 63 64  65 66 67 68  69 6A 6B 6C  6D 6E 6F 70   abcdefghijklmnop");

  LineList text = makeText({"0123456789\n", "\x01PID: x\n", "end"});
  DisplayLines d = buildHexDump(text, "Title", "Heading");
  EXPECT_THAT(rows(d), ElementsAre("", "Title", "", "Heading", "",
                                   " 0000   30 31 32 33  34 35 36 37  38 39 0A 01  50 49 44 3A   0123456789..PID:",
                                   " 0010   20 78 0A 65  6E 64                                    x.end          "));
  for (const DisplayLine& l : d) EXPECT_TRUE(l.owned);

  LineList none;
  EXPECT_EQ(buildHexDump(none, "T", "H").size(), 5u);
}

TEST(DisplayLine, Rot13Rules) {
  LineList text = makeText({"Hello, World!\n", "\x01MSGID: abc\n", "--- Tear Line 1.0\n", "---\n",
                            " * Origin: My Place (Berlin) (2:240/1@fidonet)\n", "SEEN-BY: 240/1\n",
                            "Uryyb\n"});
  rot13Text(text, kHidden);
  std::vector<std::string> got;
  for (const LINE& l : text) got.push_back(l.text);
  EXPECT_THAT(got, ElementsAre("Uryyb, Jbeyq!\n", "\x01MSGID: abc\n", "--- Tear Line 1.0\n", "---\n",
                               " * Bevtva: Zl Cynpr (Oreyva) (2:240/1@fidonet)\n", "SEEN-BY: 240/1\n",
                               "Hello\n"));
  // A second pass gives the text back.
  rot13Text(text, kHidden);
  got.clear();
  for (const LINE& l : text) got.push_back(l.text);
  EXPECT_THAT(got, ElementsAre("Hello, World!\n", "\x01MSGID: abc\n", "--- Tear Line 1.0\n", "---\n",
                               " * Origin: My Place (Berlin) (2:240/1@fidonet)\n", "SEEN-BY: 240/1\n",
                               "Uryyb\n"));
}

TEST(DisplayLine, OwnedTextsSurviveMoves) {
  DisplayLines a;
  a.addOwned("short");
  a.addOwned(std::string(100, 'z'));
  DisplayLines b = std::move(a);
  DisplayLines c;
  c = std::move(b);
  EXPECT_EQ(c[0].view(), "short");
  EXPECT_EQ(c[1].view(), std::string(100, 'z'));
}

}  // namespace
