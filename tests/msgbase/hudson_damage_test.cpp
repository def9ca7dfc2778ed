// The Hudson base against damaged and missing files, its limits, other
// programs working on the same files, and DOS-spelled file names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/msgbase/hudson_util.h"

using namespace hutest;

TEST_F(HudsonTest, MissingOrShortFilesGiveTheirCodes) {
  ASSERT_TRUE(post(*opened(1), "x"));
  struct Case {
    const char* what;
    std::function<void()> damage;
    int code;
  };
  // Later cut to 405 bytes, which is short of the full information record.
  const std::string all = kvtest::readBytes(file("msginfo.bbs"));
  const Case cases[] = {
      {"no information file", [&] { std::filesystem::remove(file("msginfo.bbs")); }, msgerr::kBase},
      {"no index", [&] { std::filesystem::remove(file("msgidx.bbs")); }, msgerr::kBase},
      {"no header file", [&] { std::filesystem::remove(file("msghdr.bbs")); }, msgerr::kBase},
      {"no text file", [&] { std::filesystem::remove(file("msgtxt.bbs")); }, msgerr::kBase},
      {"short information", [&] { kvtest::writeBytes(file("msginfo.bbs"), all.substr(0, 405)); }, msgerr::kRead},
  };
  for (const Case& c : cases) {
    // The five files are backed up before each damage and put back afterwards, so every case
    // starts from an intact base.
    kvtest::TempDir copy;
    for (const char* n : {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"})
      std::filesystem::copy_file(file(n), copy.file(n));
    c.damage();
    auto b = board(1);
    EXPECT_FALSE(b->open()) << c.what;
    EXPECT_EQ(b->lastError, c.code) << c.what;
    for (const char* n : {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"})
      std::filesystem::copy_file(copy.file(n), file(n), std::filesystem::copy_options::overwrite_existing);
  }
  // An empty base path fails on open with kMemory.
  MsgBaseHudson noPath(1, "", "", 0);
  EXPECT_FALSE(noPath.open());
  EXPECT_EQ(noPath.lastError, msgerr::kMemory);
}

TEST_F(HudsonTest, BoardsOutsideTheRangeAreRefused) {
  // Only boards 1 to 200 are accepted.
  for (int bad : {0, 201, 255, -1}) {
    auto b = board(bad);
    EXPECT_FALSE(b->open()) << bad;
    EXPECT_EQ(b->lastError, msgerr::kBase);
    EXPECT_FALSE(b->writeMsg(0));
    EXPECT_FALSE(b->setLastRead(1));
    EXPECT_EQ(b->getLastRead(), 0);
  }
  // A refused board writes no lastread file and adds no index record.
  EXPECT_FALSE(kvtest::fileExists(file("lastread.bbs")));
  EXPECT_EQ(kvtest::readBytes(file("msgidx.bbs")).size(), 0u);
}

TEST_F(HudsonTest, RecordsPointingPastTheirFilesFailWithoutCrashing) {
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "one", {"text"}));
  ASSERT_TRUE(post(*b, "two", {"text"}));
  // An index record beyond the header file.
  patch(file("msgidx.bbs"), 6, {3, 0, 1});
  // Message 2's blocks lie past the end of the text file.
  patch(file("msghdr.bbs"), 187 + 8, u16(60000));
  // The words at offsets 8 and 10 of header record 1 are set to 60000 and 65535, which point past
  // the end of the text file.
  patch(file("msghdr.bbs"), 187 + 10, u16(65535));
  b = opened(1);
  ASSERT_EQ(b->msgCount(), 3);
  ASSERT_TRUE(b->selectMsg(2));
  // Reading message 2's text fails, but its header alone still reads.
  EXPECT_FALSE(b->readMsg(2));
  EXPECT_EQ(b->lastError, msgerr::kRead);
  EXPECT_TRUE(b->readMsg(1));  // the header itself is sound
  ASSERT_TRUE(b->selectMsg(3));
  // Message 3's header record is missing, so both reading and deleting it fail with kRead.
  EXPECT_FALSE(b->readMsg(1));
  EXPECT_EQ(b->lastError, msgerr::kRead);
  EXPECT_FALSE(b->removeMsg());
  EXPECT_EQ(b->lastError, msgerr::kRead);
  ASSERT_TRUE(b->selectMsg(1));
  EXPECT_EQ(readLines(*b), (std::vector<std::string>{"text"}));
}

TEST_F(HudsonTest, HostileLengthsAndDatesStayInsideTheirFields) {
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "one", {"text"}));
  std::vector<std::uint8_t> junk(187, 0xFF);
  // Every length byte becomes 255, far beyond what each field holds.
  patch(file("msghdr.bbs"), 0, junk);
  // The date's length byte is 8, followed by "99-xy-00".
  patch(file("msghdr.bbs"), 33, {8, '9', '9', '-', 'x', 'y', '-', '0', '0'});
  b = opened(1);
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_FALSE(b->readMsg(2));  // 65535 blocks at block 65535
  ASSERT_TRUE(b->readMsg(1));
  // Lengths of 255 are cut to the field sizes of 35 and 71.
  EXPECT_EQ(std::strlen(b->record.from), 35u);
  EXPECT_EQ(std::strlen(b->record.subject), 71u);
  EXPECT_EQ(b->record.written.tm_mon, 11);  // month 99 kept inside the year
  // The month 99 is clamped to December, and the non-numeric day "xy" gives 0.
  EXPECT_EQ(b->record.written.tm_mday, 0);
}

