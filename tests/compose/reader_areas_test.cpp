// The reader's moves between areas on real bases: neighbours past
// separators, the walk for unread mail with and without scanning, and the
// switch with its lastread, unread flag and personal-mail count.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/compose/reader/readernav.h"
#include "tests/common/scratch_dir.h"
#include "tests/compose/reader_support.h"

using namespace readertest;

namespace {

// Registered as the only identity in SetUp; HOME holds two messages addressed to this name, which
// is where the personal count of 2 in the switch test comes from.
constexpr char kUser[] = "Mara Lindqvist";

// Lets tests steer the area walk: escapePressed counts every call and reports Escape once the
// count passes escapeAfter, so the default of 1000 never stops a walk and 0 stops it at the first
// check; scanFailed keeps each failure as "TAG:error" so a test can count them.
class Hooks : public AreaWalkHooks {
 public:
  bool escapePressed() override { return ++asked > escapeAfter; }
  void scanFailed(const AreaRecord& a, int error) override { failed.push_back(a.tag + ":" + std::to_string(error)); }
  int asked = 0, escapeAfter = 1000;
  std::vector<std::string> failed;
};

class ReaderAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opt_.identities.push_back({kUser, {}});
    // 0 sep, 1 HOME (current), 2 sep, 3 READ (all read), 4 NEWS (unread), 5 sep
    areas_ = {makeSeparator(),
              makeArea("HOME", dir_ / "home", baseformat::kJam, areakind::kEcho, &settings_),
              makeSeparator(),
              makeArea("READ", dir_ / "read", baseformat::kJam, areakind::kEcho, &settings_),
              makeArea("NEWS", dir_ / "news", baseformat::kSquish, areakind::kEcho, &settings_),
              makeSeparator()};
    // HOME gets three messages, two to the user; READ's last argument of 2 marks both its messages
    // read; NEWS with lastread 1 leaves two of its three messages unread.
    fill(areas_[1], opt_, {{}, {.to = kUser}, {.to = kUser}});
    fill(areas_[3], opt_, {{}, {}}, 2);
    fill(areas_[4], opt_, {{}, {}, {}}, 1);
  }
  // Opens HOME's base and makes it current at index 1; nav_ owns the navigator so the returned
  // reference stays valid for the whole test.
  ReaderNav& start() {
    nav_ = std::make_unique<ReaderNav>(openArea(areas_[1], opt_), areas_, 1, opt_);
    return *nav_;
  }
  // The walk behaviour lives in the top two bits of areaOptions; the low six bits are kept, so
  // with 0x04 set, b = 2 gives 0x84.
  void behaviour(int b) {
    settings_.areaOptions = static_cast<std::uint8_t>((settings_.areaOptions & 0x3F) | b << 6);
  }

  ScratchDir dir_;
  MsgBaseOptions opt_;
  AreaSettings settings_;
  std::vector<AreaRecord> areas_;
  std::unique_ptr<ReaderNav> nav_;
};

// Forward from HOME skips separator 2 and reaches READ at 3; backward skips separator 0, wraps and
// skips separator 5 to reach NEWS at 4. With one real area, the move comes back to it.
TEST_F(ReaderAreasTest, NeighboursPassSeparatorsAndWrap) {
  ReaderNav& nav = start();
  EXPECT_EQ(nav.neighbourArea(1), 3u);
  EXPECT_EQ(nav.neighbourArea(-1), 4u) << "wraps past the trailing separator";
  std::vector<AreaRecord> alone = {makeSeparator(), areas_[1]};
  ReaderNav solo(openArea(areas_[1], opt_), alone, 1, opt_);
  EXPECT_EQ(solo.neighbourArea(1), 1u);
}

