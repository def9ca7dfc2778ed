// Scans over small real bases of every format, made through the kit:
// counts, unread flags, personal mail, Escape, selections, mark as read.
#include <memory>

#include <gtest/gtest.h>

#include "editor/config/areascan.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"

namespace {

// The user's name; a message counts as personal whatever case its To field uses.
constexpr char kUser[] = "Mara Lindqvist";

// Writes messages addressed to the given names and sets the lastread.
void fill(const AreaRecord& a, const MsgBaseOptions& opt, std::initializer_list<const char*> to,
          std::int32_t lastread) {
  // A Hudson base is created before it is opened; the other formats are opened directly.
  if (a.format() == baseformat::kHudson) {
    ASSERT_TRUE(createHudsonBase(a.path));
  }
  std::unique_ptr<MsgBase> base = openMsgBase(a, opt);
  ASSERT_TRUE(base);
  ASSERT_TRUE(base->open()) << a.tag;
  for (const char* name : to) {
    // The record is reset for each message, so no field carries over from the one before.
    base->record.reset();
    setField(base->record.from, "Someone Else");
    setField(base->record.to, name);
    setField(base->record.subject, "Hello");
    base->record.written.tm_year = 126;
    base->record.written.tm_mday = 3;
    base->record.bodyLines.append("Text\n");
    ASSERT_TRUE(base->writeMsg(0)) << a.tag;
  }
  // The lastread is written only when it is positive; 0 leaves the base as created.
  if (lastread > 0) {
    ASSERT_TRUE(base->setLastRead(lastread));
  }
  base->close();
}

// Counts begin and end calls, records each step's position and total, and answers the escape check
// from how many steps have been recorded so far.
class Recorder : public ScanProgress {
 public:
  void begin(const std::string&) override { ++begins; }
  void step(int position, int total, const std::string&) override { steps.push_back({position, total}); }
  // With escapeAfter 2, the check is false after the first step and true once the second step is
  // recorded; -1 never escapes.
  bool escapePressed() override { return escapeAfter >= 0 && static_cast<int>(steps.size()) >= escapeAfter; }
  void end() override { ++ends; }
  int begins = 0, ends = 0, escapeAfter = -1;
  std::vector<std::pair<int, int>> steps;
};

class AreaScanTest : public ::testing::Test {
 protected:
  // Index 0 is a separator, followed by Fido, JAM and Squish bases and two Hudson boards, 1 and 2,
  // that share one directory.
  void SetUp() override {
    opt_.identities.push_back({kUser, {}});
    AreaRecord fido = testArea("FIDO", "", 'A', baseformat::kFido);
    fido.path = dir_ / "fido";
    AreaRecord jam = testArea("JAM", "", 'A', baseformat::kJam);
    jam.path = dir_ / "jam";
    AreaRecord squish = testArea("SQUISH", "", 'A', baseformat::kSquish);
    squish.path = dir_ / "squish";
    AreaRecord hud1 = testArea("HUD.ONE", "", 'B', baseformat::kHudson);
    hud1.path = dir_ / "hudson";
    hud1.board = 1;
    // A copy of hud1, so board 2 lives in the same Hudson directory.
    AreaRecord hud2 = hud1;
    hud2.tag = "HUD.TWO";
    hud2.board = 2;
    areas_ = {testSeparator('A', "Sep"), fido, jam, squish, hud1, hud2};
    fill(areas_[1], opt_, {"All", kUser, "mara lindqvist", "Other"}, 1);
    fill(areas_[2], opt_, {kUser, "All", kUser}, 2);
    fill(areas_[3], opt_, {"All", "All"}, 2);
    fill(areas_[4], opt_, {kUser, "All", kUser, "All", "All"}, 0);
    fill(areas_[5], opt_, {}, 0);
  }

