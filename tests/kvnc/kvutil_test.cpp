// The compiler's wildcard match and DOS-style line reader.
#include "kvnc/kvutil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(KvUtil, WildcardMatch) {
  struct Case {
    const char *text, *pattern;
    bool match;
  };
  const Case cases[] = {
      {"1.MSG", "*.MSG", true}, {"1.msg", "*.MSG", false}, {"abc", "a?c", true},
      {"ac", "a?c", false},     {"ax", "[ab]x", true},     {"bx", "[ab]x", true},
      {"cx", "[ab]x", false},   {"", "*", true},           {"", "*?", false},
      {"a", "[ab", true},       {"b", "[ab", true},        {"2:240/13.0", "2:240/*", true},
      {"2:241/13.0", "2:240/*", false}, {"2:240/12.0", "2:240/12", false},
      {"x1y", "*[12]y", true},  {"a*", "*a**", true}, {"ab", "*a**", false},
  };
  // Each case must cover the whole text, so "2:240/12" fails on "2:240/12.0"; an unclosed "[ab"
  // still matches "a" or "b", and plain matching tells case apart.
  for (const Case& c : cases) EXPECT_EQ(kvutil::strmatch(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
  // With the third argument true, case is ignored, so "1.msg" now matches "*.MSG".
  EXPECT_TRUE(kvutil::strmatch("1.msg", "*.MSG", true));
}

TEST(KvUtil, LineReaderEndsAndOffsets) {
  char name[] = "/tmp/kvlineXXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // The text mixes CRLF, LF and lone CR endings, has a 12-character line, and puts a 0x1A byte
  // before "ignored", which ends the reading there.
  const std::string text = "ab\r\ncd\nef\rgh" + std::string(10, 'x') + "\n\x1Aignored\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  // A limit of 8 keeps "ghxxxxxx" and drops the remaining four x's instead of making them a line.
  kvutil::LineReader in(name, 8);
  std::vector<std::string> lines;
  std::vector<std::int64_t> offsets;
  std::string line;
  while (in.read_line(line)) {
    lines.push_back(line);
    offsets.push_back(in.line_offset());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef", "ghxxxxxx"}));
  // Each offset is the byte where its line starts: "ab\r\n" takes 0–3, "cd\n" 4–6, "ef\r" 7–9, so
  // "gh" starts at 10.
  EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 4, 7, 10}));
  std::remove(name);
}

}  // namespace
