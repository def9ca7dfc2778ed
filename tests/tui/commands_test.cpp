// The command table: every word the documentation gives names its command.
#include "editor/tui/commands.h"

#include <gtest/gtest.h>

#include "common/crc.h"

namespace tui {
namespace {

// Every table entry that has a classic word must hash to its own code through keywordHash, and
// that word's first letter must equal the entry's context letter. Exactly 99 entries carry such a
// word.
TEST(Commands, ClassicWordsHashToTheirCommand) {
  int classic = 0;
  for (const auto& c : commandTable()) {
    if (c.classic.empty()) continue;
    ++classic;
    EXPECT_EQ(keywordHash(c.classic), c.code) << c.classic;
    EXPECT_EQ(c.classic[0], c.context) << c.classic;
  }
  EXPECT_EQ(classic, 99);
}

TEST(Commands, EveryNameFindsItsOwnCommand) {
  std::size_t perContext[4] = {};
  for (const auto& c : commandTable()) {
    // The position of the context letter in "ALRE" picks one of the four counters. The totals are
    // checked after the loop.
    perContext[std::string_view("ALRE").find(c.context)]++;
    EXPECT_EQ(c.name[0], c.context == 'L' ? 'L' : c.context) << c.name;
    const CommandInfo* byName = findCommand(c.name);
    ASSERT_NE(byName, nullptr) << c.name;
    EXPECT_EQ(byName->code, c.code) << c.name;
    EXPECT_EQ(byName->context, c.context) << c.name;
    // Lookup by code and context must return the table entry itself, because the pointers are
    // compared, not just equal values.
    EXPECT_EQ(commandByCode(c.code, c.context), &c);
  }
  EXPECT_EQ(perContext[0], 30u);
  EXPECT_EQ(perContext[1], 29u);
  EXPECT_EQ(perContext[2], 77u);
  EXPECT_EQ(perContext[3], 47u);
}

TEST(Commands, HashMatchNeedsTheRightFirstLetter) {
  EXPECT_EQ(findCommand("readaskexit")->code, 0x3684);  // case does not matter
  ASSERT_NE(findCommand("ReaderQuit"), nullptr);
  EXPECT_EQ(findCommand("ReaderQuit")->code, 0x3684);
  EXPECT_EQ(findCommand("Nothing"), nullptr);
  EXPECT_EQ(findCommand(""), nullptr);
  // The same code under another context finds nothing, so a code alone does not identify a
  // command.
  EXPECT_EQ(commandByCode(0x3684, 'E'), nullptr);  // a reader command is not an editor one
  EXPECT_TRUE(isTypeKeys(0xD851));
  EXPECT_FALSE(isTypeKeys(0x3684));
}

}  // namespace
}  // namespace tui
