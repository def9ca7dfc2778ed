/*
 * Splits a line into at most max words. Spaces and tabs separate words, double quotes and
 * parentheses group them, and a backslash escapes a quote inside quotes. A comma after a plain
 * word switches to comma-separated fields. splitTokens returns the same words with flags telling
 * which ones were quoted or bracketed.
 */
#include "common/tokenize.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(Tokenize, Table) {
  struct Case {
    const char* line;
    std::size_t max;
    Words want;
  };
  // In comma mode a field keeps its leading space (" b"), and empty fields survive between commas
  // but not at the end. Unclosed quotes or parentheses run to the end of the line, and CR LF is
  // dropped.
  const Case kCases[] = {
      {"keyword \"a b\" c", 10, {"keyword", "a b", "c"}},
      {"a,b c", 10, {"a", "b c"}},  // comma mode runs to the next comma
      {"a, b,c", 10, {"a", " b", "c"}},
      {"a,,b", 10, {"a", "", "b"}},
      {"  \t lead  trail  ", 10, {"lead", "trail"}},
      {"(x y) z", 10, {"x y", "z"}},
      {"\"say \\\"hi\\\"\" end", 10, {"say \"hi\"", "end"}},
      {"\"unclosed quote", 10, {"unclosed quote"}},
      {"(unclosed paren", 10, {"unclosed paren"}},
      {"one two three four", 2, {"one", "two"}},
      {"", 10, {}},
      {" , ", 10, {}},
      {"a,", 10, {"a"}},
      {"x\r\n", 10, {"x"}},
      {"\"a\",b c", 10, {"a", "b", "c"}},  // a closing quote does not start comma mode
      {"key a,\"q r\",s", 10, {"key", "a", "q r", "s"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(splitWords(c.line, c.max), c.want) << c.line;
}

TEST(Tokenize, MarksQuotedAndBracketedTokens) {
  const auto t = splitTokens("Reader \"text\" (paren) plain", 10);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_FALSE(t[0].quoted || t[0].bracket);
  EXPECT_TRUE(t[1].quoted);
  EXPECT_FALSE(t[1].bracket);
  EXPECT_TRUE(t[2].bracket);
  EXPECT_FALSE(t[3].quoted || t[3].bracket);
}

}  // namespace
