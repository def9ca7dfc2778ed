// The Hudson base through the MsgBase interface: round trips of every field
// and attribute, the on-disk records, several boards in one base, text
// blocks, export bits, deletion, overwrites, header rewrites, lastread,
// protection and the board summary.
#include <gtest/gtest.h>

#include "editor/msgbase/create.h"
#include "tests/msgbase/hudson_util.h"

using namespace hutest;

TEST_F(HudsonTest, EveryFieldRoundTripsAndLandsAtItsOffset) {
  auto b = opened(7);
  MsgRecord& r = b->record;
  // The to and subject given here are longer than the header fields hold, so the later checks show
  // them cut to 35 and 71 characters on disk and on reading.
  fill(*b, "Joe Sysop", std::string(40, 't'), std::string(80, 's'), {"Body line"}, {"MSGID: 2:240/1 abcd"});
  // The point number 5 is set only to show that it is dropped: the header has no place for it, so
  // it reads back as 0 below.
  r.orig.this_aka = {2, 240, 1, 5};
  r.dest.this_aka = {3, 633, 260, 0};
  r.written = {};
  r.written.tm_hour = 7;
  r.written.tm_min = 5;
  r.written.tm_mday = 4;
  r.written.tm_mon = 6;
  // The date is stored as text, so tm_mon 6 is written as month 07 and tm_year 124 as the two
  // digits 24.
  r.written.tm_year = 124;  // 2024 as compose fills it
  r.replyTo = 11;
  r.replies[0] = 12;
  r.timesRead = 3;
  r.cost = 77;
  r.attr = attr::kPvt | attr::kCra;
  // Writing at position 0 appends a new message. In an empty base it takes number 1 and header
  // record 0.
  ASSERT_TRUE(b->writeMsg(0));
  EXPECT_EQ(r.number, 1u);
  EXPECT_EQ(r.toKey, 0u);  // header record number, for the notification file

  const hudson::HeaderRecord h = header(0);
  EXPECT_EQ(h.time, "07:05");
  // The date string is month, day and two-digit year: tm_mon 6 plus 1 gives 07, tm_mday 4 gives
  // 04, and 124 gives 24.
  EXPECT_EQ(h.date, "07-04-24");
  EXPECT_EQ(h.board, 7);
  EXPECT_EQ(h.destZone, 3);
  EXPECT_EQ(h.origZone, 2);
  EXPECT_EQ(h.to, std::string(35, 't'));
  EXPECT_EQ(h.subject, std::string(71, 's'));
  // kPvt maps to 0x0008 and kCra to 0x0800. The table in the next test covers every bit.
  EXPECT_EQ(h.attr, 0x0008 | 0x0800);
  const std::string raw = kvtest::readBytes(file("msghdr.bbs"));
  // One message writes exactly one 187-byte header record.
  ASSERT_EQ(raw.size(), 187u);
  // Byte 27 holds 5, the length of "07:05". The date's length byte 8 follows at 33, right after
  // those 5 characters, so both strings are length-prefixed at fixed offsets.
  EXPECT_EQ(raw[27], 5);
  EXPECT_EQ(raw[33], 8);

  // A second object reads only what the first one put on disk.
  auto again = opened(7);
  MsgRecord& q = again->record;
  ASSERT_TRUE(again->selectMsg(1));
  // Level 2 reads the header and the text; the header-only read further down uses level 1.
  ASSERT_TRUE(again->readMsg(2));
  EXPECT_STREQ(q.from, "Joe Sysop");
  EXPECT_EQ(fieldView(q.to), std::string(35, 't'));
  EXPECT_EQ(fieldView(q.subject), std::string(71, 's'));
  EXPECT_EQ(q.orig.this_aka, (aka{2, 240, 1, 0}));  // no point field in this format
  EXPECT_EQ(q.dest.this_aka, (aka{3, 633, 260, 0}));
  EXPECT_EQ(q.written.tm_hour, 7);
  EXPECT_EQ(q.written.tm_min, 5);
  EXPECT_EQ(q.written.tm_mday, 4);
  EXPECT_EQ(q.written.tm_mon, 6);
  // The two-digit year is not widened on reading, so 124 comes back as 24.
  EXPECT_EQ(q.written.tm_year, 24);
  EXPECT_EQ(q.replyTo, 11u);
  EXPECT_EQ(q.replies[0], 12u);
  EXPECT_EQ(q.timesRead, 3);
  EXPECT_EQ(q.cost, 77);
  EXPECT_EQ(q.number, 1u);
  // Position counts messages within board 7 only, while number is base-wide.
  EXPECT_EQ(q.position, 1);
  EXPECT_EQ(q.arrivedValid, 0);
  EXPECT_EQ(q.attr, attr::kPvt | attr::kCra);
  // The control line comes back before the body with its 0x01 restored, and every line ends in a
  // newline.
  EXPECT_EQ(kvtest::texts(q.bodyLines.head()), (std::vector<std::string>{"\x01MSGID: 2:240/1 abcd\n", "Body line\n"}));
  // Header only: no text.
  ASSERT_TRUE(again->readMsg(1));
  // The from field is still filled, which shows that a level-1 read refreshes the header without
  // loading text.
  EXPECT_TRUE(q.bodyLines.empty());
  EXPECT_STREQ(q.from, "Joe Sysop");
}

