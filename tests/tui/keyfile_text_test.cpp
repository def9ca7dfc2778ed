// The key file is read with the configuration file's rules: the keyword
// hash, tokens, comments and lines below are what the key file expects of
// the shared helpers it uses.
#include <gtest/gtest.h>

#include "common/crc.h"
#include "common/strutil.h"
#include "common/textfile.h"
#include "common/tokenize.h"

namespace {

TEST(KeyFileText, KeywordHash) {
  // CRC-16/CCITT-FALSE check value of "123456789" (the CRC catalogue's check).
  EXPECT_EQ(keywordHash("123456789"), 0x29B1);
  EXPECT_EQ(keywordHash("Dos"), 0x7A95);
  EXPECT_EQ(keywordHash("dos"), 0x7A95);  // upper-cased first
  EXPECT_EQ(keywordHash("386"), 0x8AC0);
  EXPECT_EQ(keywordHash("Linux"), 0x3ABF);
  EXPECT_EQ(keywordHash(""), 0xFFFF);
}

TEST(KeyFileText, Tokens) {
  struct Case {
    std::string_view line;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"keyword \"a b\" c", {"keyword", "a b", "c"}},
      {"a,b c", {"a", "b c"}},
      {"  x\t(y z)  \"q\\\"r\"", {"x", "y z", "q\"r"}},
      {"\"open", {"open"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& t : splitTokens(c.line, 128)) got.push_back(t.text);
    EXPECT_EQ(got, c.want) << c.line;
  }
  EXPECT_TRUE(splitTokens("x \"y\"", 8)[1].quoted);
  EXPECT_FALSE(splitTokens("x \"y\"", 8)[0].quoted);
  EXPECT_EQ(splitTokens("a b c d", 2).size(), 2u);
}

TEST(KeyFileText, CommentsAndLines) {
  EXPECT_EQ(stripComment("; all"), std::nullopt);
  EXPECT_EQ(stripComment("% all"), std::nullopt);
  EXPECT_EQ(stripComment("// all"), std::nullopt);
  EXPECT_EQ(stripComment("F1 X \"a;b\" ; note"), "F1 X \"a;b\" ");
  EXPECT_EQ(splitTextLines("a\r\nb\rc\nd\x1a" "e\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(splitTextLines("\n\n"), (std::vector<std::string>{"", ""}));
}

}  // namespace
