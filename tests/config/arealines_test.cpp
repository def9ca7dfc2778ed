// Area definition, change-area and separator lines.
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"

namespace {

using AreaLinesTest = ConfigTest;

// Uses at(), so reading past the areas that were added throws instead of reading past the vector;
// the tests check the size with ASSERT_EQ before they call it.
const AreaRecord& area(std::size_t i) { return areaList().areas.at(i); }

TEST_F(AreaLinesTest, DefinitionsOfEveryKindAndFormat) {
  // An empty return means every line was accepted; six AreaDef lines give six areas, in the order
  // they are defined.
  const std::string err = readCfg(
      "Address 2:5020/1\n"
      "Aka 2:5020/1.7\n"
      "HudsonPath /bbs/hmb/\n"
      "AreaDef NETMAIL \"Net mail\" N Net Fido /bbs/net/ . \"pvt k/s\"\n"
      "AreaDef fido.talk \"\" #12 echo JAM /bbs/jam/talk 2:5020/1.7 \"\" \"All\"\n"
      "AreaDef LOCAL Local L Local Opus /bbs/local .\n"
      "AreaDef HUB \"Hudson board\" H Echo Hudson 17 .\n"
      "AreaDef MAIL Mail M Email Squish /bbs/sq/mail .\n"
      "AreaDef NEWS News M News Fts1 /bbs/news .\n");
  EXPECT_EQ(err, "");
  ASSERT_EQ(areaList().areas.size(), 6u);
  // The type byte is kind << 4 | format, so 0x21 is kind 2 with format 1; the checks below decode
  // the same way (0x13, 0x12, 0x44, 0x51).
  EXPECT_EQ(area(0).type, 0x21);                   // netmail, *.MSG
  EXPECT_EQ(area(0).path, "/bbs/net");             // trailing separator stripped
  EXPECT_EQ(area(0).description, "Net mail");
  EXPECT_EQ(area(0).group, 'N');
  EXPECT_EQ(area(0).addr.this_aka.point, 0);       // "." is the first address
  EXPECT_EQ(area(0).attributes, 0x1 | 0x10);       // its own: pvt k/s
  EXPECT_EQ(area(1).type, 0x13);                   // echomail, JAM
  EXPECT_EQ(area(1).description, "fido.talk");     // empty: the tag
  // "#12" gives the number 12 instead of a letter and sets the numeric-group flag.
  EXPECT_EQ(area(1).group, 12);
  EXPECT_EQ(area(1).flags & areaflag::kNumericGroup, areaflag::kNumericGroup);
  EXPECT_EQ(area(1).addr.this_aka.point, 7);
  EXPECT_EQ(area(1).attributes, 2);                // empty: the echomail default
  EXPECT_EQ(area(1).areaText, "All");
  // The text given on an AreaDef line is recorded with source 2; the same field set by AreaDesc
  // further down records 1.
  EXPECT_EQ(area(1).areaTextSource, 2);
  EXPECT_EQ(area(2).type, 0x31);
  EXPECT_EQ(area(3).type, 0x12);                   // Hudson
  EXPECT_EQ(area(3).board, 17);
  // Unlike the *.MSG path above, the Hudson path comes from HudsonPath and keeps its trailing
  // separator.
  EXPECT_EQ(area(3).path, "/bbs/hmb/");            // the Hudson base directory
  EXPECT_EQ(area(4).type, 0x44);
  EXPECT_EQ(area(4).attributes, -1);               // e-mail keeps -1
  EXPECT_EQ(area(5).type, 0x51);
  // No definition line carries settings of its own, so every area points at the one shared
  // defaults block.
  for (const AreaRecord& a : areaList().areas) EXPECT_EQ(a.settings, &areaList().defaults);
}

TEST_F(AreaLinesTest, BadDefinitionsAreReportedAndNotAdded) {
  const std::string f = (dir() / "korved.cfg").string();
  // Each bad line is reported and skipped on its own, and reading goes on with the next line.
  const std::string err = readCfg(
      "AreaDef A1 d G Echo Jam /x\n"            // six fields
      "AreaDef A2 d G Shout Jam /x .\n"         // unknown kind
      "AreaDef A3 d G Echo Ezycom /x .\n"       // unknown format
      "AreaDef A4 d G Echo Hudson 0 .\n"        // boards are 1-200
      "AreaDef A5 d G Echo Hudson 201 .\n"
      "AreaDef A6 d G Echo Hudson x .\n"
      "AreaDef A7 d G Echo Hudson 200 .\n"
      "AreaDef a7 d G Echo Jam /y .\n");        // duplicate tag
  // A field-count error reads "file, line N:", while a bad value reads "file: ... in line N"; the
  // duplicate message has no file name, because addArea reports it, as the area list tests show.
  EXPECT_EQ(err, f + ", line 1: wrong number of fields.\n" +
                     f + ": invalid value Shout in line 2.\n" +
                     f + ": invalid value Ezycom in line 3.\n" +
                     f + ": invalid value 0 in line 4.\n" +
                     f + ": invalid value 201 in line 5.\n" +
                     f + ": invalid value x in line 6.\n" +
                     "Area a7 is already defined.\n");
  // A7 survives because 200 is still a valid board; a7 is refused because tags are compared
  // without case.
  ASSERT_EQ(areaList().areas.size(), 1u);
  // The tag keeps the case it was defined with.
  EXPECT_EQ(area(0).tag, "A7");
}

// A path the system could never open is refused with its length, not kept
// as an area that silently shows nothing.
TEST_F(AreaLinesTest, PathsPastTheSystemLimitAreRefused) {
  const std::string f = (dir() / "korved.cfg").string();
  // "/mail" has 5 characters and each "/a" adds 2, so the loop stops at 5 + 2 × 2048 = 4101
  // characters, which is the length the message must report.
  std::string deep = "/mail";
  while (deep.size() < 4100) deep += "/a";
  const std::string err = readCfg("AreaDef DEEP d G Echo Fido " + deep + " .\n"
                                  "AreaDef FINE d G Echo Fido /mail/fine .\n");
  // Only the long path is refused; the next line is still read and defines FINE.
  EXPECT_EQ(err, f + ": the path in line 1 is " + std::to_string(deep.size()) +
                     " characters long; at most 4095 are possible.\n");
  ASSERT_EQ(areaList().areas.size(), 1u);
  EXPECT_EQ(area(0).tag, "FINE");
}

TEST_F(AreaLinesTest, ChangeArea) {
  // AreaDesc finds "one" without case; its optional fields change only what they name.
  const std::string err = readCfg(
      "Address 1:2/3\n"
      "AreaDef ONE One A Echo Jam /one 1:2/3.4\n"
      "AreaDef TWO Two #5 Echo Jam /two .\n"
      "AreaDesc one \"New one\"\n"
      "AreaDesc TWO Second B . \"pvt\" text\n"
      "AreaDesc GONE x\n"
      "AreaDesc ONE\n");
  EXPECT_EQ(err, "Unknown area: GONE\n" + (dir() / "korved.cfg").string() +
                     ", line 7: wrong number of fields.\n");
  EXPECT_EQ(area(0).description, "New one");
  EXPECT_EQ(area(0).group, 'A');                 // not given: unchanged
  // The address from the definition is kept, because the first AreaDesc gives only a description.
  EXPECT_EQ(area(0).addr.this_aka.point, 4);
  EXPECT_EQ(area(1).description, "Second");
  EXPECT_EQ(area(1).group, 'B');
  EXPECT_EQ(area(1).flags & areaflag::kNumericGroup, 0);  // a letter clears the number flag
  // "pvt" gives 1, the same bit that shows in 0x1 | 0x10 for the netmail definition above.
  EXPECT_EQ(area(1).attributes, 1);
  EXPECT_EQ(area(1).areaText, "text");
  EXPECT_EQ(area(1).areaTextSource, 1);
}

TEST_F(AreaLinesTest, Separators) {
  const std::string err = readCfg(
      "AreaSep A \"Fido areas\"\n"
      "AreaSep #7 Numbered group\n"
      "AreaSep\n");
  // An AreaSep line with no arguments is reported with an empty value, so two spaces stand between
  // "value" and "in".
  EXPECT_EQ(err, (dir() / "korved.cfg").string() + ": invalid value  in line 3.\n");
  ASSERT_EQ(areaList().areas.size(), 2u);
  EXPECT_TRUE(area(0).isSeparator());
  EXPECT_EQ(area(0).tag, "");
  EXPECT_EQ(area(0).description, "Fido areas");
  EXPECT_EQ(area(0).group, 'A');
  EXPECT_EQ(area(1).group, 7);
  EXPECT_EQ(area(1).flags, areaflag::kSeparator | areaflag::kNumericGroup);
  EXPECT_EQ(area(1).description, "Numbered group");
  // Only the two accepted separators are counted.
  EXPECT_EQ(areaList().separatorCount, 2);
}

TEST_F(AreaLinesTest, IgnoredAndDescribedAreas) {
  // File entries with no text, or for tags that are not defined, leave the areas as they are and
  // report nothing.
  const std::string desc = writeFile("echo.lst",
                                     "; descriptions\n"
                                     "  FIDO.TALK   Talk about anything\n"
                                     "NOBLANK\n"
                                     "UNKNOWN Who?\n"
                                     "fido.dev    \n");
  const std::string err = readCfg(
      "AreaExcl *.JUNK\n"
      "AreaDef SPAM.JUNK d A Echo Jam /j .\n"
      "AreaDef FIDO.TALK Old A Echo Jam /t .\n"
      "AreaDef FIDO.DEV Dev A Echo Jam /d .\n"
      "AreaFile EchoList " + desc + "\n"
      "AreaFile EchoList " + (dir() / "missing.lst").string() + "\n");
  EXPECT_EQ(err, "");  // a missing description file is skipped silently
  ASSERT_EQ(areaList().areas.size(), 2u);
  // The entry is found even though it has leading blanks.
  EXPECT_EQ(area(0).description, "Talk about anything");
  EXPECT_EQ(area(1).description, "Dev");  // empty descriptions change nothing
}

TEST_F(AreaLinesTest, TosserImportsReadTheirFileAndBadImportLinesAreReported) {
  const std::string f = (dir() / "korved.cfg").string();
  const std::string missing = (dir() / "squish.cfg").string();
  const std::string err = readCfg(
      "AreaFile Squish " + missing + "\n"
      "AreaFile Maximus /x\n"
      "AreaFile Squish\n");
  // A Squish import whose file is missing is an error, unlike the EchoList file above; Maximus is
  // not a known format, and a line without a path has too few fields.
  EXPECT_EQ(err, "Cannot read the file " + missing + ".\n" +
                     f + ": invalid value Maximus in line 2.\n" +
                     f + ", line 3: wrong number of fields.\n");
}

}  // namespace
