// The reader's navigation on real bases: loading with the header update,
// stepping under the filter, go-to, parent, bookmarks and toggling read.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/compose/reader/readernav.h"
#include "editor/msgbase/fido/fido.h"
#include "tests/common/scratch_dir.h"
#include "tests/compose/reader_support.h"

using namespace readertest;

namespace {

// The name SetUp registers as the user's identity. Message 1 of the header test is addressed to it
// in lower case and is still expected to get RCV, so the recipient match ignores case.
constexpr char kUser[] = "Mara Lindqvist";

class ReaderNavTest : public ::testing::Test {
 protected:
  void SetUp() override { opt_.identities.push_back({kUser, {}}); }

  // One area of the format holding msgs; the navigator on it.
  ReaderNav& make(int format, const std::vector<Msg>& msgs, int kind = areakind::kEcho) {
    // The counter gives each call its own directory (base1, base2, ...), so a second make in one
    // test, as in the empty-area case, starts from a fresh base.
    std::string path = dir_ / ("base" + std::to_string(++made_));
    // Only these two formats get their directory made here before fill writes into it.
    if (format == baseformat::kFido || format == baseformat::kHudson)
      std::filesystem::create_directories(path);
    // A one-element list keeps index 0 pointing at this area. The settings go in by pointer, so
    // filters a test sets before make apply to it.
    areas_ = {makeArea("AREA", path, format, kind, &settings_)};
    fill(areas_[0], opt_, msgs);
    // The base is reopened after fill closed it, so the navigator sees every written message. The
    // returned reference lasts until nav_ is reset or make runs again.
    nav_ = std::make_unique<ReaderNav>(openArea(areas_[0], opt_), areas_, 0, opt_);
    return *nav_;
  }

