// The help compiler: the bytes it writes, its source syntax, and every
// source it must refuse, each with the line that is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkhelp/helpsource.h"

namespace {

using ::testing::HasSubstr;

// Compiles and builds the file bytes; compiler errors are printed if compiling fails.
std::vector<std::uint8_t> compiled(const std::string& src) {
  std::vector<tui::HelpTopicRecord> topics;
  std::vector<std::string> errors;
  EXPECT_TRUE(compileHelpSource(src, topics, errors)) << ::testing::PrintToString(errors);
  return tui::buildHelpFile(topics);
}

TEST(MkHelpTest, TwoTopicsGiveExactlyTheseBytes) {
  const std::string src =
      "; a comment\n"
      ".topic 1 Top\n"
      "See {B|7}.\n"
      "\n"
      ".topic 7 B\n"
      "{@ListRead:12}x\n";
  // Numbers are little-endian. A record is a 2-byte text length, the text, a 2-byte topic number,
  // a 2-byte reference count and 6 bytes per reference: target, position, length. The title is
  // followed by as many 0xC4 as it has characters. "B" of "See B." sits at 12: "Top\n" 4, rule 3,
  // newline 1, "See " 4. Topic 1 takes 2+15+2+2+6 = 27 bytes from 12, so topic 7 starts at 39 and,
  // after 24 bytes, the index at 63: per entry a 4-byte position then the number. The width 12
  // counts both marks.
  const std::vector<std::uint8_t> want = {
      'K', 'V', 'H', 'F', 63, 0, 0, 0, 2, 0, 2, 0,  // magic, index at 63, 2 topics, 2 entries
      // topic 1 at 12: 15 bytes of text, the trailing blank line dropped
      15, 0, 'T', 'o', 'p', '\n', 0xC4, 0xC4, 0xC4, '\n', 'S', 'e', 'e', ' ', 'B', '.', '\n',
      1, 0, 1, 0,  // number 1, one reference
      7, 0, 12, 0, 1, 0,  // to topic 7, at 12, 1 long
      // topic 7 at 39: the command between two 80h, blank-padded to 12
      18, 0, 'B', '\n', 0xC4, '\n', 0x80, 'L', 'i', 's', 't', 'R', 'e', 'a', 'd', ' ', ' ', 0x80, 'x', '\n',
      7, 0, 0, 0,
      // the index
      12, 0, 0, 0, 1, 0, 39, 0, 0, 0, 7, 0};
  EXPECT_EQ(compiled(src), want);
}

TEST(MkHelpTest, EscapesUtf8AndReferenceTexts) {
  std::vector<tui::HelpTopicRecord> topics;
  std::vector<std::string> errors;
  const std::string src =
      ".topic 1 Caf\xC3\xA9\n"
      "\\{a\\} \\| \\\\ \xE2\x94\x82 {x \\| y\\}|1} {@ReaderQuit}\n"
      "\\.topic and \\; are text\n";
  ASSERT_TRUE(compileHelpSource(src, topics, errors)) << ::testing::PrintToString(errors);
  ASSERT_EQ(topics.size(), 1u);
  // The title's rule follows its character count after conversion, 4 for "Café", not its 5 UTF-8
  // bytes; a command with no width gets no padding.
  EXPECT_EQ(topics[0].text,
            "Caf\x82\n\xC4\xC4\xC4\xC4\n"
            "{a} | \\ \xB3 x | y} \x80ReaderQuit\x80\n"
            ".topic and ; are text\n");
  ASSERT_EQ(topics[0].references.size(), 1u);
  const tui::HelpReference& ref = topics[0].references[0];
  EXPECT_EQ(ref.target, 1);
  // A reference's position and length cover the unescaped text.
  EXPECT_EQ(topics[0].text.substr(ref.position, ref.length), "x | y}");
}

TEST(MkHelpTest, RefusesFaultySourcesNamingTheLine) {
  const std::string longTopic = [] {
    // Title 5 bytes, rule and newline 5, and 1000 lines of 71 give 71010; the error names the
    // .topic line.
    std::string s = ".topic 1 Long\n";
    for (int i = 0; i < 1000; ++i) s += std::string(70, 'x') + "\n";
    return s;
  }();
  struct Case {
    std::string source;
    std::string error;
  };
  // Each message only has to be contained in an error, so text after "less than" is left open;
  // ReaderQuit needs 10 columns plus two marks, 12, so 11 is refused.
  const Case cases[] = {
      {".topic 1 A\n.topic 1 B\n", "line 2: topic 1 is defined twice (first on line 1)"},
      {".topic 1 A\n\nsee {x|5}\n", "line 3: cross-reference to topic 5, which does not exist"},
      {".topic 2 A\ntext\n", "line 2: there is no topic 1"},
      {longTopic, "line 1: topic 1 is 71010 bytes long, more than 65535"},
      {".topic 1 A\nsee {the\ncontents|1}\n", "line 2: markup not closed on its line"},
      {".topic 1 A\nsnow \xE2\x98\x83\n", "line 2: character U+2603 has no code page 437 equivalent"},
      {".topic 1 A\n\n{@ReaderFlyAway}\n", "line 3: unknown command name: ReaderFlyAway"},
      {".topic 1 A\n{@ReaderQuit:11}\n", "line 2: command width 11 is less than"},
      {".topic 1 A\n\xC3\x87\n", "line 2: character U+00C7 is reserved"},
      {".topic 1 A\ntab\there\n", "line 2: character U+0009"},
      {".topic 1 A\nC:\\dos\n", "line 2: unknown escape"},
      {"intro\n.topic 1 A\n", "line 1: text before the first .topic line"},
      {".topic 1 A\n.include x\n", "line 2: unknown directive"},
      {".topic 0 A\n.topic 1 B\n", "line 1: topic number must be 1 to 65535"},
      {".topic 1 A\n{no target}\n", "line 2: cross-reference without '|'"},
      {".topic 1 A\nx}\n", "line 2: '}' without '{'"},
      {".topic 1 A\n\xFF\n", "line 2: the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    std::vector<tui::HelpTopicRecord> topics;
    std::vector<std::string> errors;
    EXPECT_FALSE(compileHelpSource(c.source, topics, errors)) << c.error;
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.error))) << ::testing::PrintToString(errors);
  }
}

TEST(MkHelpTest, ReportsEveryFaultNotOnlyTheFirst) {
  std::vector<tui::HelpTopicRecord> topics;
  std::vector<std::string> errors;
  // Compiling goes on past a fault: two unknown commands and a reference to the missing topic 9
  // give three errors.
  EXPECT_FALSE(compileHelpSource(".topic 1 A\n{@Nope1}\n{@Nope2}\n{x|9}\n", topics, errors));
  EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
}

}  // namespace
