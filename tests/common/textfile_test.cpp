/*
 * Splits text into lines both in memory and through TextReader, and checks that the two agree on
 * one table of texts. LF, CR and CR LF each end a line, the byte 1Ah ends the whole text, and a
 * last line without an end is still returned. The file cases also check that lineOffset gives each
 * line's first byte in the file and that offset moves past line ends and skipped tails. They also
 * check that a length limit cuts long lines and that wasCut reports the cut.
 */
#include "common/textfile.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace {

using Lines = std::vector<std::string>;

struct LineCase {
  std::string text;
  Lines lines;
};

// A CR directly followed by LF counts as one line end. So "a\n\r\nb" is LF, then CR LF, with an
// empty line between them. "\n" alone yields one empty line, and "" yields none.
const LineCase kLineCases[] = {
    {"a\nb\n", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},
    {"a\n\r\nb", {"a", "", "b"}},
    {"a\r\r\nb", {"a", "", "b"}},
    {"last without end", {"last without end"}},
    {"a\nb\x1A" "c\nd\n", {"a", "b"}},  // 1Ah ends the file, even mid-line
    {"a\n\x1A\n", {"a"}},
    {"\x1A", {}},
    {"", {}},
    {"\n", {""}},
    {"\xC4\xCD\n", {"\xC4\xCD"}},
};

TEST(TextLines, InMemory) {
  for (const auto& c : kLineCases)
    EXPECT_EQ(splitTextLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextLines, FromFileWithOffsets) {
  ScratchDir dir;
  for (const auto& c : kLineCases) {
    dir.put("t.txt", c.text);
    // The file is stored as "t.txt" but opened as "T.TXT", so the reader must find it regardless
    // of letter case.
    TextReader r(dir / "T.TXT");
    ASSERT_TRUE(r.isOpen());
    Lines got;
    std::string line;
    while (r.readLine(line)) {
      // The offset points at the line's first byte in the stored file.
      EXPECT_EQ(c.text.substr(static_cast<std::size_t>(r.lineOffset()), line.size()), line);
      got.push_back(line);
    }
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(got, c.lines) << testing::PrintToString(c.text);
  }
}

TEST(TextLines, CrLfSplitAcrossTheReadBuffer) {
  ScratchDir dir;
  // The first line fills bytes 0..65534, and CR and LF sit at 65535 and 65536. So "next" starts at
  // 65537, and 65537 + 4 + 2 = 65543 is the offset after its CR LF.
  std::string text(65535, 'x');
  text += "\r\nnext\r\n";
  dir.put("big.txt", text);
  TextReader r(dir / "big.txt");
  std::string line;
  ASSERT_TRUE(r.readLine(line));
  EXPECT_EQ(line.size(), 65535u);
  ASSERT_TRUE(r.readLine(line));
  EXPECT_EQ(line, "next");
  EXPECT_EQ(r.lineOffset(), 65537);
  EXPECT_EQ(r.offset(), 65543);
  EXPECT_FALSE(r.readLine(line));
}

TEST(TextLines, OverlongLinesAreCutNotGrownWithoutBound) {
  ScratchDir dir;
  dir.put("long.txt", std::string(1000, 'y') + "\nshort\n");
  TextReader r(dir / "long.txt", 100);
  std::string line;
  ASSERT_TRUE(r.readLine(line));
  EXPECT_EQ(line.size(), 100u);
  EXPECT_TRUE(r.wasCut());
  ASSERT_TRUE(r.readLine(line));
  EXPECT_EQ(line, "short");
  EXPECT_FALSE(r.wasCut());
}

TEST(TextLines, OffsetsCountTheSkippedTailOfACutLine) {
  ScratchDir dir;
  // Trace with a limit of 8: "ab\r\n" takes bytes 0-3, "cd\n" 4-6 and "ef\r" 7-9. "gh" plus ten x
  // is 12 bytes at 10-21, and it is cut to 8 while its tail still counts. The LF is at 22, and the
  // 1Ah at 23 stops reading there.
  dir.put("nl.txt", "ab\r\ncd\nef\rgh" + std::string(10, 'x') + "\n\x1Aignored\n");
  TextReader r(dir / "nl.txt", 8);
  Lines lines;
  std::vector<std::int64_t> offsets;
  std::string line;
  while (r.readLine(line)) {
    lines.push_back(line);
    offsets.push_back(r.lineOffset());
  }
  EXPECT_EQ(lines, (Lines{"ab", "cd", "ef", "ghxxxxxx"}));
  EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 4, 7, 10}));
  EXPECT_EQ(r.offset(), 23);
}

TEST(TextLines, MissingFile) {
  TextReader r("/nonexistent/korvane/x.txt");
  EXPECT_FALSE(r.isOpen());
  std::string line;
  EXPECT_FALSE(r.readLine(line));
}

}  // namespace
