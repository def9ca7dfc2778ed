#include "editor/compose/reader/textdraw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tui/palette.h"

namespace {

using ::testing::ElementsAreArray;

// Every palette entry n holds the attribute n, so a cell names its entry.
class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = paletteBlock();
    for (int n = 1; n <= kPaletteEntries; ++n) setPaletteEntry(n, static_cast<std::uint8_t>(n));
  }
  void TearDown() override { setPaletteBlock(saved_); }

  static DisplayLine line(const std::string& text, std::uint8_t kind = linekind::kNormal) {
    DisplayLine l;
    l.text = text.data();
    l.length = static_cast<std::uint16_t>(text.size());
    l.kind = kind;
    return l;
  }
  static std::string chars(const std::vector<tui::Cell>& row) {
    std::string s;
    for (tui::Cell c : row) s += static_cast<char>(c & 0xFF);
    return s;
  }
  static std::vector<int> attrs(const std::vector<tui::Cell>& row) {
    std::vector<int> a;
    for (tui::Cell c : row) a.push_back(c >> 8);
    return a;
  }
  // Draws text (kind 0) into a row of width cells from column 0.
  static std::vector<tui::Cell> draw(const std::string& text, const TextDrawStyle& style = {},
                                     std::size_t width = 16) {
    std::vector<tui::Cell> row(width, 0);
    drawTextRow(row, 0, line(text), style);
    return row;
  }

 private:
  std::array<std::uint8_t, kPaletteEntries> saved_{};
};

std::vector<int> repeat(int entry, std::size_t n) { return std::vector<int>(n, entry); }
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(TextDraw, KindColoursStartColumnAndCut) {
  std::vector<tui::Cell> row(12, 0);
  const std::string kludge = "\x01MSGID: 1:2/3\n";
  drawTextRow(row, 2, line(kludge, linekind::kKludge), {});
  EXPECT_EQ(chars(row), std::string("  \x01MSGID: 1:") );
  EXPECT_EQ(attrs(row), join({repeat(93, 2), repeat(94, 10)}));

  const std::string hidden = "SEEN-BY: 1/2\n";
  drawTextRow(row, 0, line(hidden, linekind::kHidden), {});
  EXPECT_EQ(chars(row), "SEEN-BY: 1/2");
  EXPECT_EQ(attrs(row), repeat(95, 12));

  // A row of 132 characters and more is drawn, cut at the width.
  const std::string wide(200, 'w');
  std::vector<tui::Cell> wideRow(150, 0);
  drawTextRow(wideRow, 0, line(wide), {});
  EXPECT_EQ(chars(wideRow), std::string(150, 'w'));
}

TEST_F(TextDraw, GreaterThanSwitchesQuoteColours) {
  struct Case {
    std::string text;
    std::vector<int> want;  // entries of the first 12 cells
  };
  const std::vector<Case> cases = {
      {" MB> hello\n", join({repeat(93, 3), repeat(96, 7), repeat(93, 2)})},
      {">> hi\n", join({repeat(96, 1), repeat(97, 4), repeat(93, 7)})},
      {"abcdefg> x\n", join({repeat(93, 7), repeat(96, 3), repeat(93, 2)})},
      {"abcdefgh> x\n", repeat(93, 12)},                                  // ninth character: too far
      {"> a 'b > c\n", join({repeat(96, 10), repeat(93, 2)})},             // stopped by the apostrophe
      {"a>b<c>d\n", join({repeat(93, 1), repeat(96, 6), repeat(93, 5)})},  // stopped by '<'
      {"a>1234567>x>\n", join({repeat(93, 1), repeat(96, 8), repeat(97, 2), repeat(96, 1)})},
      {"a>12345678>x\n", join({repeat(93, 1), repeat(96, 11)})},           // nine apart: no switch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(attrs(draw(c.text, {}, 12)), c.want);
  }
}

// The wrapped parts are cut for the room their indent leaves: none of their
// characters falls off the row.
TEST_F(TextDraw, WrappedQuoteIsIndentedInItsDepthColour) {
  LineList text;
  text.append(">> one two three four\n");
  text.append("> alpha beta gam delta\n");
  DisplayLines d = buildDisplayLines(text, 12, std::vector<std::string>{});
  ASSERT_EQ(d.size(), 6u);
  std::vector<tui::Cell> row(12, 0);
  drawTextRow(row, 0, d[1], {});  // "three" of the depth-2 quote, indent 3
  EXPECT_EQ(chars(row), "   three    ");
  EXPECT_EQ(attrs(row), join({repeat(93, 3), repeat(97, 5), repeat(93, 4)}));
  drawTextRow(row, 0, d[2], {});
  EXPECT_EQ(chars(row), "   four     ");
  drawTextRow(row, 0, d[4], {});  // the depth-1 quote, indent 2: nine of ten columns
  EXPECT_EQ(chars(row), "  beta gam  ");
  drawTextRow(row, 0, d[5], {});
  EXPECT_EQ(chars(row).substr(0, 7), "  delta");
  EXPECT_EQ(attrs(row), join({repeat(93, 2), repeat(96, 5), repeat(93, 5)}));
}

