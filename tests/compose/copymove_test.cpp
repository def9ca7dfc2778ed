// Copy and move around the kit: the default target (direct or preselected
// in the pick list), the AREA line the target asks for, a move that leaves
// the tag set, and a target that cannot be opened.
#include "editor/compose/copymove.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/msgbase/list/tagset.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "tests/compose/reader_support.h"
#include "tests/msgbase/relink_support.h"
#include "tests/msglist/langfixture.h"

namespace {

class CopyMoveTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Makes the ScriptedKeys the key reader, so pick lists and boxes read keys.keys and count
    // reads. TearDown sets the reader back to nullptr.
    keys.install();
    plain.areaOptions = 0;
    withAreaLine.areaOptions = 0x20;
    // The areas point at plain and withAreaLine, so a test that changes plain.copyArea or
    // plain.areaOptions later changes SOURCE without rebuilding areas.
    areas.push_back(readertest::makeArea("SOURCE", tmp.file("src"), baseformat::kFido, areakind::kLocal, &plain));
    areas.push_back(readertest::makeArea("TARGET", tmp.file("dst"), baseformat::kFido, areakind::kLocal,
                                         &withAreaLine));
    src = openMsgBase(areas[0], options);
    ASSERT_TRUE(src && src->open());
    // Positions 1 to 3 of SOURCE then hold the subjects "one", "two" and "three", which the tests
    // check.
    for (const char* s : {"one", "two", "three"}) {
      rltest::Post p;
      p.subject = s;
      ASSERT_TRUE(rltest::post(*src, baseformat::kFido, p));
    }
  }
  void TearDown() override {
    tui::keyBindings().setKeyReader(nullptr);
    ScreenTest::TearDown();
  }

  kvtest::TempDir tmp;
  tui::testing_support::ScriptedKeys keys;
  AreaSettings plain, withAreaLine;
  std::vector<AreaRecord> areas;
  MsgBaseOptions options;
  std::unique_ptr<MsgBase> src;
};

}  // namespace

TEST_F(CopyMoveTest, DefaultTargetIsTakenDirectlyOrPreselected) {
  // Without a copyArea, the index is areas.size(), here 2, one past the last area.
  EXPECT_EQ(defaultCopyTarget(areas, 0).index, areas.size()) << "no copy target set";
  plain.copyArea = "target";
  EXPECT_EQ(defaultCopyTarget(areas, 0).index, 1u) << "tags compare without case";
  EXPECT_FALSE(defaultCopyTarget(areas, 0).direct);
  // Enter takes the preselected entry, and reads tells how many keys the pick list read.
  keys.keys = {tui::kbEnter};
  EXPECT_EQ(chooseCopyTarget(areas, 0), 1) << "preselected in the pick list";
  EXPECT_EQ(keys.reads, 1);
  keys.keys = {tui::kbEsc};
  EXPECT_EQ(chooseCopyTarget(areas, 0), -1);
  // With this areaOptions value, the test expects the target taken directly, so no key is read.
  plain.areaOptions = 0x10;
  keys.reads = 0;
  EXPECT_EQ(chooseCopyTarget(areas, 0), 1);
  EXPECT_EQ(keys.reads, 0) << "taken without asking";
  plain.copyArea = "NOWHERE";
  keys.keys = {tui::kbEnter};
  // An unknown tag preselects the source area itself, index 0, and Enter picks it.
  EXPECT_EQ(chooseCopyTarget(areas, 0), 0) << "an unknown target: the area itself preselected";
}

TEST_F(CopyMoveTest, MoveOfTaggedMessagesWritesAreaLinesAndUntags) {
  // Tags positions 1 and 3 through their message numbers.
  tagNumber(areas[0], src->posToNumber(1));
  tagNumber(areas[0], src->posToNumber(3));
  // Source 0, target 1, current position 2, move. The tagged messages take precedence over the
  // current one, so 2 are moved, the marks are cleared and SOURCE keeps only "two".
  EXPECT_EQ(copyMoveMessages(*src, areas, 0, 1, 2, true, options), 2);
  EXPECT_TRUE(areas[0].marks.empty());
  EXPECT_EQ(areas[0].count, 1);
  EXPECT_EQ(areas[1].count, 2);
  EXPECT_EQ(rltest::subjectAt(*src, 1), "two");
  auto dst = openMsgBase(areas[1], options);
  ASSERT_TRUE(dst && dst->open());
  ASSERT_TRUE(dst->selectMsg(2) && dst->readMsg(readflag::kText));
  EXPECT_EQ(std::string(fieldView(dst->record.subject)), "three");
  // The copy in TARGET starts with an AREA line naming the source area.
  EXPECT_EQ(dst->record.bodyLines.head()->text, "\x01" "AREA:SOURCE\n");
}

TEST_F(CopyMoveTest, CopyOfTheCurrentMessageIntoItsOwnArea) {
  // Without tags, only the current message, position 2 ("two"), is copied. Area 0 is its own
  // target, so it is appended as message 4.
  EXPECT_EQ(copyMoveMessages(*src, areas, 0, 0, 2, false, options), 1);
  ASSERT_EQ(src->msgCount(), 4);
  EXPECT_EQ(rltest::subjectAt(*src, 4), "two");
  ASSERT_TRUE(src->selectMsg(4) && src->readMsg(readflag::kText));
  // SOURCE's plain settings ask for no AREA line. releaseMsg frees the message that readMsg
  // loaded.
  EXPECT_NE(src->record.bodyLines.head()->text.rfind("\x01" "AREA:", 0), 0u) << "the area itself asks for none";
  src->releaseMsg();
}

// A target whose base cannot be opened: reported, nothing written or removed.
TEST_F(CopyMoveTest, TargetThatCannotBeOpenedChangesNothing) {
  // A regular file named "blocker" makes a path below it impossible to open as a base.
  kvtest::writeBytes(tmp.file("blocker"), "x");
  areas[1].path = tmp.file("blocker") + "/dst";
  int boxes = 0;
  keys.keys = {tui::kbEnter};
  // Every key read counts one box, so the single Enter dismisses the error box. Nothing is moved,
  // and SOURCE keeps its 3 messages.
  keys.beforeKey = [&] { ++boxes; };
  EXPECT_EQ(copyMoveMessages(*src, areas, 0, 1, 1, true, options), 0);
  EXPECT_EQ(src->msgCount(), 3);
  EXPECT_EQ(boxes, 1) << "one error box";
}