TEST_F(HudsonTest, LimitsOfTheFormatFailWithWriteCode) {
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "first"));
  const auto sizes = [&] {
    std::vector<std::uintmax_t> v;
    for (const char* n : {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"})
      v.push_back(std::filesystem::file_size(file(n)));
    return v;
  };
  const std::string info0 = kvtest::readBytes(file("msginfo.bbs"));

  // 32767 header records: no room for another.
  std::filesystem::resize_file(file("msgidx.bbs"), 32767u * 3);
  auto before = sizes();
  EXPECT_FALSE(post(*b, "record 32768"));
  EXPECT_EQ(b->lastError, msgerr::kWrite);
  // A refused post leaves the size of every file unchanged and the information record untouched.
  EXPECT_EQ(sizes(), before);
  EXPECT_EQ(kvtest::readBytes(file("msginfo.bbs")), info0);
  std::filesystem::resize_file(file("msgidx.bbs"), 3);

  // A text file of 65535 blocks: a text of one more block does not fit.
  std::filesystem::resize_file(file("msgtxt.bbs"), 65535u * 256);
  before = sizes();
  EXPECT_FALSE(post(*b, "block 65536"));
  EXPECT_EQ(b->lastError, msgerr::kWrite);
  EXPECT_EQ(sizes(), before);
  std::filesystem::resize_file(file("msgtxt.bbs"), 256);

  // The highest number a signed word holds.
  patch(file("msginfo.bbs"), 2, u16(32767));
  EXPECT_FALSE(post(*b, "number 32768"));
  EXPECT_EQ(b->lastError, msgerr::kWrite);
  patch(file("msginfo.bbs"), 2, u16(1));
  EXPECT_TRUE(post(*b, "fits"));
  // After the files are cut back to one message, the post succeeds as the second.
  EXPECT_EQ(b->msgCount(), 2);
}

TEST_F(HudsonTest, TextFileNotCutAtABlockKeepsItsLastBlock) {
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "one", {"text"}));
  // 100 bytes is less than one 256-byte block.
  std::filesystem::resize_file(file("msgtxt.bbs"), 100);  // another writer's short last block
  ASSERT_TRUE(post(*b, "two", {"more"}));
  // The partial block counts as block 0 and is not reused, so the new text starts at block 1.
  EXPECT_EQ(header(1).firstBlock, 1);
}

TEST_F(HudsonTest, CountersAreReadAgainUnderTheLock) {
  auto mine = opened(1);
  auto tosser = opened(2);
  ASSERT_TRUE(post(*tosser, "a"));
  ASSERT_TRUE(post(*tosser, "b"));
  // Opened before the tosser wrote, yet never hands out its numbers again.
  ASSERT_TRUE(post(*mine, "mine"));
  // The counters are read again when writing, so mine gets number 3 and header record 2 after the
  // tosser's two posts.
  EXPECT_EQ(mine->record.number, 3u);
  EXPECT_EQ(mine->record.toKey, 2u);
  EXPECT_EQ(info().high, 3);
  EXPECT_EQ(info().total, 3);
  EXPECT_EQ(info().active[1], 2);
  EXPECT_EQ(info().active[0], 1);
}

