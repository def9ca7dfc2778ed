// The line rules of the configuration reader: comments, the ';' cut, tabs,
// keyword case, conditional blocks, includes and group blocks across files,
// faults with their line numbers, and damaged files.
#include "editor/config/reader.h"

#include <gtest/gtest.h>

#include <string>

#include "config_fixture.h"
#include "editor/config/arealist.h"
#include "editor/config/groups.h"
#include "editor/config/settings.h"

namespace {

using ReaderTest = ConfigTest;

// The hidden-prefix keyword adds its unquoted text to a list, which makes
// the effect of each line easy to see.
const std::vector<std::string>& prefixes() { return config().hiddenPrefixes; }
std::vector<std::string> added() {
  return std::vector<std::string>(prefixes().begin() + 1, prefixes().end());
}

TEST_F(ReaderTest, LineRules) {
  struct Case {
    const char* line;
    std::vector<std::string> want;  // hidden prefixes added
  };
  const Case cases[] = {
      {"Kludge A", {"A"}},
      {"kLUDGE lower", {"lower"}},               // any case
      {"   Kludge indented", {"indented"}},
      {"Kludge  A b  ", {"A b"}},                // blanks trimmed around the argument
      {"#Kludge X", {}},                         // comment characters at the start
      {";Kludge X", {}},
      {"-Kludge X", {}},
      {"|Kludge X", {}},
      {"%Kludge X", {}},
      {"/Kludge X", {}},
      {"  ; Kludge X", {}},                      // empty after the cut
      {"Kludge B ; comment", {"B"}},
      {"Kludge \"x;y\" ; comment", {"x;y"}},     // ';' inside quotes stays
      {"Kludge\tT", {"T"}},                      // a tab is a blank
      {"Kludge\t\"\tT\"", {"       T"}},         // tab inside text: to column 16
      {"Kludge C\r", {"C"}},
  };
  for (const Case& c : cases) {
    const std::string err = readCfg(std::string(c.line) + "\n");
    EXPECT_EQ(added(), c.want) << c.line;
    EXPECT_EQ(err, "") << c.line;
  }
}

TEST_F(ReaderTest, LineEndsAndEndOfFile) {
  readCfg("Kludge A\r\nKludge B\rKludge C\nKludge D\x1AKludge E\n");
  EXPECT_EQ(added(), (std::vector<std::string>{"A", "B", "C", "D"}));
  readCfg("Kludge last");  // no line end at all
  EXPECT_EQ(added(), (std::vector<std::string>{"last"}));
}

TEST_F(ReaderTest, ConditionalBlocks) {
  struct Case {
    const char* text;
    const char* want;  // prefixes added, in order
  };
  const Case cases[] = {
      {"IF Dos\nKludge a\nELSE\nKludge b\nENDIF\nKludge c\n", "ac"},
      {"IF Linux\nKludge a\nELSE\nKludge b\nENDIF\nKludge c\n", "bc"},
      {"if 386\nKludge a\nendif\n", "a"},
      {"IF dos\nKludge a\nELIF 386\nKludge b\nENDIF\n", "ab"},  // each branch tested anew
      {"IF Os2\nKludge a\nELSEIF Dos\nKludge b\nELSE\nKludge c\nENDIF\n", "b"},
      {"ELSE\nKludge a\nENDIF\nKludge b\n", "b"},  // ELSE at the start skips
      {"IGNORE\nKludge a\nIGNORE\nKludge b\n", "b"},
      {"IGNORE\nKludge a\nIF Dos\nKludge b\n", "b"},
      {"IF\nKludge a\nENDIF\nKludge b\n", "b"},    // no word is false
      // No nesting: the inner ENDIF ends the skipping of the outer block.
      {"IF Unix\nIF Dos\nKludge a\nENDIF\nKludge b\nENDIF\nKludge c\n", "abc"},
      // A comment line stays a comment inside a skipped block and out.
      {"IF Unix\n#ENDIF\nKludge a\nENDIF\n", ""},
  };
  for (const Case& c : cases) {
    readCfg(c.text);
    std::string got;
    for (const std::string& p : added()) got += p;
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST_F(ReaderTest, SkipFlagBelongsToEachFile) {
  writeFile("inc.cfg", "IGNORE\nKludge inc\n");
  readCfg("Include " + (dir() / "inc.cfg").string() + "\nKludge main\n");
  EXPECT_EQ(added(), std::vector<std::string>{"main"});
}

TEST_F(ReaderTest, UnknownKeywordsAreReportedWithLineNumbers) {
  const std::string err = readCfg("Kludge a\nFrobnicate x\n\n2Kludge b\nBogus\nYes\nZap\nKludge c\n");
  const std::string f = (dir() / "korved.cfg").string();
  EXPECT_EQ(err, f + ": unknown keyword Frobnicate in line 2.\n" +
                     f + ": unknown keyword 2Kludge in line 4.\n" +
                     f + ": unknown keyword Bogus in line 5.\n" +
                     f + ": unknown keyword Yes in line 6.\n" +
                     f + ": unknown keyword Zap in line 7.\n");
  EXPECT_EQ(added(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ReaderTest, MissingFileIsReported) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(readConfig((dir() / "none.cfg").string()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open file " + (dir() / "none.cfg").string() + ".\n");
}

TEST_F(ReaderTest, IncludeKeepsItsOwnLineNumbersAndGoesOn) {
  writeFile("sub/inc.cfg", "Kludge inc1\nNope\nKludge inc2\n");
  const std::string err = readCfg("Kludge a\nInclude %KVTEST_DIR%/sub/inc.cfg\nKludge b\nNope\n");
  // %NAME% is not set here: the include names a file that does not exist.
  EXPECT_NE(err.find("Cannot open file /sub/inc.cfg."), std::string::npos) << err;

  setenv("KVTEST_DIR", dir().c_str(), 1);
  const std::string err2 =
      readCfg("Kludge a\nInclude %KVTEST_DIR%/sub/inc.cfg\nKludge b\nNope\n");
  unsetenv("KVTEST_DIR");
  EXPECT_EQ(added(), (std::vector<std::string>{"a", "inc1", "inc2", "b"}));
  EXPECT_EQ(err2, (dir() / "sub/inc.cfg").string() + ": unknown keyword Nope in line 2.\n" +
                      (dir() / "korved.cfg").string() + ": unknown keyword Nope in line 4.\n");
}

TEST_F(ReaderTest, ImportIncludeFormReadsAConfiguration) {
  writeFile("inc.cfg", "Kludge imported\nNope\n");
  const std::string err = readCfg("AreaFile Include " + (dir() / "inc.cfg").string() + "\n");
  EXPECT_EQ(added(), std::vector<std::string>{"imported"});
  EXPECT_EQ(err, (dir() / "inc.cfg").string() + ": unknown keyword Nope in line 2.\n");
}

TEST_F(ReaderTest, GroupBlockSpansFiles) {
  writeFile("close.cfg", "Tearline inside\nEndGroup\n");
  readCfg("Group A,B\nInclude " + (dir() / "close.cfg").string() +
          "\nTearline outside\n");
  ASSERT_EQ(config().groups.size(), 1u);
  const GroupBlock& g = *config().groups[0];
  EXPECT_EQ(g.patterns, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(g.settings.tearLines.size(), 1u);
  EXPECT_EQ(g.settings.tearLines[0].text, "inside");
  ASSERT_EQ(areaList().defaults.tearLines.size(), 1u);
  EXPECT_EQ(areaList().defaults.tearLines[0].text, "outside");
}

TEST_F(ReaderTest, GroupBlocks) {
  const std::string err = readCfg(
      "Tagline default\n"
      "QuoteString \" >\"\n"
      "Group Fido.*, Local\n"         // patterns: fields, blanks trimmed
      "Member #3 X\n"
      "Tagline first\n"
      "Group Named:\n"                // closes the first block
      "Member Y\n"
      "QuoteString \" |\"\n"
      "EndGroup\n"
      "EndGroup\n"                    // nothing open: text 27
      "Member Z\n");                  // outside a block: no effect
  ASSERT_EQ(config().groups.size(), 2u);
  const GroupBlock& first = *config().groups[0];
  EXPECT_EQ(first.patterns, (std::vector<std::string>{"Fido.*", "Local", "#3", "X"}));
  ASSERT_EQ(first.settings.taglines.size(), 1u);  // own lists start empty
  EXPECT_EQ(first.settings.taglines[0].text, "first");
  EXPECT_EQ(first.settings.quoteText, " >");       // other values copied
  const GroupBlock& second = *config().groups[1];
  EXPECT_EQ(second.patterns, std::vector<std::string>{"Y"});
  EXPECT_EQ(second.settings.quoteText, " |");
  EXPECT_EQ(areaList().defaults.quoteText, " >");
  EXPECT_EQ(err, (dir() / "korved.cfg").string() + ": EndGroup without an open group in line 10.\n");
}

TEST_F(ReaderTest, OpenBlockAtTheEndIsDropped) {
  readCfg("Group X\nTagline inside\n");
  EXPECT_TRUE(config().groups.empty());
  EXPECT_FALSE(groupBlockOpen());
  EXPECT_TRUE(areaList().defaults.taglines.empty());
}

TEST_F(ReaderTest, IncludeCircleAndDepthAreRefused) {
  const std::string self = (dir() / "korved.cfg").string();
  const std::string err = readCfg("Kludge a\nInclude " + self + "\nInclude " + self + "\nKludge b\n");
  EXPECT_EQ(added(), (std::vector<std::string>{"a", "b"}));
  const std::string refused = self +
      " is not read: configuration files include each other in a circle or too deeply.\n";
  EXPECT_EQ(err, refused + refused);

  // A chain deeper than the limit stops at the limit.
  for (int i = 0; i < kMaxIncludeDepth + 5; ++i) {
    writeFile("d" + std::to_string(i) + ".cfg",
              "Kludge " + std::to_string(i) + "\nInclude " +
                  (dir() / ("d" + std::to_string(i + 1) + ".cfg")).string() + "\n");
  }
  const std::string err2 = readCfg("Include " + (dir() / "d0.cfg").string() + "\n");
  EXPECT_EQ(added().size(), static_cast<std::size_t>(kMaxIncludeDepth));
  EXPECT_NE(err2.find("too deeply"), std::string::npos);
}

TEST_F(ReaderTest, HugeLineIsReadInParts) {
  // 20,000 characters of one line: parts of 8191 characters, each a line.
  std::string line = "Kludge " + std::string(8191 - 7, 'x');  // first part: a whole keyword line
  line += "Kludge second" + std::string(8191 - 13, ' ');     // second part
  line += std::string(3000, 'y') + "\nKludge after\n";       // third part: a long unknown keyword
  const std::string err = readCfg(line);
  ASSERT_EQ(added().size(), 3u);
  EXPECT_EQ(added()[0], std::string(8191 - 7, 'x'));
  EXPECT_EQ(added()[1], "second");
  EXPECT_EQ(added()[2], "after");
  EXPECT_NE(err.find("unknown keyword yyy"), std::string::npos);
  EXPECT_NE(err.find("in line 3."), std::string::npos);
}

TEST_F(ReaderTest, BinaryJunkIsAbandonedAfterTooManyFaults) {
  std::string junk;
  for (int i = 0; i < 5000; ++i) {
    const int b = (i * 131 + 7) % 256;
    junk += static_cast<char>(b == 0x1A ? 0x1B : b);  // 1Ah would end the file
  }
  junk += "\n";
  std::string text;
  for (int i = 0; i < 300; ++i) text += "J" + std::to_string(i) + "\x01\x1b[2J\n";
  text += "Kludge never\n";
  const std::string err = readCfg(junk + text);
  EXPECT_TRUE(added().empty());
  EXPECT_NE(err.find("too many faults; the rest of the file is skipped."), std::string::npos);
  // No control byte of the file reaches the report.
  EXPECT_EQ(err.find('\x1b'), std::string::npos);
  std::size_t lines = 0;
  for (char c : err) lines += c == '\n';
  EXPECT_LE(lines, static_cast<std::size_t>(kMaxFileFaults + 1));
}

}  // namespace