  ScratchDir dir_;
  MsgBaseOptions opt_;
  AreaSettings settings_;
  // The navigator writes bookmarks into this vector, which is why the tests read them back from
  // areas_[0].
  std::vector<AreaRecord> areas_;
  std::unique_ptr<ReaderNav> nav_;
  int made_ = 0;
};

// A position of 0 is raised to 1, and 99 is lowered to the count, 3. In an empty area the load
// fails, and every findStep returns 0 for "no target".
TEST_F(ReaderNavTest, LoadClampsAndAnEmptyAreaShowsNothing) {
  ReaderNav& nav = make(baseformat::kJam, {{}, {}, {}});
  ASSERT_TRUE(nav.load(0));
  EXPECT_EQ(nav.position(), 1);
  EXPECT_EQ(nav.current()->position, 1);
  ASSERT_TRUE(nav.load(99));
  EXPECT_EQ(nav.position(), 3);
  ASSERT_NE(nav.current()->bodyLines.head(), nullptr);
  EXPECT_EQ(nav.current()->bodyLines.head()->text, "Text\n");

  ReaderNav& empty = make(baseformat::kJam, {});
  EXPECT_FALSE(empty.load(1));
  EXPECT_EQ(empty.current(), nullptr);
  EXPECT_EQ(empty.findStep(ReaderStep::kNext), 0);
  EXPECT_EQ(empty.findStep(ReaderStep::kLast), 0);
}

// The display counts once on disk while the record shown keeps its count;
// RCV is settled by the recipient and the local flag.
TEST_F(ReaderNavTest, HeaderUpdateOnReadInEveryFormat) {
  for (int format : {baseformat::kFido, baseformat::kHudson, baseformat::kJam, baseformat::kSquish}) {
    SCOPED_TRACE(format);
    ReaderNav& nav = make(format, {{.to = "mara lindqvist", .timesRead = 2},
                                   {.to = kUser, .attr = attr::kLoc},
                                   {.to = "All"}});
    const bool countsReads = format != baseformat::kSquish;  // Squish stores no count
    // The record on screen keeps the count it had before this display, 2, while 3 is written to
    // disk.
    ASSERT_TRUE(nav.load(1));
    if (countsReads) {
      EXPECT_EQ(nav.current()->timesRead, 2);
    }
    ASSERT_TRUE(nav.load(2));
    ASSERT_TRUE(nav.load(3));
    // Message 3 is loaded twice, but the second load passes false, so it is stored with a count of
    // 1, not 2.
    ASSERT_TRUE(nav.load(3, false));
    // Closing the base first makes stored() read what is actually on disk.
    nav_.reset();
    if (countsReads) {
      EXPECT_EQ(stored(areas_[0], opt_, 1).timesRead, 3);
      EXPECT_EQ(stored(areas_[0], opt_, 3).timesRead, 1);
    }
    EXPECT_TRUE(stored(areas_[0], opt_, 1).attr & attr::kRcv);
    EXPECT_FALSE(stored(areas_[0], opt_, 2).attr & attr::kRcv) << "local mail is never received";
    EXPECT_FALSE(stored(areas_[0], opt_, 3).attr & attr::kRcv);
  }
}

// What the text processing adds to the record (here: a flag from a FLAGS
// line) stays on the screen; the stored header changes only by the update.
TEST_F(ReaderNavTest, TextProcessingDoesNotReachTheStoredHeader) {
  ReaderNav& nav = make(baseformat::kJam, {{.to = kUser}});
  // The processor sets HLD only on the displayed record, so the stored header shows just the read
  // update: RCV and a count of 1.
  nav.setTextProcessor([](MsgRecord& rec) { rec.attr |= attr::kHld; });
  ASSERT_TRUE(nav.load(1));
  EXPECT_TRUE(nav.current()->attr & attr::kHld);
  nav_.reset();
  const Stored s = stored(areas_[0], opt_, 1);
  EXPECT_FALSE(s.attr & attr::kHld);
  EXPECT_TRUE(s.attr & attr::kRcv);
  EXPECT_EQ(s.timesRead, 1);
}

// A message that cannot be read is shown by its header and position only,
// and nothing is written over it.
TEST_F(ReaderNavTest, UnreadableMessageIsShownAndNotRewritten) {
  ReaderNav& nav = make(baseformat::kFido, {{}, {}});
  // posToNumber maps the position to the message number that names the file. Cutting the file to
  // 20 bytes leaves something the base cannot read as a message.
  const std::string file = areas_[0].path + "/" + MsgBaseFido::fileName(nav.base().posToNumber(2));
  std::filesystem::resize_file(file, 20);
  ASSERT_TRUE(nav.load(2));
  ASSERT_NE(nav.current(), nullptr);
  EXPECT_NE(nav.current()->readStatus, 0);
  EXPECT_EQ(nav.current()->position, 2);
  EXPECT_TRUE(nav.current()->bodyLines.empty());
  // An unchanged size shows that load wrote no header update over the damaged file.
  EXPECT_EQ(std::filesystem::file_size(file), 20u);
}

TEST_F(ReaderNavTest, SteppingPassesOverSkippedAndReadMessages) {
  AreaFilter skipBob;
  skipBob.test = AreaFilter::kSender;
  skipBob.pattern = "Bob*";
  skipBob.addressPattern = "*";
  // Action 3 skips every message from a sender matching "Bob*", here positions 1, 4 and 6. That
  // leaves 2, 3 and 5 reachable.
  skipBob.action = 3;
  settings_.filters = {skipBob};
  ReaderNav& nav = make(baseformat::kJam, {{.from = "Bob"},
                                           {},
                                           {},
                                           {.from = "Bob", .timesRead = 0},
                                           {.timesRead = 1},
                                           {.from = "Bob"}});
  EXPECT_EQ(nav.findStep(ReaderStep::kFirst), 2);
  EXPECT_EQ(nav.findStep(ReaderStep::kLast), 5) << "the highest message not skipped";
  ASSERT_TRUE(nav.load(2, false));
  EXPECT_EQ(nav.findStep(ReaderStep::kNext), 3);
  EXPECT_EQ(nav.findStep(ReaderStep::kPrev), 0) << "only a skipped message before";
  // Position 3 counts as unread because its count is 0. Position 5 was already read once.
  EXPECT_EQ(nav.findStep(ReaderStep::kNextUnread), 3);
  ASSERT_TRUE(nav.step(ReaderStep::kNext));
  EXPECT_EQ(nav.position(), 3);
  ASSERT_TRUE(nav.step(ReaderStep::kLast));
  EXPECT_EQ(nav.position(), 5);
  EXPECT_EQ(nav.findStep(ReaderStep::kNext), 0);
  // Position 2 is still unread because it was loaded with false, while 3 was counted when step
  // showed it.
  EXPECT_EQ(nav.findStep(ReaderStep::kPrevUnread), 2) << "3 was counted when it was shown";
}

TEST_F(ReaderNavTest, HiddenTextFilterLoadsHeaderWithTextOff) {
  AreaFilter hide;
  hide.test = AreaFilter::kSubject;
  hide.pattern = "secret";
  // Action 1 hides the text but not the message. The pattern "secret" also matches "Top SECRET".
  hide.action = 1;
  settings_.filters = {hide};
  ReaderNav& nav = make(baseformat::kJam, {{.subject = "Top SECRET"}, {}});
  ASSERT_TRUE(nav.load(1));
  EXPECT_FALSE(nav.showText());
  EXPECT_EQ(nav.findStep(ReaderStep::kNext), 2) << "hidden text is not skipped";
  ASSERT_TRUE(nav.load(2));
  EXPECT_TRUE(nav.showText());
}

TEST_F(ReaderNavTest, ToggleReadDoesNotCountTheDisplay) {
  ReaderNav& nav = make(baseformat::kJam, {{.to = kUser}, {.attr = attr::kRcv, .timesRead = 4}});
  ASSERT_TRUE(nav.load(1, false));
  ASSERT_TRUE(nav.toggleRead());
  // Toggling an unread message writes a count of 1, not 2: the load passed false, and the toggle
  // adds no count for the display.
  EXPECT_EQ(stored(areas_[0], opt_, 1).timesRead, 1);
  EXPECT_EQ(nav.current()->timesRead, 1);
  ASSERT_TRUE(nav.load(2, false));
  ASSERT_TRUE(nav.toggleRead());
  const Stored s = stored(areas_[0], opt_, 2);
  // Making a read message unread sets its count to 0 and clears RCV.
  EXPECT_EQ(s.timesRead, 0);
  EXPECT_FALSE(s.attr & attr::kRcv);
}

TEST_F(ReaderNavTest, GotoByPositionOrNumber) {
  make(baseformat::kFido, {{}, {}, {}});  // numbers 2, 3 and 4
  // The base is closed before the files are renamed, and a new navigator reopens it. Positions 1
  // to 3 then hold numbers 4, 123 and 200.
  nav_.reset();
  const std::string d = areas_[0].path + "/";
  std::filesystem::rename(d + "2.msg", d + "123.msg");
  std::filesystem::rename(d + "3.msg", d + "200.msg");
  nav_ = std::make_unique<ReaderNav>(openArea(areas_[0], opt_), areas_, 0, opt_);
  struct Case {
    const char* input;
    std::int32_t want;
  };
  // With a '#', the input is a message number (a space after '#' is allowed). Plain digits are a
  // position, with spaces trimmed. Unknown numbers, positions out of range, empty, malformed,
  // negative and overflowing input all give 0.
  const Case cases[] = {{"#123", 2}, {"# 200", 3}, {"#4", 1}, {"3", 3}, {" 1 ", 1}, {"#2", 0},
                        {"0", 0},    {"4", 0},     {"", 0},  {"x1", 0},  {"#", 0},
                        {"-1", 0},   {"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(nav_->gotoTarget(c.input), c.want) << '"' << c.input << '"';
}

TEST_F(ReaderNavTest, ParentAndBookmark) {
  ReaderNav& nav = make(baseformat::kFido, {{}, {}, {.replyTo = 77}});
  // Link the second message to the first by its number.
  ASSERT_TRUE(nav.base().selectMsg(2) && nav.base().readMsg(readflag::kHeader));
  // Message 2 is linked by message number, not by position. The header is rewritten and released
  // before load reads it.
  nav.base().record.replyTo = nav.base().posToNumber(1);
  ASSERT_TRUE(nav.base().rewriteHeader());
  nav.base().releaseMsg();
  const auto num = [&](std::int32_t pos) { return static_cast<std::int32_t>(nav.base().posToNumber(pos)); };
  ASSERT_TRUE(nav.load(2, false));
  EXPECT_EQ(nav.parentPosition(), 1);
  ASSERT_TRUE(nav.load(3, false));
  // Message 3 replies to 77, which no message in the area has.
  EXPECT_EQ(nav.parentPosition(), 0) << "the parent is not in the area";

  EXPECT_FALSE(nav.swapBookmark()) << "no bookmark yet";
  nav.toggleBookmark();
  // The bookmark holds a message number, not a position.
  EXPECT_EQ(areas_[0].bookmark, num(3));
  ASSERT_TRUE(nav.load(1, false));
  ASSERT_TRUE(nav.swapBookmark());
  EXPECT_EQ(nav.position(), 3);
  // The swap jumps to the bookmarked message and leaves the bookmark on the one just left.
  EXPECT_EQ(areas_[0].bookmark, num(1));
  nav.toggleBookmark();
  EXPECT_EQ(areas_[0].bookmark, num(3));
  nav.toggleBookmark();
  // Toggling on the message that already holds the bookmark clears it to 0.
  EXPECT_EQ(areas_[0].bookmark, 0);
}

TEST(ReaderReplyLine, Layout) {
  ReaderReply r{.position = 42, .unread = true, .mark = '*', .from = "Olaf Brenner",
                .time = "14:00:00", .date = "03 Mar 26"};
  // The sender field is 36 columns wide: "Olaf Brenner" is padded to it, and 40 x's are cut to 36.
  // An unread line adds a \x08 byte in front and puts one in place of the space after the mark.
  EXPECT_EQ(ReaderNav::replyLine(r),
            "\x08" "00042 * \x08 Olaf Brenner                         14:00:00 03 Mar 26");
  r.unread = false;
  r.mark = '+';
  r.from = std::string(40, 'x');
  EXPECT_EQ(ReaderNav::replyLine(r), "00042 +  " + std::string(36, 'x') + " 14:00:00 03 Mar 26");
}

}  // namespace
