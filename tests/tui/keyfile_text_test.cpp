// The key file's text helpers follow the configuration file's rules.
#include "editor/tui/keyfile_text.h"

#include <gtest/gtest.h>

namespace tui::detail {
namespace {

TEST(KeyFileText, KeywordHash) {
  // CRC-16/CCITT-FALSE check value of "123456789" (the CRC catalogue's check).
  EXPECT_EQ(keyHash("123456789"), 0x29B1);
  EXPECT_EQ(keyHash("Dos"), 0x7A95);
  EXPECT_EQ(keyHash("dos"), 0x7A95);  // upper-cased first
  EXPECT_EQ(keyHash("386"), 0x8AC0);
  EXPECT_EQ(keyHash("Linux"), 0x3ABF);
  EXPECT_EQ(keyHash(""), 0xFFFF);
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
    for (const auto& t : splitKeyTokens(c.line, 128)) got.push_back(t.text);
    EXPECT_EQ(got, c.want) << c.line;
  }
  EXPECT_TRUE(splitKeyTokens("x \"y\"", 8)[1].quoted);
  EXPECT_FALSE(splitKeyTokens("x \"y\"", 8)[0].quoted);
  EXPECT_EQ(splitKeyTokens("a b c d", 2).size(), 2u);
}

TEST(KeyFileText, CommentsAndLines) {
  EXPECT_EQ(cutComment("; all"), std::nullopt);
  EXPECT_EQ(cutComment("% all"), std::nullopt);
  EXPECT_EQ(cutComment("// all"), std::nullopt);
  EXPECT_EQ(cutComment("F1 X \"a;b\" ; note"), "F1 X \"a;b\" ");
  EXPECT_EQ(textLines("a\r\nb\rc\nd\x1a" "e\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(textLines("\n\n"), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace tui::detail