TEST_F(HudsonTest, EachAttributeMapsToItsWordBit) {
  struct Case {
    std::uint32_t rec;
    std::uint16_t word;
  };
  const Case cases[] = {
      {attr::kPvt, 0x0008}, {attr::kRcv, 0x0010}, {attr::kLoc, 0x0040}, {attr::kHld, 0x0080},
      {attr::kKs, 0x0100},  {attr::kSnt, 0x0200}, {attr::kFil, 0x0400}, {attr::kCra, 0x0800},
      {attr::kRrq, 0x1000}, {attr::kArq, 0x2000}, {attr::kRrc, 0x4000}, {attr::kFrq, 0x8000},
      // Bits the format cannot store are dropped.
      {attr::kDir, 0}, {attr::kImm, 0}, {attr::kKfs, 0}, {attr::kUns, 0}, {attr::kLok, 0},
  };
  auto b = opened(1);
  // Each writeMsg(0) appends one header record in order, so rec follows the record of the message
  // just written.
  std::uint32_t rec = 0;
  for (const Case& c : cases) {
    fill(*b, "A", "B", "attr", {"x"});
    b->record.attr = c.rec;
    ASSERT_TRUE(b->writeMsg(0));
    EXPECT_EQ(header(rec).attr, c.word) << std::hex << c.rec;
    // Selecting position msgCount() picks the newest message, the one just appended.
    ASSERT_TRUE(b->selectMsg(b->msgCount()));
    ASSERT_TRUE(b->readMsg(1));
    // A bit that maps to word 0 is lost on the round trip and reads back as no attribute at all.
    EXPECT_EQ(b->record.attr, c.word ? c.rec : 0u) << std::hex << c.rec;
    ++rec;
  }
}

TEST_F(HudsonTest, ExportBitsFollowTheAreaKindAndSurviveRewrites) {
  struct Case {
    int kind;
    std::uint32_t attr;
    std::uint16_t exportBits;
    bool uns;
  };
  // Only a local message that is neither sent nor received gets export bits: 0x0020 in an echo
  // area, 0x0006 in a net area, and none in a local area.
  const Case cases[] = {
      {areakind::kEcho, attr::kLoc, 0x0020, true},
      {areakind::kNet, attr::kLoc, 0x0006, true},
      {areakind::kLocal, attr::kLoc, 0, false},
      {areakind::kEcho, attr::kLoc | attr::kSnt, 0, false},
      {areakind::kNet, attr::kLoc | attr::kRcv, 0, false},
      {areakind::kEcho, 0, 0, false},
  };
  int boardNo = 1;
  for (const Case& c : cases) {
    // Each case uses a fresh board number, so every message is position 1 of its own board.
    auto b = opened(boardNo++, c.kind);
    fill(*b, "A", "B", "export", {"x"});
    b->record.attr = c.attr;
    ASSERT_TRUE(b->writeMsg(0));
    // After writing, toKey holds the header record number, which is what header() indexes.
    const std::uint32_t rec = b->record.toKey;
    EXPECT_EQ(header(rec).attr & hudson::kExportBits, c.exportBits) << boardNo;
    ASSERT_TRUE(b->selectMsg(1));
    ASSERT_TRUE(b->readMsg(1));
    // Reading turns pending export bits into kUns, so uns is true exactly where exportBits is
    // non-zero.
    EXPECT_EQ((b->record.attr & attr::kUns) != 0, c.uns) << boardNo;
    // A header rewrite and an overwrite keep what the tosser has to do.
    b->record.attr &= ~attr::kUns;
    ASSERT_TRUE(b->rewriteHeader());
    EXPECT_EQ(header(rec).attr & hudson::kExportBits, c.exportBits) << boardNo;
    ASSERT_TRUE(b->readMsg(2));
    // readMsg(2) loads the text first, so the overwrite rewrites the whole message in place at
    // position 1.
    ASSERT_TRUE(b->writeMsg(1));
    EXPECT_EQ(header(rec).attr & hudson::kExportBits, c.exportBits) << boardNo;
  }
  // A deleted message is never waiting for export.
  EXPECT_EQ(hudson::attrFromWord(0x0001 | 0x0040 | 0x0020, areakind::kEcho), attr::kDel | attr::kLoc);
}

