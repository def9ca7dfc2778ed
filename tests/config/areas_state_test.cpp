// The lastread state file zephlast.dat: exact bytes, the round trip through
// the file, and what damaged or foreign files do to the areas.
#include <gtest/gtest.h>

#include "common/le.h"
#include "editor/config/lastreadstate.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"

namespace {

// One record as another program would have written it.
std::string record(std::string_view tag, std::uint8_t len, std::uint8_t scanned, std::uint8_t unread,
                   std::uint8_t tagged, std::int32_t lastread, std::int32_t count, std::int32_t personal) {
  // A record is a 16-byte header and then the tag without a terminator. The header holds four
  // single bytes (tag length, scanned, unread, tagged) and then lastread, count and personal as
  // little-endian 32-bit values at offsets 4, 8 and 12.
  std::uint8_t h[16] = {len, scanned, unread, tagged};
  le::put32(h + 4, static_cast<std::uint32_t>(lastread));
  le::put32(h + 8, static_cast<std::uint32_t>(count));
  le::put32(h + 12, static_cast<std::uint32_t>(personal));
  return std::string(reinterpret_cast<const char*>(h), 16) + std::string(tag);
}

std::string record(std::string_view tag, std::int32_t lastread, std::int32_t count, std::int32_t personal = 0) {
  // The short form takes the length from the tag, sets scanned, sets unread only when lastread <
  // count, and leaves tagged clear.
  return record(tag, static_cast<std::uint8_t>(tag.size()), 1, lastread < count, 0, lastread, count, personal);
}

TEST(LastreadState, EncodesOneRecordPerAreaInListOrder) {
  std::vector<AreaRecord> areas{testSeparator('A', "Heading"), testArea("FIDO.GEN"), testArea("LOCAL")};
  areas[1].flags |= areaflag::kScanned | areaflag::kUnread;
  areas[1].lastread = 7;
  areas[1].count = 300;
  areas[1].personal = -2;
  areas[2].flags |= areaflag::kTagged;
  // The separator writes no record, so the image holds just two records, in list order. The length
  // bytes are 8 and 5.
  EXPECT_EQ(encodeLastreadState(areas), record("FIDO.GEN", 8, 1, 1, 0, 7, 300, -2) + record("LOCAL", 5, 0, 0, 1, 0, 0, 0));
}

TEST(LastreadState, RoundTripThroughTheFileRestoresStateAndSavedOrder) {
  ScratchDir dir;
  std::vector<AreaRecord> before{testArea("B.AREA"), testSeparator('A', "x"), testArea("A.AREA"), testArea("C.AREA")};
  before[0].flags |= areaflag::kScanned | areaflag::kTagged;
  before[0].lastread = 3;
  before[0].count = 9;
  before[2].flags |= areaflag::kScanned | areaflag::kUnread;
  before[2].count = 40;
  before[2].personal = 2;
  // The separator in before writes no record, so the file holds B.AREA, A.AREA and C.AREA at
  // positions 0, 1 and 2.
  ASSERT_TRUE(writeLastreadStateFile(dir.path(), before));

  // The next start defines the areas in another order and case.
  std::vector<AreaRecord> after{testArea("c.area"), testArea("a.area"), testArea("b.area"), testArea("NEW")};
  // Records are matched to areas by tag with case ignored. savedOrder becomes the matched record's
  // position in the file.
  readLastreadStateFile(dir.path(), after);
  EXPECT_EQ(after[2].flags, areaflag::kScanned | areaflag::kTagged);
  EXPECT_EQ(after[2].lastread, 3);
  EXPECT_EQ(after[2].count, 9);
  EXPECT_EQ(after[1].flags, areaflag::kScanned | areaflag::kUnread);
  EXPECT_EQ(after[1].count, 40);
  EXPECT_EQ(after[1].personal, 2);
  // c.area matches C.AREA, which had no flags set, so its flags read back as zero while its
  // savedOrder is still 2.
  EXPECT_EQ(after[0].flags, 0);
  EXPECT_EQ(after[2].savedOrder, 0);
  EXPECT_EQ(after[1].savedOrder, 1);
  EXPECT_EQ(after[0].savedOrder, 2);
  // NEW has no record. It keeps the defaults, the same savedOrder 0 as b.area, and no flags.
  EXPECT_EQ(after[3].savedOrder, 0);
  EXPECT_EQ(after[3].flags, 0);
}

TEST(LastreadState, UnknownTagsAreSkippedAndNotCountedInTheSavedOrder) {
  std::vector<AreaRecord> areas{testArea("ONE"), testArea("TWO")};
  const std::string image = record("GONE", 1, 2) + record("TWO", 4, 5) + record("ONE", 6, 7);
  // applyLastreadState returns how many records matched an area. GONE matches none and takes no
  // position, so TWO gets 0 and ONE gets 1.
  EXPECT_EQ(applyLastreadState(decodeLastreadState(image), areas), 2);
  EXPECT_EQ(areas[1].savedOrder, 0);
  EXPECT_EQ(areas[0].savedOrder, 1);
  EXPECT_EQ(areas[0].count, 7);
}

TEST(LastreadState, ALongTagIsSkippedWholeAndTheNextRecordStillReads) {
  const std::string longTag(100, 'X');
  // Tags of 100 and 255 bytes are refused, but their length byte still steps past them. The
  // records after them are read in place.
  const std::string image = record(longTag, 1, 2) + record("AFTER", 11, 12) + record(std::string(255, 'Y'), 0, 0) +
                            record("LAST", 21, 22);
  const auto recs = decodeLastreadState(image);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].tag, "AFTER");
  EXPECT_EQ(recs[0].count, 12);
  EXPECT_EQ(recs[1].tag, "LAST");
  // 99 is still a tag.
  EXPECT_EQ(decodeLastreadState(record(std::string(99, 'Z'), 1, 2)).size(), 1u);
}

TEST(LastreadState, DamagedFilesApplyWhatIsWhole) {
  const std::string whole = record("ONE", 1, 2) + record("TWO", 3, 4);
  struct Case {
    const char* what;
    std::string image;
    std::size_t records;
  };
  // "header cut" keeps only 5 of the second header's 16 bytes. "tag cut" drops the last byte of
  // TWO. A length of 200 runs past the end. A single stray byte is too short for a header. Each
  // incomplete record is dropped, and every record before it is kept.
  const Case cases[] = {
      {"empty", "", 0},
      {"header cut", whole.substr(0, whole.size() - 3 - 16 + 5), 1},
      {"tag cut", whole.substr(0, whole.size() - 1), 1},
      {"length beyond the end", record("ONE", 1, 2) + record("T", 200, 1, 0, 0, 0, 0, 0), 1},
      {"stray byte at the end", whole + "\x03", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeLastreadState(c.image).size(), c.records) << c.what;
}

TEST(LastreadState, MissingFileChangesNothingAndAWriteFailureIsReported) {
  ScratchDir dir;
  std::vector<AreaRecord> areas{testArea("ONE")};
  areas[0].count = 5;
  // The scratch directory holds no state file, so count keeps its value 5.
  readLastreadStateFile(dir.path(), areas);
  EXPECT_EQ(areas[0].count, 5);
  // The target directory does not exist, so the write fails and returns false.
  EXPECT_FALSE(writeLastreadStateFile(dir / "missing-dir", areas));
}

}  // namespace
