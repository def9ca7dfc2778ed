// The command line: options in both prefixes and any case, arguments,
// errors, numbers and the usage text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/cmdline.h"

namespace {

struct Parsed {
  CommandLineResult result;
  CommandLineOptions options;
};

// The preset configPath shows whether parseCommandLine replaced it or kept the default. The preset
// Run result is always overwritten.
Parsed parse(std::vector<std::string> args) {
  Parsed p{CommandLineResult::Run, {}};
  p.options.configPath = "/prog/korved.cfg";
  p.result = parseCommandLine(args, p.options);
  return p;
}

// Both '-' and '/' prefixes are accepted, in any case. The long name needs "--" or "/-".
TEST(CommandLineTest, HelpInEveryForm) {
  for (const char* arg : {"-h", "-H", "/h", "/H", "--help", "--HELP", "/-help", "/-Help"})
    EXPECT_EQ(parse({arg}).result, CommandLineResult::Usage) << arg;
  // Help ends the reading: options after it do not matter.
  EXPECT_EQ(parse({"-h", "-c"}).result, CommandLineResult::Usage);
}

TEST(CommandLineTest, OptionsAndTheirArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string config;
    std::int32_t width, height;
    bool widthGiven, heightGiven, write;
  };
  // Worked cases: the last -c wins. " +100x" reads as 100 through readDecimal. "abc" reads as 0
  // yet still marks the height as given. "-5" stays negative.
  const Case cases[] = {
      {{}, "/prog/korved.cfg", 0, 0, false, false, false},
      {{"-c", "my.cfg"}, "my.cfg", 0, 0, false, false, false},
      {{"/C", "/etc/Fido Config.CFG"}, "/etc/Fido Config.CFG", 0, 0, false, false, false},
      {{"--config", "-h"}, "-h", 0, 0, false, false, false},  // the argument is taken as it stands
      {{"-c", "a.cfg", "-c", "b.cfg"}, "b.cfg", 0, 0, false, false, false},
      {{"-w"}, "/prog/korved.cfg", 0, 0, false, false, true},
      {{"/W", "--Write"}, "/prog/korved.cfg", 0, 0, false, false, true},
      {{"-sw", "132", "/SH", "50"}, "/prog/korved.cfg", 132, 50, true, true, false},
      {{"--screenwidth", " +100x", "--screenheight", "abc"}, "/prog/korved.cfg", 100, 0, true, true, false},
      {{"-sw", "-5"}, "/prog/korved.cfg", -5, 0, true, false, false},
      {{"plain", "korved.cfg", "", "-w"}, "/prog/korved.cfg", 0, 0, false, false, true},  // no prefix: ignored
  };
  // Every case must parse to Run; the field values and the Given flags are checked separately,
  // since a value of 0 may still have been given.
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(p.result, CommandLineResult::Run) << what;
    EXPECT_EQ(p.options.configPath, c.config) << what;
    EXPECT_EQ(p.options.screenWidth, c.width) << what;
    EXPECT_EQ(p.options.screenHeight, c.height) << what;
    EXPECT_EQ(p.options.screenWidthGiven, c.widthGiven) << what;
    EXPECT_EQ(p.options.screenHeightGiven, c.heightGiven) << what;
    EXPECT_EQ(p.options.writeAreafile, c.write) << what;
  }
}

// On an error the result is Usage, and configPath holds only what an earlier -c set. Nothing after
// the faulty word is applied: "-c y.cfg" behind "/bogus" is ignored.
TEST(CommandLineTest, ErrorsShowTheUsageWithThePathSoFar) {
  struct Case {
    std::vector<std::string> args;
    std::string config;  // what the brackets of the usage text show
  };
  // A lone prefix, a doubled slash, a single-dash long name and an option lacking its argument are
  // all errors.
  const Case cases[] = {
      {{"-c"}, "/prog/korved.cfg"},  // argument missing: the default path
      {{"-x"}, "/prog/korved.cfg"},
      {{"-"}, "/prog/korved.cfg"},
      {{"//help"}, "/prog/korved.cfg"},
      {{"-help"}, "/prog/korved.cfg"},  // the long names need their second dash
      {{"--h"}, "/prog/korved.cfg"},
      {{"-c", "x.cfg", "-h"}, "x.cfg"},
      {{"-c", "x.cfg", "-sw"}, "x.cfg"},
      {{"-c", "x.cfg", "/bogus", "-c", "y.cfg"}, "x.cfg"},
      {{"-sh"}, "/prog/korved.cfg"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.result, CommandLineResult::Usage) << ::testing::PrintToString(c.args);
    EXPECT_EQ(p.options.configPath, c.config) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, ReadDecimal) {
  struct Case {
    const char* text;
    std::int32_t want;
  };
  // readDecimal skips blanks and tabs, takes one sign and stops at the first non-digit: "12abc" is
  // 12, and "0x10" stops at 'x' after 0. A sign followed by a blank or nothing gives 0. Values
  // past the 32-bit range are clamped to 2147483647 or -2147483648.
  const Case cases[] = {
      {"80", 80},       {"  \t25", 25},   {"-7", -7},           {"+9", 9},         {"12abc", 12},
      {"abc", 0},       {"", 0},          {"-", 0},             {"- 5", 0},        {"0x10", 0},
      {"2147483647", 2147483647},         {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},   {"-99999999999999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(readDecimal(c.text), c.want) << c.text;
}

// The usage text is compared byte for byte, with the given path inside the brackets.
TEST(CommandLineTest, UsageText) {
  EXPECT_EQ(usageText("/home/u/.config/korvane/korved.cfg"),
            "\n"
            "Korvane/386 1.51.1\n"
            "\n"
            "Usage: KORVED.EXE <options>\n"
            "\n"
            "       -h, --help             show this help\n"
            "       -w, --write            write areafile\n"
            "       -c <file>, --config    read config file [/home/u/.config/korvane/korved.cfg]\n"
            "       -sw, --screenwidth     set screen width\n"
            "       -sh, --screenheight    set screen height\n");
  // A path with printf directives is shown as it stands.
  EXPECT_NE(usageText("%s%n.cfg").find("[%s%n.cfg]"), std::string::npos);
}

}  // namespace
