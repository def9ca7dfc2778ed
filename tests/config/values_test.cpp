// Value readers: yes/no, numbers, unquoting, groups, comma fields and the
// list values read from files.
#include "editor/config/values.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace {

using ValuesTest = ConfigTest;

// Only y and yes in any case and the digit 1 count as true. Nothing is trimmed, so " y" is false,
// and "on", "true" and "11" are false too.
TEST(Values, YesNo) {
  for (const char* yes : {"YES", "yes", "Y", "y", "1"}) EXPECT_TRUE(yesNo(yes)) << yes;
  for (const char* no : {"no", "off", "0", "", "on", "true", "yess", "11", " y"}) {
    EXPECT_FALSE(yesNo(no)) << no;
  }
}

// Leading blanks are skipped and reading stops at the first non-digit, so "  -7x" gives -7. Text
// with no digits gives 0, and values beyond the 32-bit range saturate at the signed limits.
TEST(Values, Numbers) {
  struct Case { const char* text; std::int32_t want; };
  const Case cases[] = {{"42", 42},     {"  -7x", -7},  {"+3", 3},      {"abc", 0},
                        {"", 0},        {"-", 0},       {"2147483647", 2147483647},
                        {"99999999999", 2147483647},     {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(numberValue(c.text), c.want) << c.text;
}

// The result is what lies between the first and the last double quote, with inner quotes kept. An
// opening quote with no closing one drops only the quote, and text without quotes is returned
// unchanged.
TEST(Values, Unquote) {
  struct Case { const char* text; const char* want; };
  const Case cases[] = {{"plain text", "plain text"}, {"\"quoted\"", "quoted"},
                        {"a \"b \" c\" d", "b \" c"},  {"\"\"", ""},
                        {"\"open", "open"}};
  for (const Case& c : cases) EXPECT_EQ(unquote(c.text), c.want) << c.text;
}

// "#" followed by digits sets a numeric group and adds kNumericGroup to the flags. Any other value
// takes its first character and clears that flag again while kTagged stays. Only an empty value
// fails.
TEST(Values, Groups) {
  std::int16_t group = 0;
  std::uint8_t flags = areaflag::kTagged;
  ASSERT_TRUE(parseGroup("#12", group, flags));
  EXPECT_EQ(group, 12);
  EXPECT_EQ(flags, areaflag::kTagged | areaflag::kNumericGroup);
  ASSERT_TRUE(parseGroup("Bx", group, flags));
  EXPECT_EQ(group, 'B');
  EXPECT_EQ(flags, areaflag::kTagged);
  ASSERT_TRUE(parseGroup("#", group, flags));  // a lone "#" is the character
  EXPECT_EQ(group, '#');
  EXPECT_FALSE(parseGroup("", group, flags));
}

// Fields are trimmed and split at commas outside quotes, and a trailing comma gives an empty last
// field. Once the limit is reached, the last field keeps the rest with its commas, so a limit of 3
// gives "c,d". Blank text gives no fields.
TEST(Values, CommaFields) {
  EXPECT_EQ(commaFields(" Joe , Joe Smith,2:5020/1 ,", 6),
            (std::vector<std::string>{"Joe", "Joe Smith", "2:5020/1", ""}));
  EXPECT_EQ(commaFields("\"a, b\", c", 6), (std::vector<std::string>{"a, b", "c"}));
  EXPECT_EQ(commaFields("a,b,c,d", 3), (std::vector<std::string>{"a", "b", "c,d"}));
  EXPECT_TRUE(commaFields("   ", 3).empty());
}

// Both @ and < read the file line by line. CR LF endings, blank lines and lines starting with ";"
// are dropped. A trailing "; ..." comment goes along with the surrounding blanks, and a quoted
// line keeps its quotes and its semicolon. A plain argument gives one value, unquoted.
TEST_F(ValuesTest, ListValuesFromFiles) {
  const std::string list = writeFile("tags.lst",
                                     "FIDO.*\r\n; a comment\r\n\r\n  LOCAL.* ; why\r\n\"Q;Q\"\r\n");
  std::vector<std::string> out;
  for (const std::string& arg : {"@" + list, "<" + list, std::string("\"single\"")}) {
    CfgLine line{"x.cfg", 1, "AreaExcl", arg, false};
    addListValue(out, line);
  }
  EXPECT_EQ(out, (std::vector<std::string>{"FIDO.*", "LOCAL.*", "\"Q;Q\"", "FIDO.*", "LOCAL.*",
                                           "\"Q;Q\"", "single"}));
  // A missing file is reported on stderr and adds no value, so the count stays at 7.
  testing::internal::CaptureStderr();
  const std::string arg = "@" + (dir() / "none.lst").string();
  CfgLine missing{"x.cfg", 1, "AreaExcl", arg, false};
  addListValue(out, missing);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open file " + (dir() / "none.lst").string() + ".\n");
  EXPECT_EQ(out.size(), 7u);
}

// A value starting with @ is stored as a file entry that holds the path, not the contents. Quoted
// text is unquoted with its semicolon kept. The last CfgLine field, set here for a UTF-8 file,
// converts the text to the internal page.
TEST_F(ValuesTest, TextEntries) {
  const std::string file = writeFile("origins.txt", "one\n");
  std::vector<AreaTextEntry> out;
  addTextEntry(out, CfgLine{"x.cfg", 1, "Origin", "@" + file, false});
  addTextEntry(out, CfgLine{"x.cfg", 1, "Origin", "\"Plain; text\"", false});
  addTextEntry(out, CfgLine{"x.cfg", 1, "Origin", "\"K\xC3\xB6ln\"", true});  // UTF-8 file
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, AreaTextEntry::kFile);
  EXPECT_EQ(out[0].text, file);
  EXPECT_EQ(out[1].kind, AreaTextEntry::kText);
  EXPECT_EQ(out[1].text, "Plain; text");
  EXPECT_EQ(out[2].text, "K\x94ln");  // o-umlaut of code page 437
  testing::internal::CaptureStderr();
  // A missing file after < is reported on stderr and adds no entry.
  addTextEntry(out, CfgLine{"x.cfg", 1, "Origin", "<" + (dir() / "gone").string(), false});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot read the file " + (dir() / "gone").string() + ".\n");
  EXPECT_EQ(out.size(), 3u);
}

}  // namespace