TEST_F(ReaderAreasTest, WalkUsesKnownCountsOrScansWithBehaviourTwo) {
  ReaderNav& nav = start();
  Hooks hooks;
  std::size_t found = 0;
  behaviour(1);
  // Nothing known yet: counts of 0 have no unread mail.
  EXPECT_EQ(nav.findUnreadArea(1, found, hooks), AreaWalk::kBackHere);
  // Behaviour 1 trusts the stored counts: 3 messages with lastread 1 mark NEWS as unread without
  // opening it.
  areas_[4].count = 3;
  areas_[4].lastread = 1;
  ASSERT_EQ(nav.findUnreadArea(-1, found, hooks), AreaWalk::kFound);
  EXPECT_EQ(found, 4u);

  // The count is cleared, so the next find can only succeed by scanning the bases it passes.
  areas_[4].count = 0;
  behaviour(2);
  ASSERT_EQ(nav.findUnreadArea(1, found, hooks), AreaWalk::kFound);
  EXPECT_EQ(found, 4u);
  EXPECT_EQ(areas_[3].count, 2) << "passed areas were scanned";
  EXPECT_EQ(areas_[3].lastread, 2);
  EXPECT_TRUE(areas_[4].flags & areaflag::kUnread);
  EXPECT_TRUE(hooks.failed.empty());

  // A base that cannot be scanned is reported and passed over.
  std::filesystem::remove(areas_[4].path + ".sqd");
  // A directory in place of the Squish data file makes that base fail to open, which the walk
  // reports through scanFailed and then passes over.
  std::filesystem::create_directory(areas_[4].path + ".sqd");
  EXPECT_EQ(nav.findUnreadArea(1, found, hooks), AreaWalk::kBackHere);
  EXPECT_EQ(hooks.failed.size(), 1u);

  hooks.escapeAfter = 0;
  EXPECT_EQ(nav.findUnreadArea(1, found, hooks), AreaWalk::kStopped);
}

TEST_F(ReaderAreasTest, SwitchStoresTheOldAreaAndOpensTheNew) {
  settings_.areaOptions |= 0x04;  // personal-mail count on leaving
  ReaderNav& nav = start();
  // Loading message 1 makes 1 the lastread that leaving HOME stores, and the switch test reads it
  // back from the base.
  ASSERT_TRUE(nav.load(1));
  EXPECT_EQ(nav.switchArea(4), 0);
  EXPECT_EQ(nav.areaIndex(), 4u);
  EXPECT_EQ(&nav.area(), &areas_[4]);
  EXPECT_EQ(nav.position(), 1) << "the new area starts at its lastread";
  EXPECT_EQ(areas_[4].count, 3);
  ASSERT_NE(nav.current(), nullptr);

  const AreaRecord& home = areas_[1];
  EXPECT_EQ(home.lastread, 1);
  EXPECT_TRUE(home.flags & areaflag::kUnread);
  EXPECT_EQ(home.personal, 2);
  std::unique_ptr<MsgBase> b = openArea(home, opt_);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getLastRead(), 1) << "the old lastread is stored in its base";
}

TEST_F(ReaderAreasTest, SwitchFailureKeepsTheCurrentArea) {
  ReaderNav& nav = start();
  ASSERT_TRUE(nav.load(2));
  dir_.put("plainfile", "not a directory");
  // A plain file as the path of a Fido base cannot be opened, so the switch must fail and leave
  // HOME current.
  areas_[3].path = dir_ / "plainfile";
  areas_[3].type = static_cast<std::uint8_t>(areakind::kEcho << 4 | baseformat::kFido);
  EXPECT_NE(nav.switchArea(3), 0);
  EXPECT_NE(nav.switchArea(0), 0) << "a separator is no area";
  EXPECT_EQ(nav.areaIndex(), 1u);
  EXPECT_EQ(nav.position(), 2);
  ASSERT_NE(nav.current(), nullptr);
  // Stepping on from message 2 still gives 3, which proves the failed switch did not close HOME's
  // base.
  EXPECT_EQ(nav.findStep(ReaderStep::kNext), 3) << "the base is still open";
}

}  // namespace