TEST_F(TextDraw, SearchMatchesOverrideEveryOtherColour) {
  TextDrawStyle style;
  style.search = "LO";
  style.emphasisMode = 1;
  auto row = draw("> hello *LOUD*\n", style);
  EXPECT_EQ(chars(row), "> hello *LOUD*  ");
  EXPECT_EQ(attrs(row), join({repeat(93, 5), repeat(120, 2), repeat(93, 2), repeat(120, 2), repeat(93, 5)}));

  // A wrapped quote part keeps its indent.
  const std::string slow = "slow\n";
  DisplayLine cont = line(slow, linekind::kQuote);
  cont.indent = 2;
  cont.depth = 1;
  std::vector<tui::Cell> row2(8, 0);
  drawTextRow(row2, 0, cont, style);
  EXPECT_EQ(chars(row2), "  slow  ");
  EXPECT_EQ(attrs(row2), join({repeat(93, 3), repeat(120, 2), repeat(93, 3)}));

  // Without a match the line is coloured as usual.
  style.search = "absent";
  EXPECT_EQ(attrs(draw("> hi\n", style))[0], 96);
}

TEST_F(TextDraw, EmphasisModes) {
  struct Case {
    int mode;
    std::string text;
    std::string chars;
    std::vector<int> attrs;
  };
  const std::vector<Case> cases = {
      {1, "a *b* /i/.\n", "a *b* /i/.      ", join({repeat(93, 2), repeat(23, 3), repeat(93, 1), repeat(24, 3),
                                                    repeat(93, 7)})},
      {2, "a *b* /i/.\n", "a b i.          ", join({repeat(93, 2), repeat(23, 1), repeat(93, 1), repeat(24, 1),
                                                    repeat(93, 11)})},
      {3, "a *b* /i/.\n", "a  b   i .      ", join({repeat(93, 3), repeat(23, 1), repeat(93, 3), repeat(24, 1),
                                                    repeat(93, 8)})},
      {1, "_*x*_ #r#\n", "_*x*_ #r#       ", join({repeat(31, 5), repeat(93, 1), repeat(26, 3), repeat(93, 7)})},
      {0, "a *b*\n", "a *b*           ", repeat(93, 16)},
      // Not emphasis: no closing marker, markers inside a word, different markers.
      {1, "*open x*y z\n", "*open x*y z     ", repeat(93, 16)},
      {1, "*a/ b\n", "*a/ b           ", repeat(93, 16)},
      // A delimiter ends the word; what follows it does not stand after a blank.
      {1, "*a*-*b*\n", "*a*-*b*         ", join({repeat(23, 3), repeat(93, 13)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
    TextDrawStyle style;
    style.emphasisMode = c.mode;
    auto row = draw(c.text, style);
    EXPECT_EQ(chars(row), c.chars);
    EXPECT_EQ(attrs(row), c.attrs);
  }
}

TEST_F(TextDraw, BlanksLineEndsAndControlBytes) {
  TextDrawStyle shown;
  shown.showBlanks = true;
  EXPECT_EQ(chars(draw("a b\n", shown, 6)), std::string("a\xFA" "b\x14  "));
  EXPECT_EQ(chars(draw("a b\n", {}, 6)), "a b   ");
  // A wrapped row has no line end of its own.
  EXPECT_EQ(chars(draw("a b", shown, 6)), std::string("a\xFA" "b   "));
  // Control bytes are cells like any other (the screen draws them as glyphs).
  EXPECT_EQ(chars(draw("\x1B[2J\x07\n", {}, 6)), std::string("\x1B[2J\x07 "));
}

TEST_F(TextDraw, EmptyRow) {
  std::vector<tui::Cell> row(4, 0);
  drawEmptyTextRow(row);
  EXPECT_THAT(row, ElementsAreArray(std::vector<tui::Cell>(4, tui::makeCell(' ', 93))));
}

TEST_F(TextDraw, PositionText) {
  struct Case {
    std::int32_t top, height, count;
    const char* want;
  };
  constexpr Case kCases[] = {
      {0, 20, 0, "100%"},   // empty area
      {0, 0, 0, "100%"},    // no rows at all
      {0, 20, 19, "100%"},  // exactly the text rows
      {0, 20, 20, "95%"},   // one more line
      {0, 20, 100, "19%"},
      {50, 20, 100, "69%"},
      {82, 20, 100, "100%"},  // the last page goes one row past the end
  };
  for (const auto& c : kCases) EXPECT_EQ(positionText(c.top, c.height, c.count), c.want) << c.top << " " << c.count;
}

TEST_F(TextDraw, StatusRow) {
  std::vector<tui::Cell> row(80, 0);
  ReaderStatus st;
  st.top = 0;
  st.height = 20;
  st.lineCount = 100;
  st.kludgesShown = true;
  st.attachText = "2 file(s), 3 KiB";
  st.areaLabel = "FIDO.TEST";
  drawStatusRow(row, st);
  std::string want(80, ' ');
  want.replace(2, 3, "19%");
  want.replace(7, 4, "[K ]");
  want.replace(48, 16, "2 file(s), 3 KiB");
  want.replace(80 - 2 - 15, 15, "Area: FIDO.TEST");
  EXPECT_EQ(chars(row), want);
  EXPECT_EQ(attrs(row), repeat(92, 80));

  st.kludgesShown = false;
  st.hiddenShown = true;
  st.attachText = {};
  st.areaLabel = {};
  st.lineCount = 3;
  drawStatusRow(row, st);
  EXPECT_EQ(chars(row).substr(0, 12), "  100% [ H] ");
  EXPECT_EQ(chars(row).substr(12), std::string(68, ' '));
}

}  // namespace
