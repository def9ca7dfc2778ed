// Semaphore polling: which areas an entry selects, which files are handled
// and deleted, and when a poll is due.
#include <gtest/gtest.h>

#include "common/filutil.h"
#include "editor/config/semaphorepoll.h"
#include "editor/msgbase/create.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"

namespace {

using V = std::vector<std::size_t>;

// Builds one semaphore entry; for the list kind, text holds the name of the list file.
SemaphoreEntry entry(std::uint16_t event, std::string file, std::uint16_t kind, std::string text = "") {
  SemaphoreEntry e;
  e.event = event;
  e.file = std::move(file);
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

std::vector<AreaRecord> mixedAreas() {
  return {testSeparator('A', "s"), testArea("NET", "", 'A', baseformat::kFido, areakind::kNet),
          testArea("ECHO.ONE"), testArea("LOCAL", "", 'A', baseformat::kJam, areakind::kLocal),
          testArea("ECHO.TWO")};
}

TEST(Semaphore, SelectionByKindAndByListFile) {
  ScratchDir dir;
  // The list file has a comment line, padding, CRLF endings, an unknown tag, a blank line and a
  // trailing comment; tags match without regard to case, which gives LOCAL (3) and ECHO.TWO (4).
  dir.put("tags.lst", "; areas to rescan\r\n  echo.two  \r\nUNKNOWN\r\n\r\nlocal ; comment\r\n");
  const auto areas = mixedAreas();
  EXPECT_EQ(semaphoreSelection(entry(SemaphoreEntry::kEventScan, "f", SemaphoreEntry::kKindNet), areas), (V{1}));
  EXPECT_EQ(semaphoreSelection(entry(SemaphoreEntry::kEventScan, "f", SemaphoreEntry::kKindEcho), areas), (V{2, 4}));
  // The all kind selects every area except the separator.
  EXPECT_EQ(semaphoreSelection(entry(SemaphoreEntry::kEventScan, "f", SemaphoreEntry::kKindAll), areas),
            (V{1, 2, 3, 4}));
  EXPECT_EQ(semaphoreSelection(entry(SemaphoreEntry::kEventScan, "f", SemaphoreEntry::kKindList, dir / "tags.lst"),
                               areas),
            (V{3, 4}));
  // A list file that does not exist selects nothing.
  EXPECT_TRUE(
      semaphoreSelection(entry(SemaphoreEntry::kEventScan, "f", SemaphoreEntry::kKindList, dir / "none"), areas)
          .empty());
}

class SemaphorePollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    areas_ = mixedAreas();
    // Only ECHO.ONE gets a real base here: a JAM base with the two messages written below.
    areas_[2].path = dir_ / "echo1";  // a JAM base with two messages
    MsgBaseParams p;
    p.format = baseformat::kJam;
    p.path = areas_[2].path;
    auto base = createMsgBase(p);
    ASSERT_TRUE(base && base->open());
    for (int i = 0; i < 2; ++i) {
      base->record.reset();
      setField(base->record.to, "All");
      base->record.written.tm_year = 126;
      base->record.written.tm_mday = 1;
      ASSERT_TRUE(base->writeMsg(0));
    }
    base->close();
  }
  bool scanned(std::size_t i) const { return (areas_[i].flags & areaflag::kScanned) != 0; }

  ScratchDir dir_;
  std::vector<AreaRecord> areas_;
  MsgBaseOptions opt_;
  ScanProgress quiet_;
  ScanSetup setup_{&opt_, {}};
};

TEST_F(SemaphorePollTest, RescanFilesAreHandledAndDeletedFlagFilesAreLeftAlone) {
  dir_.put("rescan.now", "");
  dir_.put("netmail.out", "");
  const std::vector<SemaphoreEntry> entries{
      entry(SemaphoreEntry::kEventNetmail, dir_ / "netmail.out", 0),
      entry(SemaphoreEntry::kEventScan, dir_ / "rescan.now", SemaphoreEntry::kKindEcho),
      entry(SemaphoreEntry::kEventScan, dir_ / "absent.now", SemaphoreEntry::kKindAll),
  };
  // Returns 1: the netmail entry is not a scan, absent.now does not exist, and only rescan.now
  // triggers a scan of the echo areas.
  EXPECT_EQ(SemaphorePoller::handleEntries(entries, areas_, setup_, quiet_), 1);
  EXPECT_TRUE(scanned(2));
  // The count of 2 is the two messages written in SetUp.
  EXPECT_EQ(areas_[2].count, 2);
  EXPECT_FALSE(scanned(1));
  // The scan semaphore is deleted once handled, while the netmail flag file stays.
  EXPECT_FALSE(_file_exist(dir_ / "rescan.now"));
  EXPECT_TRUE(_file_exist(dir_ / "netmail.out"));
}

TEST_F(SemaphorePollTest, PollsOnlyWhenTheIntervalHasPassed) {
  const std::vector<SemaphoreEntry> entries{
      entry(SemaphoreEntry::kEventPersonal, dir_ / "pm.now", SemaphoreEntry::kKindAll)};
  SemaphorePoller poller;
  // An interval of 0 turns polling off.
  EXPECT_FALSE(poller.poll(0, 0, entries, areas_, setup_, quiet_));  // interval 0: never
  // The first poll runs even with no file present; with interval 10, the poll at 1000 makes the
  // next one due at 2000.
  EXPECT_TRUE(poller.poll(1000, 10, entries, areas_, setup_, quiet_));
  dir_.put("pm.now", "");
  // 1999 is one unit short of due, so pm.now is left untouched.
  EXPECT_FALSE(poller.poll(1999, 10, entries, areas_, setup_, quiet_));
  EXPECT_TRUE(_file_exist(dir_ / "pm.now"));
  // At 2000 the poll runs: pm.now is deleted, and the all-kind entry scans ECHO.ONE.
  EXPECT_TRUE(poller.poll(2000, 10, entries, areas_, setup_, quiet_));
  EXPECT_FALSE(_file_exist(dir_ / "pm.now"));
  EXPECT_TRUE(scanned(2));
}

}  // namespace
