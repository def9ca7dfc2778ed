// The areafile lines: exact columns, quoting, widths that grow.
#include <gtest/gtest.h>

#include "common/fileio.h"
#include "editor/config/areafile.h"
#include "editor/msgbase/msgrecord.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"

namespace {

// Builds a complete area entry on top of testArea, with a path, attribute bits and an address that
// defaults to 2:280/1027.4.
AreaRecord defined(std::string tag, std::string desc, int group, int format, int kind, std::string path,
                   std::int32_t attributes, const char* addr = "2:280/1027.4") {
  AreaRecord a = testArea(std::move(tag), std::move(desc), group, format, kind);
  a.path = std::move(path);
  a.attributes = attributes;
  setaddress(a.addr, addr);
  return a;
}

TEST(Areafile, WritesEveryEntryInItsColumns) {
  std::vector<AreaRecord> areas{
      testSeparator('N', "Net \"mail\""),
      defined("NETMAIL", "Netmail", 'N', baseformat::kSquish, areakind::kNet, "/m/net", attr::kPvt | attr::kLoc),
      defined("FIDO GEN", "Say \"hi\"", 'E', baseformat::kJam, areakind::kEcho, "/m/fidogen", 0),
      defined("R24", "Sysops", 'E', baseformat::kHudson, areakind::kEcho, "/a/very/long/hudson/dir", 2),
  };
  // The Hudson board number 17 takes the place of the directory in the path column, and areaText
  // becomes the last quoted field.
  areas[3].board = 17;
  areas[3].areaText = "Jonas";
  // Attributes 2 come out as "(LOC)" on the R24 line, while -1 here comes out as empty
  // parentheses.
  AreaRecord num = defined("LOC", "Local", 12, baseformat::kFido, areakind::kLocal, "/m/l", -1);
  // The numeric group flag makes group 12 appear as "#12" instead of as a character.
  num.flags |= areaflag::kNumericGroup;
  areas.push_back(num);

  // Tag width 8 + 2 = 10; description width 8 + 2 = 10 (quoted texts longer
  // than that widen it from their line on); path width 10 (the Hudson
  // directory does not count).
  const std::string want =
      "; Areafile created by Korvane 1.51.1\n"
      "\n"
      "AREASEP N          \"Net \\\"mail\\\"\"\n"
      "AREADEF NETMAIL    \"Netmail\"      N Netma Squish  /m/net     2:280/1027.4 (PVT LOC) \"\"\n"
      "AREADEF FIDO_GEN   \"Say \\\"hi\\\"\"     E Echom JAM     /m/fidogen 2:280/1027.4 () \"\"\n"
      "AREADEF R24        \"Sysops\"         E Echom Hudson  17         2:280/1027.4 (LOC) \"Jonas\"\n"
      "AREADEF LOC        \"Local\"        #12 Local Opus    /m/l       2:280/1027.4 () \"\"\n";
  // The space in "FIDO GEN" is written as an underscore, and quotes inside texts are escaped with
  // a backslash.
  EXPECT_EQ(areafileText(areas), want);
}

TEST(Areafile, SeparatorsOnlyAndNoAreasStillFormat) {
  // A list holding only a numeric separator still gets the header and writes its group as "#5".
  EXPECT_EQ(areafileText({testSeparator(5, "Five", true)}),
            "; Areafile created by Korvane 1.51.1\n\nAREASEP #5 \"Five\"\n");
}

TEST(Areafile, WrittenIntoTheDataDirectoryOrTheFailingNameReturned) {
  ScratchDir dir;
  const std::vector<AreaRecord> areas{defined("A", "a", 'A', baseformat::kJam, areakind::kEcho, "/x", 0)};
  // No value means success; the text goes to areafile.inc in the given directory.
  EXPECT_EQ(writeAreafileTo(dir.path(), areas), std::nullopt);
  std::string text;
  ASSERT_TRUE(readWholeFile(dir / "areafile.inc", text));
  EXPECT_EQ(text, areafileText(areas));
  // For a directory that does not exist, the result is the full name of the file that could not be
  // written.
  EXPECT_EQ(writeAreafileTo(dir / "nope", areas), dir / "nope/areafile.inc");
}

}  // namespace
