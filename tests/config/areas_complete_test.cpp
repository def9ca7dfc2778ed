// Completing the area list after reading: checks, sorting with separators,
// numbering, the lastread state, mainaka, and the group blocks.
#include <gtest/gtest.h>

#include "editor/config/areacomplete.h"
#include "editor/config/lastreadstate.h"
#include "editor/tui/language.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"
#include "tests/config/config_fixture.h"

namespace {

// Every test gets one address, one identity and a scratch data directory, which completion needs
// in order to count as usable; the area list and config are reset both before and after.
class AreaCompleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadTestLanguage();
    resetConfig();
    resetAreaList();
    Config& c = config();
    address a;
    setaddress(a, "2:280/1027.4");
    c.addresses.push_back(a);
    c.identities.push_back({"Mara Lindqvist", a});
    c.dataDir = dir_.path();
  }
  void TearDown() override {
    resetAreaList();
    resetConfig();
  }
  // Completes and returns what was reported on standard error.
  std::string complete(bool expectUsable = true) {
    // Standard error is captured around completion, so each test can compare the reports exactly.
    testing::internal::CaptureStderr();
    const bool usable = completeAreaList(areaList(), config());
    std::string err = testing::internal::GetCapturedStderr();
    // The captured reports are streamed as the failure message when usability differs.
    EXPECT_EQ(usable, expectUsable) << err;
    return err;
  }
  ScratchDir dir_;
};

TEST_F(AreaCompleteTest, GroupSortKeepsSeparatorsAndNumbersAreas) {
  addArea(testArea("ZED", "", 'B'));
  addArea(testSeparator('B', "Bees"));
  addArea(testArea("alpha", "", 'B'));
  addArea(testSeparator('A', "Aces"));
  AreaRecord hud = testArea("HUD", "", 'A', baseformat::kHudson);
  hud.board = 3;
  addArea(hud);
  // The Hudson area has no path of its own, so completion gives it hudsonDir; the announce
  // directory takes the same value.
  config().hudsonDir = "/bases/hudson";
  EXPECT_EQ(complete(), "");
  const auto& areas = areaList().areas;
  // Within group A the separator leads, then HUD; in group B "alpha" precedes "ZED", which a plain
  // byte comparison would not give, since 'Z' sorts before 'a'.
  EXPECT_EQ(tagsOf(areas), (std::vector<std::string>{"-Aces", "HUD", "-Bees", "alpha", "ZED"}));
  // Areas are numbered 1, 2, 3 in their final order, and the separator keeps 0.
  EXPECT_EQ(areas[1].number, 1);
  EXPECT_EQ(areas[3].number, 2);
  EXPECT_EQ(areas[4].number, 3);
  EXPECT_EQ(areas[0].number, 0);
  EXPECT_EQ(areas[1].path, "/bases/hudson");
  // With no layout configured, completion fills in the default one.
  EXPECT_EQ(config().areaListLayout, kDefaultAreaListLayout);
  EXPECT_EQ(config().announceDir, "/bases/hudson");
  // mainaka takes node 1027 and point 4 from the first configured address.
  EXPECT_EQ(mainaka.node, 1027);
  EXPECT_EQ(mainaka.point, 4);
}

TEST_F(AreaCompleteTest, OtherSortsDropSeparatorsWithOneReport) {
  // Replaces the low four option bits, the sort mode, with 3 and leaves the other bits as they
  // were.
  config().areaListOptions = static_cast<std::uint16_t>((config().areaListOptions & ~0x0F) | 3);
  config().areaListLayout = "E D";
  addArea(testSeparator('A', "One"));
  addArea(testArea("B.TAG"));
  addArea(testSeparator('A', "Two"));
  addArea(testArea("A.TAG"));
  const std::string err = complete();
  // Both separators are dropped with one report line; text(138) is also checked to be non-empty,
  // so this comparison cannot pass on empty output.
  EXPECT_EQ(err, text(138) + "\n");
  EXPECT_FALSE(text(138).empty());
  // Under mode 3, A.TAG sorts before B.TAG even though it was added later.
  EXPECT_EQ(tagsOf(areaList().areas), (std::vector<std::string>{"A.TAG", "B.TAG"}));
  EXPECT_EQ(areaList().separatorCount, 0);
  // Numbers follow the sorted order, so B.TAG is 2.
  EXPECT_EQ(areaList().areas[1].number, 2);
  // A layout that was configured is left unchanged.
  EXPECT_EQ(config().areaListLayout, "E D");
}