TEST_F(HudsonTest, BoardsShareTheFilesButListOnlyTheirOwnMessages) {
  // Both objects share one set of files, and the posts alternate between the two boards.
  auto three = opened(3), five = opened(5);
  ASSERT_TRUE(post(*three, "t1"));
  ASSERT_TRUE(post(*five, "f1"));
  ASSERT_TRUE(post(*three, "t2"));
  ASSERT_TRUE(post(*five, "f2"));
  ASSERT_TRUE(post(*three, "t3"));
  // Numbers are base-wide; each object re-reads the counters under the lock.
  EXPECT_EQ(three->posToNumber(1), 1u);
  EXPECT_EQ(three->posToNumber(2), 3u);
  EXPECT_EQ(three->posToNumber(3), 5u);
  EXPECT_EQ(five->posToNumber(2), 4u);
  // active is indexed by board minus one, so board 3 is active[2] and board 5 is active[4].
  EXPECT_EQ(info().high, 5);
  EXPECT_EQ(info().total, 5);
  EXPECT_EQ(info().active[2], 3);
  EXPECT_EQ(info().active[4], 2);

  ASSERT_TRUE(three->selectMsg(2));
  // Position 2 of board 3 is number 3, kept in index and header record 2.
  ASSERT_TRUE(three->removeMsg());
  // Deletion keeps the index record and its board, but sets its number to -1 so that listings skip
  // it.
  EXPECT_EQ(index(2).number, -1);
  EXPECT_EQ(index(2).board, 3);
  EXPECT_EQ(toName(2), "* Deleted *");
  EXPECT_EQ(header(2).attr & 1, 1);

  // Fresh objects rebuild their position lists from the files.
  three = opened(3);
  five = opened(5);
  EXPECT_EQ(three->msgCount(), 2);
  // With number 3 gone, number 5 moves up to position 2. Numbers deleted, on another board, or 0
  // give position 0.
  EXPECT_EQ(three->numberToPos(5), 2);
  EXPECT_EQ(three->numberToPos(3), 0);  // deleted
  EXPECT_EQ(three->numberToPos(2), 0);  // another board's
  EXPECT_EQ(three->numberToPos(0), 0);
  EXPECT_EQ(five->msgCount(), 2);
  ASSERT_TRUE(five->selectMsg(2));
  EXPECT_EQ(readLines(*five), (std::vector<std::string>{"text"}));
  EXPECT_STREQ(five->record.subject, "f2");
  EXPECT_EQ(opened(4)->msgCount(), 0);
  // The base total drops by one for the deleted message, from 5 to 4.
  EXPECT_EQ(info().total, 4);
}

