/*
 * Checks splitCommandWords against a table: whitespace separates words, double quotes group text
 * and join onto neighbours, a backslash before a quote gives a literal quote, and shell characters
 * stay plain text.
 */
#include "common/cmdwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandWords, SplitLikeADosRuntime) {
  struct Case {
    std::string in;
    std::vector<std::string> out;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  and  trail  ", {"lead", "and", "trail"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"\"\" empty", {"", "empty"}},
      {"a|b > c; $(rm) *", {"a|b", ">", "c;", "$(rm)", "*"}},  // no shell: taken as they are
      {"back\\slash", {"back\\slash"}},
      {"\"open quote", {"open quote"}},
  };
  for (const auto& c : cases) {
    // The trace labels any failure with its input line, since every case shares one test.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(splitCommandWords(c.in), c.out);
  }
}

}  // namespace
