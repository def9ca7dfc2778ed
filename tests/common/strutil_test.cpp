#include "common/strutil.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct MatchCase {
  const char* text;
  const char* pattern;
  bool exact;   // strmatch
  bool folded;  // strimatch
};

TEST(Wildcard, Table) {
  static const MatchCase kCases[] = {
      {"1.MSG", "*.MSG", true, true},
      {"1.msg", "*.MSG", false, true},
      {"abc", "a?c", true, true},
      {"ac", "a?c", false, false},
      {"ax", "[ab]x", true, true},
      {"bx", "[ab]x", true, true},
      {"cx", "[ab]x", false, false},
      {"AX", "[ab]x", false, true},
      {"", "*", true, true},
      {"", "*?", false, false},
      {"a", "*?", true, true},
      {"a", "[ab", true, true},
      {"b", "[ab", true, true},
      {"ab", "[ab", false, false},  // an unclosed set is one element
      {"", "", true, true},
      {"a", "", false, false},
      {"", "a", false, false},
      {"", "?", false, false},
      {"anything at all", "*", true, true},
      {"a.b.MSG", "*.MSG", true, true},
      {"NODELIST.123", "NODELIST.[0-9]*", false, false},  // no ranges: '0', '-', '9'
      {"NODELIST.9xy", "NODELIST.[0-9]*", true, true},
      {"abc", "a*", true, true},
      {"x1", "*[0123456789]", true, true},
      {"x", "*[0123456789]", false, false},
      {"a*", "a**", true, true},   // the second '*' is a literal
      {"ab", "a**", false, false},
      {"a]", "a[]]", false, false},  // "[]" is an empty set, then a literal ']'
      {"\x8e" "b", "\x84" "b", false, false},  // bytes above 7Fh never fold
      {"abcabc", "*c*c", true, true},
      {"x1y", "*[12]y", true, true},
      {"a*", "*a**", true, true},
      {"ab", "*a**", false, false},
      // Address patterns as the nodelist compiler's INCLUDE and EXCLUDE use them.
      {"2:240/13.0", "2:240/*", true, true},
      {"2:241/13.0", "2:240/*", false, false},
      {"2:240/12.0", "2:240/12", false, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(strmatch(c.text, c.pattern), c.exact) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(strimatch(c.text, c.pattern), c.folded) << c.text << " ~i " << c.pattern;
  }
}

TEST(Wildcard, ManyStarsStayFast) {
  // Without remembering failed positions this takes exponential time.
  const std::string text(200, 'a');
  EXPECT_FALSE(strmatch(text, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(strmatch(text + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

// Runs check in a child process; true when it returned true within the
// time, so a matcher that runs away fails the test instead of hanging it.
bool trueWithin(int seconds, const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(check() ? 0 : 1);
  if (pid < 0) return false;
  int status = 0;
  for (int waited = 0; waited < seconds * 20; ++waited) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::usleep(50000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

TEST(Wildcard, WorkGrowsWithTextTimesPattern) {
  // A search that tries every length for every star takes exponential (or,
  // with failed positions remembered, cubic) time on these; the text is as
  // long as a message body can be.
  const std::string text(200000, 'a');
  struct Case {
    std::string text;
    const char* pattern;
    bool match;
  };
  const std::vector<Case> cases = {
      {text, "*?*?*?*?*?*?*?*?x", false},
      {text + "x", "*?*?*?*?*?*?*?*?x", true},
      {text + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", true},
      {text, "*[xyz]*?*?*?*?*?*?*?*?*?*?*?*?*?*?", false},
      {text, "*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_TRUE(trueWithin(20, [&] {
      return strmatch(c.text, c.pattern) == c.match && strimatch(c.text, c.pattern) == c.match;
    }));
  }
}

TEST(Search, StristrAndStrrbrk) {
  EXPECT_EQ(stristr("Hello World", "WORLD"), 6u);
  EXPECT_EQ(stristr("Hello World", "world!"), std::string_view::npos);
  EXPECT_EQ(stristr("Hello", ""), std::string_view::npos);
  EXPECT_EQ(stristr("", "x"), std::string_view::npos);
  EXPECT_EQ(stristr("aAb", "ab"), 1u);
  EXPECT_EQ(strrbrk("a/b\\c", "/\\"), 3u);
  EXPECT_EQ(strrbrk("abc", "/\\"), std::string_view::npos);
}

TEST(Search, ReplaceIgnoresCaseAndDoesNotRescanInsertedText) {
  std::string s = "copy %FILE% to %file%.bak";
  replace(s, "%FILE%", "x.txt");
  EXPECT_EQ(s, "copy x.txt to x.txt.bak");

  std::string grow = "aXa";
  replace(grow, "x", "xxx");  // the inserted text holds the old text again
  EXPECT_EQ(grow, "axxxa");

  std::string shrink = "abcABCabc";
  EXPECT_EQ(mreplace(shrink, "ABC", ""), "");

  std::string same = "unchanged";
  replace(same, "", "x");
  EXPECT_EQ(same, "unchanged");
}

TEST(Search, ReplaceExactKeepsCaseAndDoesNotRescanInsertedText) {
  std::string s = "@file and @FILE, @file";
  replaceExact(s, "@file", "a@file");
  EXPECT_EQ(s, "a@file and @FILE, a@file");
  std::string same = "unchanged";
  replaceExact(same, "", "x");
  EXPECT_EQ(same, "unchanged");
}

TEST(Text, CaseHelpersAreAsciiOnly) {
  EXPECT_EQ(upperAscii("abz\x84\xe4"), "ABZ\x84\xe4");
  EXPECT_EQ(lowerAscii("ABZ\x8e"), "abz\x8e");
  EXPECT_TRUE(iequals("FidoNet", "FIDONET"));
  EXPECT_FALSE(iequals("Fido", "FidoNet"));
  EXPECT_LT(icompare("abc", "ABD"), 0);
  EXPECT_GT(icompare("\x80", "z"), 0);  // unsigned bytes sort after ASCII
  EXPECT_EQ(icompare("ab", "AB"), 0);
  EXPECT_LT(icompare("ab", "abc"), 0);
  EXPECT_TRUE(istartsWith("AREA Fido", "area"));
}

TEST(Text, SmallHelpers) {
  std::string s = "C:\\MAIL\\";
  strrslash(s);
  EXPECT_EQ(s, "C:\\MAIL");
  strrslash(s);
  EXPECT_EQ(s, "C:\\MAIL");  // only a trailing separator goes
  std::string twice = "a//";
  strrslash(twice);
  EXPECT_EQ(twice, "a/");

  EXPECT_EQ(skipSpaces(" \t x y"), "x y");
  EXPECT_EQ(trimRight(std::string_view("x y \r\n")), "x y");
  std::string t = "abc  \t";
  trimRight(t);
  EXPECT_EQ(t, "abc");

  EXPECT_EQ(fileNamePart("/a/b\\c"), "b\\c");  // '/' is looked for first
  EXPECT_EQ(fileNamePart("a\\b\\c.msg"), "c.msg");
  EXPECT_EQ(fileNamePart("name"), "name");
  EXPECT_TRUE(isSlash('/') && isSlash('\\') && !isSlash(':'));

  EXPECT_EQ(reorderName("John Q Public"), "Public, John Q");
  EXPECT_EQ(reorderName("Sysop"), "Sysop");
}

TEST(Text, StripComment) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: the line is a comment
  };
  static const Case kCases[] = {
      {"; comment", nullptr},
      {"% comment", nullptr},
      {"// comment", nullptr},
      {"/not a comment", "/not a comment"},
      {"Name John ; the sysop", "Name John "},
      {"Origin \"a;b\" ; note", "Origin \"a;b\" "},
      {"Odd \"open;quote", "Odd \"open;quote"},
      {"\"a\" \"b\";x", "\"a\" \"b\""},
      {"", ""},
  };
  for (const auto& c : kCases) {
    const auto r = stripComment(c.in);
    if (c.out == nullptr) {
      EXPECT_FALSE(r.has_value()) << c.in;
    } else {
      ASSERT_TRUE(r.has_value()) << c.in;
      EXPECT_EQ(*r, c.out);
    }
  }
}

TEST(Text, ExpandEnvironment) {
  const std::map<std::string, std::string> env = {
      {"HOME", "/home/sysop"}, {"EMPTY", ""}, {"PCT", "%HOME%"}};
  const EnvLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
    if (auto it = env.find(name); it != env.end()) return it->second;
    return std::nullopt;
  };
  struct Case {
    const char* in;
    const char* out;
  };
  static const Case kCases[] = {
      {"%HOME%/mail", "/home/sysop/mail"},
      {"%home%/a:%Home%/b", "/home/sysop/a:/home/sysop/b"},  // names are upper-cased
      {"x%UNSET%y", "xy"},
      {"%EMPTY%z", "z"},
      {"100% sure", "100% sure"},
      {"50% and %HOME%", "50HOME%"},  // the first two '%' enclose the name " AND "
      {"a%%b", "ab"},
      {"%PCT%", "%HOME%"},                         // values are not expanded again
      // A name must close within 32 characters of its '%'.
      {"%ABCDEFGHIJKLMNOPQRSTUVWXYZ1234%", ""},
      {"%ABCDEFGHIJKLMNOPQRSTUVWXYZ12345%", "%ABCDEFGHIJKLMNOPQRSTUVWXYZ12345%"},
  };
  for (const auto& c : kCases) EXPECT_EQ(expandEnv(c.in, lookup), c.out) << c.in;

  // Long values never overrun: the result simply grows.
  const std::string longValue(5000, 'v');
  const EnvLookup big = [&](const std::string&) -> std::optional<std::string> {
    return longValue;
  };
  EXPECT_EQ(expandEnv("%A%%B%", big).size(), 10000u);
}

TEST(Text, ExpandEnvironmentReadsTheProcessEnvironment) {
  ::setenv("KVTEST_DIR", "/srv/fido", 1);
  ::unsetenv("KVTEST_NONE");
  EXPECT_EQ(expandEnv("%kvtest_dir%/%KVTEST_NONE%x"), "/srv/fido/x");
}

}  // namespace