  ScratchDir dir_;
  MsgBaseOptions opt_;
  std::vector<AreaRecord> areas_;
  const std::vector<std::string> names_{kUser};
};

TEST_F(AreaScanTest, CountsSetLastreadCountAndFlagsInEveryFormat) {
  Recorder rec;
  const std::size_t all[] = {0, 1, 2, 3, 4, 5};
  // Returns 5, the areas visited; the separator at index 0 is passed in but not counted.
  EXPECT_EQ(scanAreas(areas_, all, kScanCounts, {&opt_, names_}, rec), 5);
  struct Want {
    std::int32_t lastread, count;
    bool unread;
  };
  // Unread follows lastread below count: Fido 1 of 4 and JAM 2 of 3 are unread, Squish 2 of 2 is
  // not, and the empty board 2 is 0 of 0.
  const Want want[] = {{1, 4, true}, {2, 3, true}, {2, 2, false}, {0, 5, true}, {0, 0, false}};
  for (std::size_t i = 0; i < 5; ++i) {
    const AreaRecord& a = areas_[i + 1];
    SCOPED_TRACE(a.tag);
    EXPECT_EQ(a.lastread, want[i].lastread);
    EXPECT_EQ(a.count, want[i].count);
    EXPECT_EQ((a.flags & areaflag::kUnread) != 0, want[i].unread);
    EXPECT_NE(a.flags & areaflag::kScanned, 0);
    // A counts scan leaves the personal count at zero.
    EXPECT_EQ(a.personal, 0);
  }
  EXPECT_EQ(areas_[0].flags, areaflag::kSeparator);
  EXPECT_EQ(rec.begins, 1);
  EXPECT_EQ(rec.ends, 1);
  // The last step reports position 5 of the six indexes passed.
  EXPECT_EQ(rec.steps.back(), std::make_pair(5, 6));
}

TEST_F(AreaScanTest, PersonalCountsUnreadMailToTheUserOnly) {
  Recorder rec;
  const std::size_t which[] = {1, 2, 3, 4};
  scanAreas(areas_, which, kScanPersonal, {&opt_, names_}, rec);
  // *.MSG: two after lastread 1 are to the user (any case); JAM: only the
  // third (lastread 2); Squish: all read; Hudson: two unread to the user.
  EXPECT_EQ(areas_[1].personal, 2);
  EXPECT_EQ(areas_[2].personal, 1);
  EXPECT_EQ(areas_[3].personal, 0);
  EXPECT_EQ(areas_[4].personal, 2);
  // A personal scan also fills in the count and marks the area scanned.
  EXPECT_EQ(areas_[4].count, 5);
  EXPECT_NE(areas_[4].flags & areaflag::kScanned, 0);
}

TEST_F(AreaScanTest, EscapeStopsBeforeTheNextAreaAndBrokenBasesAreSkipped) {
  Recorder rec;
  rec.escapeAfter = 2;
  const std::size_t which[] = {1, 2, 3};
  // Escape is seen once two steps are recorded, so Fido and JAM are scanned and Squish is not; end
  // is still called once.
  EXPECT_EQ(scanAreas(areas_, which, kScanCounts, {&opt_, names_}, rec), 2);
  EXPECT_EQ(areas_[3].flags & areaflag::kScanned, 0);
  EXPECT_EQ(rec.ends, 1);

  // A JAM base without its files and a Hudson board outside 1-200 stay unscanned.
  AreaRecord gone = testArea("GONE", "", 'A', baseformat::kJam);
  gone.path = dir_ / "missing/none";
  AreaRecord badBoard = areas_[4];
  badBoard.board = 201;
  std::vector<AreaRecord> more{gone, badBoard, areas_[2]};
  Recorder quiet;
  const std::size_t all[] = {0, 1, 2};
  // The result is 3 although only the JAM area gets scanned, so it counts the areas visited and
  // only the scanned flag tells the broken ones apart.
  EXPECT_EQ(scanAreas(more, all, kScanCounts, {&opt_, names_}, quiet), 3);
  EXPECT_EQ(more[0].flags & areaflag::kScanned, 0);
  EXPECT_EQ(more[1].flags & areaflag::kScanned, 0);
  EXPECT_NE(more[2].flags & areaflag::kScanned, 0);
}

TEST_F(AreaScanTest, MarkAsReadStoresTheCountAsLastread) {
  for (std::size_t i : {1, 2, 3, 4}) {
    SCOPED_TRACE(areas_[i].tag);
    // Marks each base in the fixture as read through its own format.
    ASSERT_EQ(markAreaRead(areas_[i], opt_), msgerr::kNone);
    EXPECT_EQ(areas_[i].lastread, areas_[i].count);
    EXPECT_EQ(areas_[i].flags & areaflag::kUnread, 0);
    std::unique_ptr<MsgBase> base = openMsgBase(areas_[i], opt_);
    ASSERT_TRUE(base->open());
    // Reopening the base shows that the lastread was stored in the base itself and not only in the
    // record.
    EXPECT_EQ(base->getLastRead(), areas_[i].count);
  }
  AreaRecord gone = testArea("GONE", "", 'A', baseformat::kJam);
  gone.path = dir_ / "missing/none";
  // A JAM base with no files gives an error code.
  EXPECT_NE(markAreaRead(gone, opt_), msgerr::kNone);
}

TEST(AreaSelection, IncludeExcludeAndReinclude) {
  // Include everything, exclude LOCAL.* and BAD*, then bring LOCAL.KEEP back; the lower-case and
  // mixed-case names show that matching ignores case.
  const std::vector<std::string> inc{"*"}, exc{"LOCAL.*", "BAD*"}, re{"LOCAL.KEEP"};
  const ScanPatterns p{inc, exc, re};
  EXPECT_TRUE(inScanSelection("fido.general", p));
  EXPECT_FALSE(inScanSelection("local.notes", p));
  EXPECT_TRUE(inScanSelection("Local.Keep", p));
  EXPECT_FALSE(inScanSelection("BADMAIL", p));
  // An empty include list selects nothing, and separators are never selected.
  EXPECT_TRUE(selectAreas({testArea("A"), testSeparator('A', "s")}, {{}, exc, re}).empty());
  // The separator is skipped and LOCAL.X is excluded, which leaves only index 1.
  EXPECT_EQ(selectAreas({testSeparator('A', "s"), testArea("A"), testArea("LOCAL.X")}, p),
            (std::vector<std::size_t>{1}));
}

TEST(AreaSelection, MarkParameters) {
  std::vector<AreaRecord> areas{testArea("ONE", "", 'A'), testSeparator('A', "s"), testArea("TWO", "", 'B'),
                                testNumbered("THREE", 66), testArea("FOUR", "", 'B')};
  areas[2].flags |= areaflag::kTagged;
  areas[3].flags |= areaflag::kTagged;
  using V = std::vector<std::size_t>;
  // The keywords ignore case, as "[UNTAGGED]" shows, and the separator at index 1 is in neither
  // result.
  EXPECT_EQ(areasToMark(areas, "[tagged]"), (V{2, 3}));
  EXPECT_EQ(areasToMark(areas, "[UNTAGGED]"), (V{0, 4}));
  // Extra spaces after "[group]" are allowed, and "#66" picks the numeric group.
  EXPECT_EQ(areasToMark(areas, "[group]  B"), (V{2, 4}));
  EXPECT_EQ(areasToMark(areas, "[group] #66"), (V{3}));
  // Text that is not a keyword is a tag pattern: "t*" matches TWO and THREE, with case ignored.
  EXPECT_EQ(areasToMark(areas, "t*"), (V{2, 3}));
  // "[group]" with no group after it selects nothing.
  EXPECT_TRUE(areasToMark(areas, "[group]").empty());
}

}  // namespace