// A separator alone does not count as an area; all three problems are reported, one per line and
// in this order.
TEST_F(AreaCompleteTest, MissingAreasAddressesAndNamesMakeItUnusable) {
  config().addresses.clear();
  config().identities.clear();
  addArea(testSeparator('A', "Only a heading"));
  const std::string err = complete(false);
  EXPECT_EQ(err, "No message areas are configured.\nNo address is configured.\nNo name is configured.\n");
}

TEST_F(AreaCompleteTest, LastreadStateIsReadOnlyWhenKeptAndFeedsSortMode5) {
  // The saved state gives SECOND a count of 12 and marks it scanned, while FIRST keeps zero.
  std::vector<AreaRecord> saved{testArea("SECOND"), testArea("FIRST")};
  saved[0].count = 12;
  saved[0].flags = areaflag::kScanned;
  ASSERT_TRUE(writeLastreadStateFile(dir_.path(), saved));

  // Sort mode 5 uses the counts from the saved state: SECOND, with 12, moves ahead of FIRST
  // although it was added second.
  config().areaListOptions = static_cast<std::uint16_t>((config().areaListOptions & ~0x0F) | 5);
  addArea(testArea("FIRST"));
  addArea(testArea("SECOND"));
  complete();
  EXPECT_EQ(tagsOf(areaList().areas), (std::vector<std::string>{"SECOND", "FIRST"}));
  EXPECT_EQ(areaList().areas[0].count, 12);

  resetAreaList();
  // Without the keep-lastread bit the state file is not read, so SECOND's count stays 0.
  config().areaListOptions &= static_cast<std::uint16_t>(~arealistopt::kKeepLastread);
  addArea(testArea("SECOND"));
  complete();
  EXPECT_EQ(areaList().areas[0].count, 0);
}

TEST_F(AreaCompleteTest, GroupBlocksApplyInClosingOrderWithTheirAttributes) {
  auto block = [](std::vector<std::string> patterns, std::int32_t attrs) {
    auto b = std::make_unique<GroupBlock>();
    b->patterns = std::move(patterns);
    b->settings.groupAttributes = attrs;
    return b;
  };
  auto& groups = config().groups;
  // "#12" matches numeric group 12, and "f" matches letter group f.
  groups.push_back(block({"#12", "f"}, 0x100));
  groups.push_back(block({"FIDO.*"}, -1));
  groups.push_back(block({"LINUX.?SER"}, 0x4000));
  std::vector<AreaRecord> areas{testArea("FIDO.GEN", "", 'F'), testArea("OTHER", "", 'f'),
                                testNumbered("NUM", 12), testArea("LINUX.USER", "", 'F'),
                                testNumbered("NUM2", 13), testSeparator('F', "sep")};
  for (AreaRecord& a : areas) {
    a.attributes = 2;
    a.settings = &areaList().defaults;
  }
  // Blocks are tried in list order, and each matching block replaces the settings set by an
  // earlier match.
  applyGroupBlocks(areas, groups);
  // FIDO.GEN matched the first block (group f) and then the second.
  EXPECT_EQ(areas[0].settings, &groups[1]->settings);
  // The second block's attributes of -1 leave the 0x100 set by the first block in place.
  EXPECT_EQ(areas[0].attributes, 0x100);
  EXPECT_EQ(areas[1].settings, &groups[0]->settings);
  EXPECT_EQ(areas[2].settings, &groups[0]->settings);
  EXPECT_EQ(areas[3].settings, &groups[2]->settings);
  EXPECT_EQ(areas[3].attributes, 0x4000);
  // NUM2's group 13 matches no block, so it keeps the defaults and its attributes of 2.
  EXPECT_EQ(areas[4].settings, &areaList().defaults);
  EXPECT_EQ(areas[4].attributes, 2);
  // The separator is in group F but gets no block, so it keeps the defaults.
  EXPECT_EQ(areas[5].settings, &areaList().defaults);
}

// Letter groups match without regard to case; a numeric group matches only the "#" form, even when
// its number equals a letter's code; other patterns are wildcards that must cover the whole tag.
TEST(GroupPattern, Forms) {
  const AreaRecord letter = testArea("TAG.ONE", "", 'a');
  const AreaRecord number = testNumbered("TAG.TWO", 97);  // 97 is also 'a'
  EXPECT_TRUE(groupPatternMatches(letter, "A"));
  EXPECT_FALSE(groupPatternMatches(number, "a"));
  EXPECT_TRUE(groupPatternMatches(number, "#97"));
  EXPECT_FALSE(groupPatternMatches(letter, "#97"));
  EXPECT_TRUE(groupPatternMatches(letter, "tag.*"));
  EXPECT_TRUE(groupPatternMatches(number, "TAG.[T]WO"));
  EXPECT_FALSE(groupPatternMatches(letter, "TAG"));
}

}  // namespace