TEST_F(HudsonTest, TextIsPackedInto255CharacterBlocks) {
  auto b = opened(2);
  fill(*b, "A", "B", "long", {});
  // Control lines are stored first, then extra lines, then the body.
  b->record.controlLines.append("\x01" "CTL\n");
  b->record.extraLines.append("extra\n");
  // Each text block is 256 bytes: a length byte and up to 255 characters. So 600 bytes fill blocks
  // of 255, 255 and 90.
  b->record.bodyLines.append(std::string(600 - 11, 'x'));  // 5 + 6 + 589 = 600 bytes
  ASSERT_TRUE(b->writeMsg(0));
  const hudson::HeaderRecord h = header(0);
  EXPECT_EQ(h.firstBlock, 0);
  EXPECT_EQ(h.numBlocks, 3);
  const std::string txt = kvtest::readBytes(file("msgtxt.bbs"));
  ASSERT_EQ(txt.size(), 3u * 256);
  EXPECT_EQ(std::uint8_t(txt[0]), 255);
  EXPECT_EQ(std::uint8_t(txt[256]), 255);
  EXPECT_EQ(std::uint8_t(txt[512]), 90);
  // Newlines are stored on disk as carriage returns.
  EXPECT_EQ(txt.substr(1, 11), "\x01" "CTL\rextra\r");
  // The unused part of the last block, after its length byte and 90 characters, is zero-filled.
  EXPECT_EQ(txt.find_first_not_of('\0', 512 + 91), std::string::npos);

  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->readMsg(2));
  // textLength counts the stored characters: 5 + 6 + 589 = 600.
  EXPECT_EQ(b->record.textLength, 600);
  EXPECT_EQ(kvtest::texts(b->record.bodyLines.head()),
            (std::vector<std::string>{"\x01" "CTL\n", "extra\n", std::string(589, 'x') + "\n"}));

  // An empty text takes no block and reads as one empty line.
  fill(*b, "A", "B", "empty", {});
  ASSERT_TRUE(b->writeMsg(0));
  // The empty message is the second one written, so its header is record 1.
  EXPECT_EQ(header(1).numBlocks, 0);
  ASSERT_TRUE(b->selectMsg(2));
  EXPECT_EQ(readLines(*b), (std::vector<std::string>{""}));
}

TEST_F(HudsonTest, OverwriteAppendsNewBlocksAndKeepsTheNumber) {
  auto b = opened(9);
  // Each one-line text takes one block, so these two messages use blocks 0 and 1.
  ASSERT_TRUE(post(*b, "one", {"first text"}));
  ASSERT_TRUE(post(*b, "two", {"second text"}));
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->readMsg(2));
  b->record.bodyLines.reset();
  b->record.bodyLines.append("changed text\n");
  setField(b->record.subject, "one again");
  // The new text goes after the last block, which is block 2. The number, the header record and
  // the base total stay the same.
  ASSERT_TRUE(b->writeMsg(1));
  EXPECT_EQ(b->record.number, 1u);
  EXPECT_EQ(b->msgCount(), 2);
  EXPECT_EQ(header(0).firstBlock, 2);  // the old block stays, unreferenced
  EXPECT_EQ(info().total, 2);
  // Reopening reads the overwritten message from disk rather than from memory.
  b = opened(9);
  ASSERT_TRUE(b->selectMsg(1));
  EXPECT_EQ(readLines(*b), (std::vector<std::string>{"changed text"}));
  EXPECT_STREQ(b->record.subject, "one again");
  ASSERT_TRUE(b->selectMsg(2));
  EXPECT_EQ(readLines(*b), (std::vector<std::string>{"second text"}));
}

TEST_F(HudsonTest, RewriteHeaderKeepsTheTextAndUpdatesTheToIndex) {
  auto b = opened(4);
  ASSERT_TRUE(post(*b, "subject", {"the text"}));
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->readMsg(1));
  // The to-index entry for header record 0 holds the receiver's name as written.
  EXPECT_EQ(toName(0), "Receiver");
  ASSERT_TRUE(b->readMsg(4));
  // The key is the hash of the lowercased name.
  EXPECT_EQ(b->record.toKey, nameHash("receiver"));
  b->record.attr |= attr::kRcv;
  b->record.timesRead = 2;
  ASSERT_TRUE(b->rewriteHeader());
  // Marking the message received replaces its to-index name with "* Received *", so its key no
  // longer matches the receiver's hash.
  EXPECT_EQ(toName(0), "* Received *");
  ASSERT_TRUE(b->readMsg(4));
  EXPECT_NE(b->record.toKey, nameHash("Receiver"));
  // The header rewrite left the text blocks alone, and the text still reads back.
  EXPECT_EQ(readLines(*b), (std::vector<std::string>{"the text"}));
  EXPECT_EQ(b->record.timesRead, 2);
  EXPECT_TRUE(b->record.attr & attr::kRcv);

  // Reading the key changes nothing else of the record.
  const std::string subject = b->record.subject;
  ASSERT_TRUE(b->readMsg(4));
  EXPECT_EQ(b->record.subject, subject);
  EXPECT_EQ(b->record.timesRead, 2);
}

