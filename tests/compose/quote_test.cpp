#include "editor/compose/quote.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct QuoteCase {
  std::string_view line;
  bool quote;
  std::int32_t length;  // prefix length
  std::int32_t depth;
};

// Lines as they come from a base, with their line end.
constexpr QuoteCase kCases[] = {
    {"> hello\n", true, 2, 1},
    {">> hello\n", true, 3, 2},
    {" MB> hello\n", true, 5, 1},
    {" MB>> hello\n", true, 6, 2},
    {"> > hello\n", true, 4, 2},
    {"XY> \n", true, 3, 1},              // blank with nothing after it stays out
    {"XY>\n", true, 3, 1},
    {"abcde> x\n", true, 7, 1},          // '>' at the sixth character
    {"abcdef> x\n", false, 8, 1},        // seventh: no quote, though a prefix exists
    {"ab>cd>>x\n", true, 7, 3},          // last '>' within seven characters
    {"ab>cd>e>x\n", true, 6, 2},         // a '>' at the eighth character is not part of it
    {"\"a> b\"\n", false, 4, 1},         // double quote before the '>'
    {"it's >\n", false, 6, 1},
    {"<a> b\n", false, 0, 0},            // '<' first: no '>' looked at
    {"a><b>\n", true, 2, 1},             // prefix search stops at '<'
    {"a>b<c>\n", true, 2, 1},
    {"plain text\n", false, 0, 0},
    {"\n", false, 0, 0},
    {"", false, 0, 0},
    {"=> arrow\n", true, 3, 1},
};

TEST(Quote, DetectionAndPrefix) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(isQuoteLine(c.line), c.quote);
    const QuotePrefix p = quotePrefix(c.line);
    EXPECT_EQ(p.length, c.length);
    EXPECT_EQ(p.depth, c.depth);
  }
}

}  // namespace
