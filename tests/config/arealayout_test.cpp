// The area list's column layout: every column letter and width form, the
// heading line, plain characters (a "%" above all) and the row width.
#include "editor/config/arealist/arealayout.h"

#include <string>

#include <gtest/gtest.h>

namespace {

AreaRecord area(std::string tag, std::string desc) {
  AreaRecord a;
  a.number = 7;
  a.tag = std::move(tag);
  a.description = std::move(desc);
  a.type = 0x13;  // echomail, JAM
  a.group = 'B';
  return a;
}

std::string row(std::string_view layout, const AreaRecord& a, bool columnSwitch = false,
                std::size_t width = 400, std::int32_t screen = 80) {
  return formatAreaRow(parseAreaLayout(layout, screen), a, columnSwitch, width);
}

TEST(AreaLayout, WidthForms) {
  const AreaRecord a = area("Fido.Test", "A test area");
  struct Case {
    const char* layout;
    const char* expected;
  } cases[] = {
      {"E[-*] N[6]", "Fido.Test               -"},         // default width, blank, count
      {"E", "         Fido.Test"},                    // no brackets: right-aligned default
      {"E[u]", "         FIDO.TEST"},
      {"E[-l]", "fido.test         "},
      {"E[-4]", "Fido"},                               // cut to the width
      {"E[0]", "         Fido.Test"},                  // 0 is the default width
      {"E[-2*]", "Fido.Test           "},              // digits plus the default width
      {"e[-5]|d[-3]", "Fido.|A t"},                    // lower-case letters are columns
      {"E[-5", "Fido."},                               // an unclosed bracket ends the layout
      {"A[3] B[2]", "  7  !"},
  };
  for (const auto& c : cases) EXPECT_EQ(row(c.layout, a), c.expected) << c.layout;
}

TEST(AreaLayout, DefaultWidthsFollowTheScreen) {
  EXPECT_EQ(areaColumnDefaultWidth('D', 80), 34);
  EXPECT_EQ(areaColumnDefaultWidth('E', 80), 18);
  EXPECT_EQ(areaColumnDefaultWidth('D', 132), 60);
  EXPECT_EQ(areaColumnDefaultWidth('E', 132), 44);
  EXPECT_EQ(parseAreaLayout("D[-*]", 132).front().width, 60);
}

TEST(AreaLayout, WidthsAboveTheLimitAreCut) {
  for (const char* layout : {"D[200]", "D[99999999999999999999]", "D[100*]"}) {
    const AreaLayout l = parseAreaLayout(layout, 80);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].width, 120) << layout;
  }
  EXPECT_EQ(row("D[200]", area("T", "x")).size(), 120u);
}

TEST(AreaLayout, PercentAndOtherCharactersAreWrittenAsTheyStand) {
  const AreaRecord a = area("Fido.Test", "Desc");
  EXPECT_EQ(row("%s%%%5.5s E[-4]%%", a), "%s%%%5.5s Fido%%");
  EXPECT_EQ(row("x:[9]", a), "x:[9]");  // brackets without a column are plain
}

TEST(AreaLayout, ColumnValues) {
  AreaRecord a = area("T", "D");
  EXPECT_EQ(areaColumnValue('L', a, false), "-");  // not scanned
  EXPECT_EQ(areaColumnValue('N', a, false), "-");
  a.flags = areaflag::kScanned | areaflag::kUnread | areaflag::kTagged;
  a.count = 40;
  a.lastread = 33;
  a.personal = 2;
  EXPECT_EQ(areaColumnValue('L', a, false), "7");
  EXPECT_EQ(areaColumnValue('N', a, false), "40");
  EXPECT_EQ(areaColumnValue('M', a, false), "\x10");
  EXPECT_EQ(areaColumnValue('T', a, false), "\xFE");
  EXPECT_EQ(areaColumnValue('P', a, false), "*");
  EXPECT_EQ(areaColumnValue('G', a, false), " B");
  a.lastread = 50;  // beyond the count: nothing unread
  EXPECT_EQ(areaColumnValue('L', a, false), "0");
  a.count = 0;
  a.lastread = -3;
  EXPECT_EQ(areaColumnValue('L', a, false), "0");
  a.flags = areaflag::kNumericGroup;
  a.group = 12;
  EXPECT_EQ(areaColumnValue('G', a, false), " 12");
  EXPECT_EQ(areaColumnValue('M', a, false), " ");
  EXPECT_EQ(areaColumnValue('T', a, false), " ");
  EXPECT_EQ(areaColumnValue('P', area("T", "D"), false), " ");
}

TEST(AreaLayout, BaseLocatorWithTheColumnSwitch) {
  AreaRecord a = area("T", "D");
  a.number = 12;
  struct Case {
    std::uint8_t type;
    std::int16_t board;
    const char* locator;
  } cases[] = {{0x11, 0, "F"}, {0x12, 42, "42"}, {0x13, 0, "!"}, {0x14, 0, "$"}};
  for (const auto& c : cases) {
    a.type = c.type;
    a.board = c.board;
    EXPECT_EQ(areaColumnValue('A', a, false), "12");
    EXPECT_EQ(areaColumnValue('A', a, true), c.locator);
    EXPECT_EQ(areaColumnValue('B', a, false), c.locator);
    EXPECT_EQ(areaColumnValue('B', a, true), "12");
  }
}

TEST(AreaLayout, DefaultLayoutRowIsEightyColumns) {
  AreaRecord a = area("FIDO.TEST", "Test echo");
  a.flags = areaflag::kScanned | areaflag::kUnread;
  a.count = 120;
  a.lastread = 100;
  const std::string r = row(kDefaultAreaLayout, a, false, 80);
  // T, A[4], M, blank, D[-34], L[5], N[6], P, blank, E[-18], blank, G[3]
  EXPECT_EQ(r, std::string(" ") + "   7" + "\x10" + " " + "Test echo" + std::string(25, ' ') +
                   "   20" + "   120" + " " + " " + "FIDO.TEST" + std::string(9, ' ') + " " +
                   "  B");
  EXPECT_EQ(r.size(), 76u);
}

TEST(AreaLayout, RowStopsAtTheWindowEdge) {
  EXPECT_EQ(row("E[-*]E[-*]", area("ABC", "D"), false, 20), "ABC" + std::string(15, ' ') + "AB");
}

TEST(AreaLayout, HeadingLine) {
  const auto heading = [](int n) {
    switch (n) {
      case 55: return std::string("Area");
      case 56: return std::string("Description");
      case 57: return std::string("Unread");
      case 58: return std::string("Msgs");
      case 59: return std::string("Tag");
      case 60: return std::string("Grp");
      default: return std::string("?");
    }
  };
  // Left-aligned headings start with their column, right-aligned ones end
  // with it; columns without heading (M, T, P) and plain characters are blank.
  const AreaLayout l = parseAreaLayout("TA[6]M D[-12]N[6]|E[-5]G", 80);
  const std::string line = areaHeadingLine(l, heading, 50);
  EXPECT_EQ(line, std::string(" ") + "  Area" + "  " + "Description " + "  Msgs" + " " + "Tag  " +
                      "Grp" + std::string(14, ' '));
  // A heading wider than its right-aligned column reaches into the column
  // before it; one that runs past the edge is cut.
  EXPECT_EQ(areaHeadingLine(parseAreaLayout("E[-3]L[4]", 80), heading, 7), "TUnread");
  EXPECT_EQ(areaHeadingLine(parseAreaLayout("D[-8]", 80), heading, 5), "Descr");
}

}  // namespace