TEST_F(HudsonTest, AMessageChangedByAnotherProgramIsLeftAlone) {
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "one"));
  ASSERT_TRUE(post(*b, "two"));
  auto other = opened(1);
  ASSERT_TRUE(other->selectMsg(1));
  ASSERT_TRUE(other->removeMsg());
  const std::string hdr = kvtest::readBytes(file("msghdr.bbs"));
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->readMsg(2));
  // The header on disk no longer matches what b read, so every change is refused with kBase.
  EXPECT_FALSE(b->removeMsg());
  EXPECT_EQ(b->lastError, msgerr::kBase);
  EXPECT_FALSE(b->rewriteHeader());
  EXPECT_FALSE(b->writeMsg(1));
  EXPECT_FALSE(b->protectMsg());
  // The refused calls leave the header file byte for byte the same.
  EXPECT_EQ(kvtest::readBytes(file("msghdr.bbs")), hdr);
  EXPECT_EQ(info().total, 1);
  // The lock is released after the refused calls.
  EXPECT_FALSE(b->baseLocked);
}

TEST_F(HudsonTest, LockIsTakenOnceAndHeldAgainstOthers) {
  auto b = opened(1);
  // Releasing a lock that is not held fails, and so does taking a lock that is already held.
  EXPECT_FALSE(b->lockBase(false));
  ASSERT_TRUE(b->lockBase(true));
  EXPECT_FALSE(b->lockBase(true));
  // Posting takes the lock itself, so it fails while the lock is held.
  EXPECT_FALSE(post(*b, "while held"));
  EXPECT_EQ(b->lastError, msgerr::kLock);
  ASSERT_TRUE(b->lockBase(false));

  // Another program holds the information record: the write gives up.
  const int fd = ::open(file("msginfo.bbs").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 405;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  EXPECT_FALSE(post(*b, "locked out"));
  EXPECT_EQ(b->lastError, msgerr::kLock);
  // A failed lock attempt leaves baseLocked false.
  EXPECT_FALSE(b->baseLocked);
  ::close(fd);
  EXPECT_TRUE(post(*b, "free again"));
  EXPECT_EQ(b->msgCount(), 1);
}

TEST_F(HudsonTest, MissingToIndexBreaksNothing) {
  std::filesystem::remove(file("msgtoidx.bbs"));
  auto b = opened(1);
  ASSERT_TRUE(post(*b, "one"));
  ASSERT_TRUE(b->selectMsg(1));
  ASSERT_TRUE(b->readMsg(4));
  // Without a to-index, the key is above 0x7FFFFFFF and so matches no name key.
  EXPECT_NE(b->record.toKey, nameHash("Receiver"));
  EXPECT_GT(b->record.toKey, 0x7FFFFFFFu);  // outside every name key
  ASSERT_TRUE(b->readMsg(2));
  ASSERT_TRUE(b->rewriteHeader());
  ASSERT_TRUE(b->writeMsg(1));
  ASSERT_TRUE(b->protectMsg());
  ASSERT_TRUE(b->unprotectMsg());
  ASSERT_TRUE(b->removeMsg());
  // None of these calls creates the missing to-index.
  EXPECT_FALSE(kvtest::fileExists(file("msgtoidx.bbs")));
}

TEST(HudsonCase, DosSpelledFilesAreUsedInPlace) {
  kvtest::TempDir tmp;
  ASSERT_TRUE(createHudsonBase(tmp.path()));
  for (const char* n : {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"}) {
    std::string up = n;
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(tmp.file(n), tmp.file(up));
  }
  MsgBaseHudson b(1, tmp.path(), "", 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(post(b, "upper"));
  // The post writes into the uppercase file.
  EXPECT_EQ(kvtest::readBytes(tmp.file("MSGIDX.BBS")).size(), 3u);
  EXPECT_FALSE(kvtest::fileExists(tmp.file("msgidx.bbs")));
  ASSERT_TRUE(createHudsonBase(tmp.path()));  // finds them, creates nothing
  EXPECT_FALSE(kvtest::fileExists(tmp.file("msginfo.bbs")));
  // The directory holds only the five uppercase files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 5);
}
