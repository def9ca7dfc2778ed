// List modes of the area list window and moving among its rows.
#include "editor/config/arealist/arealistmode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace arealist;

AreaRecord sep(char group) {
  AreaRecord s;
  s.flags = areaflag::kSeparator;
  s.group = group;
  s.description = "Group";
  return s;
}

AreaRecord area(std::string tag, char group, std::uint8_t flags = 0, std::int32_t count = 0,
                std::int32_t lastread = 0) {
  AreaRecord a;
  a.tag = std::move(tag);
  a.group = group;
  a.flags = flags;
  a.count = count;
  a.lastread = lastread;
  return a;
}

constexpr std::uint8_t kNew = areaflag::kScanned | areaflag::kUnread;
constexpr std::uint8_t kTag = areaflag::kTagged;

// 0 sep A, 1 NETMAIL, 2 LOCAL (tagged), 3 sep B, 4 FIDO.TEST (unread),
// 5 FIDO.SYSOP (tagged, unread), 6 sep C, 7 OTHER
std::vector<AreaRecord> sample() {
  return {sep('A'),
          area("NETMAIL", 'A'),
          area("LOCAL", 'A', kTag),
          sep('B'),
          area("FIDO.TEST", 'B', kNew, 10, 4),
          area("FIDO.SYSOP", 'B', kNew | kTag, 3, 0),
          sep('C'),
          area("OTHER", 'C')};
}

TEST(AreaListMode, RowsOfEachMode) {
  const auto areas = sample();
  EXPECT_EQ(listedRows(areas, kModeAll), (Rows{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(listedRows(areas, kModeTagged), (Rows{0, 2, 3, 5}));
  EXPECT_EQ(listedRows(areas, kModeUnread), (Rows{3, 4, 5}));
  EXPECT_EQ(listedRows(areas, kModeTaggedUnread), (Rows{3, 5}));
}

TEST(AreaListMode, UnreadCountsOnlyWhenScannedAndBelowTheCount) {
  std::vector<AreaRecord> areas = {
      area("FLAG.ONLY", 'A', areaflag::kUnread, 10, 0),  // not scanned
      area("EMPTY", 'A', kNew, 0, 0),
      area("READ", 'A', kNew, 5, 5),
      area("NEW", 'A', kNew, 5, 4),
  };
  EXPECT_EQ(listedRows(areas, kModeUnread), (Rows{3}));
}

TEST(AreaListMode, SeparatorsFollowTheirGroupWithTheNumericFlag) {
  AreaRecord numeric = sep(65);  // group number 65, not the letter 'A'
  numeric.flags |= areaflag::kNumericGroup;
  const std::vector<AreaRecord> areas = {numeric, sep('A'), area("X", 'A', kTag)};
  EXPECT_EQ(listedRows(areas, kModeTagged), (Rows{1, 2}));
}

TEST(AreaListMode, EmptyModesFallBackToAllWithTheirText) {
  const std::vector<AreaRecord> areas = {sep('A'), area("X", 'A'), area("Y", 'A')};
  struct Case {
    int mode, text;
  } cases[] = {{kModeTagged, 250}, {kModeUnread, 251}, {kModeTaggedUnread, 297}};
  for (const auto& c : cases) {
    const ModeChoice choice = chooseListMode(areas, c.mode);
    EXPECT_EQ(choice.mode, kModeAll);
    EXPECT_EQ(choice.emptyText, c.text);
    EXPECT_EQ(choice.rows, (Rows{0, 1, 2}));
  }
  const ModeChoice tagged = chooseListMode(sample(), kModeTagged);
  EXPECT_EQ(tagged.mode, kModeTagged);
  EXPECT_EQ(tagged.emptyText, 0);
  EXPECT_EQ(chooseListMode(sample(), 9).mode, kModeAll);  // no such mode: all areas
}

TEST(AreaListMove, StepsSkipSeparatorsAndWrapOnlyWhenAsked) {
  const auto areas = sample();
  const Rows rows = listedRows(areas, kModeAll);
  EXPECT_EQ(stepArea(areas, rows, 2, 1, false), 4u);  // over separator B
  EXPECT_EQ(stepArea(areas, rows, 4, -1, false), 2u);
  EXPECT_EQ(stepArea(areas, rows, 7, 1, false), 7u);  // stays at the last
  EXPECT_EQ(stepArea(areas, rows, 7, 1, true), 1u);   // wraps past separator A
  EXPECT_EQ(stepArea(areas, rows, 1, -1, false), 1u);
  EXPECT_EQ(stepArea(areas, rows, 1, -1, true), 7u);
  EXPECT_EQ(firstArea(areas, rows, 5), 1u);
  EXPECT_EQ(lastArea(areas, rows, 1), 7u);
}

TEST(AreaListMove, PagesLandOnAreas) {
  const auto areas = sample();
  const Rows rows = listedRows(areas, kModeAll);
  EXPECT_EQ(pageArea(areas, rows, 1, 1, 2), 4u);   // row 3 is a separator: on to 4
  EXPECT_EQ(pageArea(areas, rows, 5, 1, 20), 7u);  // clamped to the end
  EXPECT_EQ(pageArea(areas, rows, 7, -1, 1), 5u);  // row 6 is a separator: back to 5
  EXPECT_EQ(pageArea(areas, rows, 4, -1, 20), 1u);
}

TEST(AreaListMove, NextUnreadAndNextGroupGoRoundTheList) {
  const auto areas = sample();
  const Rows rows = listedRows(areas, kModeAll);
  EXPECT_EQ(nextUnreadArea(areas, rows, 1), 4u);
  EXPECT_EQ(nextUnreadArea(areas, rows, 4), 5u);
  EXPECT_EQ(nextUnreadArea(areas, rows, 5), 4u);  // round the end
  EXPECT_EQ(nextGroupArea(areas, rows, 1), 4u);
  EXPECT_EQ(nextGroupArea(areas, rows, 5), 7u);
  EXPECT_EQ(nextGroupArea(areas, rows, 7), 1u);
  const std::vector<AreaRecord> none = {area("X", 'A'), area("Y", 'A')};
  const Rows two = listedRows(none, kModeAll);
  EXPECT_EQ(nextUnreadArea(none, two, 1), 1u);
  EXPECT_EQ(nextGroupArea(none, two, 0), 0u);
}

TEST(AreaListMove, SearchByNumberOrTag) {
  const auto areas = sample();
  const Rows rows = listedRows(areas, kModeAll);
  struct Case {
    const char* search;
    std::size_t row;
  } cases[] = {
      {"2", 1},      // row 2 on screen
      {"4", 4},      // row 4 is a separator: the next area
      {"9", 7},      // beyond the rows: a text that no tag holds
      {"FIDO", 4},   // earliest position, first on a tie
      {"SYS", 5},
      {"L", 2},      // LOCAL has it at 0, NETMAIL only at 6
      {"ZZZ", 7},    // nothing: the row stays
  };
  for (const auto& c : cases) EXPECT_EQ(searchArea(areas, rows, 7, c.search), c.row) << c.search;
  EXPECT_EQ(rowOfArea(rows, 5), 5u);
  EXPECT_EQ(rowOfArea(listedRows(areas, kModeTagged), 4), 4u);  // not shown: rows.size()
}

}  // namespace