TEST_F(HudsonTest, DeletingTheOnlyMessageLowersTheCounts) {
  auto b = opened(6);
  ASSERT_TRUE(post(*b, "only"));
  // Board 6 is active[5].
  EXPECT_EQ(info().active[5], 1);
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->removeMsg());
  EXPECT_EQ(b->msgCount(), 0);
  EXPECT_EQ(info().active[5], 0);
  EXPECT_EQ(info().total, 0);
  EXPECT_FALSE(b->selectMsg(1));
  // With no message left, position 1 is out of range and sets kRange.
  EXPECT_EQ(b->lastError, msgerr::kRange);
  EXPECT_EQ(opened(6)->msgCount(), 0);
}

TEST_F(HudsonTest, StaleActiveCountIsCorrected) {
  auto b = opened(8);
  ASSERT_TRUE(post(*b, "a"));
  ASSERT_TRUE(post(*b, "b"));
  // The active words begin at byte 6 of the information file, two bytes per board, so board 8's
  // word sits at 6 + 2 * 7.
  patch(file("msginfo.bbs"), 6 + 2 * 7, u16(40));  // board 8 claims 40
  b = opened(8);
  // Opening counts board 8's index records again and reports 2, not the stored 40.
  EXPECT_EQ(b->info().active[7], 2);
  ASSERT_TRUE(post(*b, "c"));
  // The next post builds on the corrected count, giving 3 and not 41.
  EXPECT_EQ(info().active[7], 3);
}

TEST_F(HudsonTest, LastreadFollowsItsRules) {
  // The third argument selects the lastread record, and each record is 400 bytes. Board 2's word
  // is at offset 2 in it.
  auto b = board(2, areakind::kLocal, 3);
  ASSERT_TRUE(b->open());
  // An empty board; lastread.bbs does not exist yet.
  EXPECT_EQ(b->msgCount(), 0);
  EXPECT_EQ(b->getLastRead(), 0);
  // A lastread file that is missing reads as position 0 with kRead set.
  EXPECT_EQ(b->lastError, msgerr::kRead);
  ASSERT_TRUE(b->setLastRead(0));
  std::string lr = kvtest::readBytes(file("lastread.bbs"));
  ASSERT_EQ(lr.size(), 4u * 400);  // records 0-3, the first three zero
  // Only board 2's word in user 3's record is non-zero.
  EXPECT_EQ(lr.find_first_not_of('\0'), 3u * 400 + 2);
  EXPECT_EQ(le::get16(bytes(lr) + 3 * 400 + 2), 1);  // position 0 stores 1

  auto other = opened(1);
  ASSERT_TRUE(post(*other, "board 1"));  // number 1
  // Board 2 holds numbers 2, 3 and 4, so its position 2 is number 3.
  ASSERT_TRUE(post(*b, "a"));            // 2
  ASSERT_TRUE(post(*b, "b"));            // 3
  ASSERT_TRUE(post(*b, "c"));            // 4
  ASSERT_TRUE(b->setLastRead(2));
  lr = kvtest::readBytes(file("lastread.bbs"));
  EXPECT_EQ(le::get16(bytes(lr) + 3 * 400 + 2), 3);
  EXPECT_EQ(b->getLastRead(), 2);
  // Position 4 is past the board's three messages.
  ASSERT_TRUE(b->setLastRead(4));  // outside 1..count
  EXPECT_EQ(b->getLastRead(), 1);
  struct Case {
    std::uint16_t stored;
    std::int32_t pos;
  };
  // The stored word is a message number that is turned back into a position on board 2. For
  // example, stored 3 is board 2's second message and reads as 2.
  for (const Case c : {Case{0, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 4}}) {
    patch(file("lastread.bbs"), 3 * 400 + 2, u16(c.stored));
    EXPECT_EQ(b->getLastRead(), c.pos) << c.stored;
  }
  // Another board's word and another user's record are left alone.
  lr = kvtest::readBytes(file("lastread.bbs"));
  EXPECT_EQ(lr.find_first_not_of('\0'), 3u * 400 + 2);
  EXPECT_EQ(lr.size(), 4u * 400);

  // With a system directory, lastread.bbs lives there.
  kvtest::TempDir sys;
  // The third argument 0 puts the word in the first record, at byte 2.
  auto s = board(2, areakind::kLocal, 0, sys.path());
  ASSERT_TRUE(s->open());
  ASSERT_TRUE(s->setLastRead(3));
  // Position 3 of board 2 is number 4.
  EXPECT_EQ(le::get16(bytes(kvtest::readBytes(sys.file("lastread.bbs"))) + 2), 4);
  EXPECT_EQ(s->getLastRead(), 3);
}

