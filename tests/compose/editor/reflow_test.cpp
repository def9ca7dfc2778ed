/*
 * Checks reflowParagraph, which re-wraps lines from a given line to a width and returns whether
 * any line changed. makeLines builds a list and marks quote lines with isQuoteLine; texts reads
 * the lines back for comparison, and a trailing "\n" in a string is a hard line end. A table of
 * short cases covers overflow, joining of soft lines, hard ends and quote prefixes. A second test
 * wraps a 100000-character line at 78 and re-flows it at 200, comparing words rather than the
 * exact breaks.
 */
#include "editor/compose/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/compose/quote.h"

namespace {

LineList makeLines(const std::vector<std::string>& texts) {
  LineList list;
  // The quote field is set to 1 or 0 from the line's own text, so the reflow sees quote lines
  // flagged before it starts.
  for (const auto& t : texts) list.append(t)->quote = isQuoteLine(t) ? 1 : 0;
  return list;
}

std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

TEST(Reflow, ParagraphTable) {
  struct Case {
    const char* what;
    std::vector<std::string> in;
    std::int32_t w;
    std::vector<std::string> out;
    bool changed;
  };
  // Each case gives the input, the width w, the expected lines and the expected return value. For
  // example, "aaa bbb ccc" at w 10 is too wide, so it breaks after the last blank that fits: "aaa
  // bbb " keeps its blank and "ccc" starts a new line.
  const std::vector<Case> cases = {
      {"overflow into a new line", {"aaa bbb ccc"}, 10, {"aaa bbb ", "ccc"}, true},
      {"no blank in the second half: cut at w - 1", {"abcdefghij"}, 10, {"abcdefghi", "j"}, true},
      {"a blank at w - 1 at the end stays", {"abcdefghi "}, 10, {"abcdefghi "}, false},
      {"overflow goes in front of the soft next line",
       {"aaaaa bbbb ", "cc dd\n"}, 10, {"aaaaa ", "bbbb cc ", "dd\n"}, true},
      {"a hard end takes the overflow along to a new line",
       {"aaa bbb ccc\n", "ddd\n"}, 10, {"aaa bbb ", "ccc\n", "ddd\n"}, true},
      {"joined behind a trailing blank", {"aaa ", "bbb\n"}, 10, {"aaa bbb\n"}, true},
      {"joined with a blank put between", {"aaa", "bbb\n"}, 10, {"aaa bbb\n"}, true},
      {"joins go on over several lines", {"a ", "b ", "c ", "d\n", "e\n"}, 10, {"a b c d\n", "e\n"}, true},
      {"hard end: nothing to do", {"aaa\n", "bbb\n"}, 10, {"aaa\n", "bbb\n"}, false},
      {"an empty next line is not taken", {"aaa ", ""}, 10, {"aaa ", ""}, false},
      {"whole words pulled up, the rest stays",
       {"aa ", "bb cc dddd\n"}, 10, {"aa bb cc ", "dddd\n"}, true},
      {"a word that does not fit stays", {"aaaaaa ", "bbbbbbb\n"}, 10, {"aaaaaa ", "bbbbbbb\n"}, false},
      {"blank at the last place: the run of blanks goes along",
       {"aaaaa ", "bbb  cc\n"}, 10, {"aaaaa bbb  ", "cc\n"}, true},
      {"quote overflow gets the prefix",
       {" MB> one two three four\n"}, 16, {" MB> one two ", " MB> three four\n"}, true},
      {"quote words pulled up leave the prefix behind",
       {" MB> one ", " MB> two three\n"}, 16, {" MB> one two ", " MB> three\n"}, true},
      {"quote line joined without its prefix", {" MB> one ", " MB> two\n"}, 16, {" MB> one two\n"}, true},
      {"a prefix of half the width or more is not repeated (it would never end)",
       {">b y\n"}, 2, {">", "b ", "y\n"}, true},
      {"a wrapped word that looks like a prefix is text: never dropped on joining",
       {"> one two x->y"}, 12, {"> one two ", "> x->y"}, true},
      {"a line of another quote is not joined (its prefix would be lost)",
       {" MB> one ", " CD> two\n"}, 16, {" MB> one ", " CD> two\n"}, false},
      {"overflow of a quote into a deeper quote goes behind that prefix",
       {" A> xxx yyy zzz ", " A>> ccc\n"}, 14, {" A> xxx yyy ", " A>> zzz ccc\n"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineList list = makeLines(c.in);
    // Reflow always starts at the head line, so each case is one paragraph taken from the first
    // line onward.
    EXPECT_EQ(reflowParagraph(list.head(), c.w), c.changed);
    EXPECT_EQ(texts(list), c.out);
  }
}

// Splits on blanks and line ends and drops empty pieces, so two texts that differ only in where
// lines break or in how long a run of blanks is compare equal.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

TEST(Reflow, HundredThousandCharacterLine) {
  std::string big;
  // Every seventh piece is a 31-character word, so the wrap meets both short and long words. The
  // string is then cut to exactly 100000 characters, which may split a word at the end.
  for (int i = 0; big.size() < 100000; ++i) big += (i % 7 == 6) ? "wordwordwordwordwordwordwordwo " : "word ";
  big.resize(100000);
  big += '\n';
  LineList list = makeLines({big});
  ASSERT_TRUE(reflowParagraph(list.head(), 78));
  std::string joined;
  for (const LINE& l : list) {
    // Each line stays under 79 characters, and the lines joined give back the input byte for byte,
    // so the wrap only moves where lines break.
    EXPECT_LT(l.text.size(), 79u);
    joined += l.text;
  }
  EXPECT_EQ(joined, big);
  // Emptying the first line and re-flowing at a wider width pulls the
  // rest up again: the words are those of the original behind that line.
  const std::string firstLine = list.head()->text;
  list.head()->text.clear();
  EXPECT_TRUE(reflowParagraph(list.head(), 200));
  std::string again;
  for (const LINE& l : list) {
    EXPECT_LT(l.text.size(), 201u);
    again += l.text;
  }
  // Only the words are compared, because joining can put a blank between pieces and the breaks at
  // width 200 fall elsewhere than those at 78.
  EXPECT_EQ(words(again), words(big.substr(firstLine.size())));
}

}  // namespace
