// The delete and relink commands around the kit: the dialog that chooses
// tagged or current messages, the yes/no question, the tag set and the
// current position afterwards, one report for failed removals.
#include "editor/msgbase/list/areaops.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/msgbase/list/tagset.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "tests/msglist/langfixture.h"
#include "tests/msgbase/relink_support.h"

namespace {

// Each test starts with five Fido messages with subjects a to e. n holds their numbers by
// position, and the area is tagged TEST.
class AreaOpsTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    keys.install();
    spot = rltest::baseSpot(baseformat::kFido, tmp.path());
    base = rltest::openBase(spot);
    for (const char* s : {"a", "b", "c", "d", "e"}) {
      rltest::Post p;
      p.subject = s;
      ASSERT_TRUE(rltest::post(*base, baseformat::kFido, p));
    }
    for (std::int32_t p = 1; p <= 5; ++p) n.push_back(base->posToNumber(p));
    area.tag = "TEST";
    area.type = 0x13;
  }
  void TearDown() override {
    // The scripted reader is removed so that later tests do not get this fixture's keys.
    tui::keyBindings().setKeyReader(nullptr);
    ScreenTest::TearDown();
  }
  std::vector<std::string> subjects() {
    std::vector<std::string> v;
    for (std::int32_t p = 1; p <= base->msgCount(); ++p) v.push_back(rltest::subjectAt(*base, p));
    return v;
  }

  kvtest::TempDir tmp;
  rltest::BaseSpot spot;
  std::unique_ptr<MsgBase> base;
  std::vector<std::uint32_t> n;
  AreaRecord area;
  tui::testing_support::ScriptedKeys keys;
};

}  // namespace

TEST_F(AreaOpsTest, TaggedMessagesGoAndTheTagSetEmpties) {
  tagNumber(area, n[1]);
  tagNumber(area, n[2]);
  keys.keys = {tui::kbEnter};  // the first choice: the tagged messages
  std::vector<std::string> status;
  // Position 3 (c) is current and is removed along with b. The follower of the last removed
  // message is d, which is now at position 2.
  const std::int32_t next = deleteFromArea(*base, area, 3, [&](const std::string& s) { status.push_back(s); });
  EXPECT_EQ(subjects(), (std::vector<std::string>{"a", "d", "e"}));
  EXPECT_TRUE(area.marks.empty());
  EXPECT_EQ(next, 2) << "the current message was removed: the follower of the last one";
  EXPECT_EQ(area.count, 3);
  EXPECT_EQ(status, (std::vector<std::string>{"Working...", ""}));
}

TEST_F(AreaOpsTest, CurrentOnlyOrCancelFromTheDialog) {
  tagNumber(area, n[0]);
  keys.keys = {tui::kbDown, tui::kbEnter};  // the current message
  // Removing the last message, at position 5, returns 4. Escape cancels the dialog and leaves the
  // position and the count unchanged.
  EXPECT_EQ(deleteFromArea(*base, area, 5), 4);
  EXPECT_EQ(subjects(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(isTagged(area, n[0])) << "the tag set stays";
  keys.keys = {tui::kbEsc};
  EXPECT_EQ(deleteFromArea(*base, area, 2), 2);
  EXPECT_EQ(base->msgCount(), 4);
}

TEST_F(AreaOpsTest, WithoutTagsTheQuestionDecides) {
  // With no tags there is no dialog: 'n' keeps everything and 'y' removes the current message.
  keys.keys = {'n'};
  EXPECT_EQ(deleteFromArea(*base, area, 2), 2);
  EXPECT_EQ(base->msgCount(), 5);
  keys.keys = {'y'};
  EXPECT_EQ(deleteFromArea(*base, area, 2), 2);
  EXPECT_EQ(subjects(), (std::vector<std::string>{"a", "c", "d", "e"}));
}

// Two read-only messages among the tagged ones: one report after the loop,
// the others removed.
TEST_F(AreaOpsTest, FailedRemovalsAreReportedOnce) {
  // Making the files of b and d read-only makes their removal fail, because each Fido message is
  // its own number.msg file.
  for (const std::size_t i : {1u, 3u})
    ASSERT_EQ(::chmod((spot.params.path + "/" + std::to_string(n[i]) + ".msg").c_str(), 0444), 0);
  for (const std::uint32_t num : n) tagNumber(area, num);
  int boxes = 0;
  keys.keys = {tui::kbEnter, tui::kbEnter, tui::kbEnter};
  // Before each scripted key the screen is scanned for the error box, and boxes counts the keys at
  // which it was visible.
  keys.beforeKey = [&] {
    for (std::int32_t y = 0; y < screenHeight; ++y)
      if (tui::testing_support::rowText(0, y, screenWidth).find("Error in area TEST") != std::string::npos) {
        ++boxes;
        break;
      }
  };
  deleteFromArea(*base, area, 1);
  EXPECT_EQ(subjects(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(area.marks.empty());
}

TEST_F(AreaOpsTest, RelinkShowsStatusAndLinks) {
  std::vector<std::string> status;
  // Relink reports the same "Working..." and blank status pair as delete.
  const RelinkResult r = relinkAreaReplies(*base, area, [&](const std::string& s) { status.push_back(s); });
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(status, (std::vector<std::string>{"Working...", ""}));
}