TEST_F(HudsonTest, ProtectionSetsSentAndReceivedAndRestoresThem) {
  auto b = opened(1);
  fill(*b, "A", "B", "edit me", {"x"});
  // The message starts with local and sent set and received not set.
  b->record.attr = attr::kLoc | attr::kSnt;
  ASSERT_TRUE(b->writeMsg(0));
  ASSERT_TRUE(post(*b, "other"));
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->protectMsg());
  // Protecting sets sent (0x0200) and received (0x0010) in header record 0.
  EXPECT_EQ(header(0).attr & 0x0210, 0x0210);
  EXPECT_EQ(b->savedFlags, 1);
  EXPECT_EQ(b->protectedIndex, 0);
  // Selecting another message keeps the protection; selecting it again ends it.
  ASSERT_TRUE(b->selectMsg(2));
  EXPECT_EQ(header(0).attr & 0x0210, 0x0210);
  ASSERT_TRUE(b->selectMsg(1));
  // Selecting the protected message again puts back its saved flags: sent stays set and received
  // is cleared.
  EXPECT_EQ(header(0).attr & 0x0210, 0x0200);
  EXPECT_EQ(b->protectedIndex, -1);
  EXPECT_TRUE(b->unprotectMsg());  // nothing protected: nothing done

  ASSERT_TRUE(b->protectMsg());
  ASSERT_TRUE(b->unprotectMsg());
  // After an explicit unprotect, the header again holds only local (0x0040) and sent (0x0200).
  EXPECT_EQ(header(0).attr, 0x0040 | 0x0200);
}

TEST_F(HudsonTest, BoardSummaryCountsEveryBoard) {
  // Board 200 is the highest board number accepted, so its counts land in entry 199.
  auto one = opened(1), two = opened(200);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(post(*one, "x"));  // 1, 2, 3
  ASSERT_TRUE(post(*two, "y"));                              // 4
  ASSERT_TRUE(post(*two, "y"));                              // 5
  ASSERT_TRUE(one->selectMsg(1));
  ASSERT_TRUE(one->removeMsg());
  // Number 1 was deleted, so board 1's position 1 is now number 2.
  ASSERT_TRUE(one->setLastRead(1));  // number 2
  // Index records are 3 bytes each. This appends a sixth record with number 9 on board 201, which
  // the summary must skip.
  patch(file("msgidx.bbs"), 5 * 3, {9, 0, 201});  // a record of no real board

  HudsonBoardSummary s;
  // Every entry is filled with 7 first to show that the summary resets all counts.
  s.total.fill(7);
  ASSERT_TRUE(hudsonBoardSummary(dir(), "", 0, s));
  EXPECT_EQ(s.total[0], 2);
  // One of board 1's two remaining messages is at or before its lastread.
  EXPECT_EQ(s.read[0], 1);
  EXPECT_EQ(s.total[199], 2);
  EXPECT_EQ(s.read[199], 0);
  std::uint32_t all = 0;
  for (auto t : s.total) all += t;
  EXPECT_EQ(all, 4u);

  // Another user has no record: nothing read.
  ASSERT_TRUE(hudsonBoardSummary(dir(), "", 5, s));
  EXPECT_EQ(s.read[0], 0);
  EXPECT_EQ(s.total[0], 2);
  kvtest::TempDir empty;
  // A directory without a base fails, and the counts are still cleared.
  EXPECT_FALSE(hudsonBoardSummary(empty.path(), "", 0, s));
  EXPECT_EQ(s.total[0], 0);
}

TEST_F(HudsonTest, FactoryMakesHudsonBoards) {
  MsgBaseParams p;
  p.format = baseformat::kHudson;
  p.path = dir();
  p.board = 12;
  p.user = 1;
  auto b = createMsgBase(p);
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->open());
  ASSERT_TRUE(post(*b, "via factory"));
  // The factory's board number reaches the index record.
  EXPECT_EQ(index(0).board, 12);
}
