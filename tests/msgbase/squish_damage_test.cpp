// Damaged Squish bases give their error codes, never a crash or a hang, and
// what is still sound keeps working. Also the variations other writers
// leave behind, which must not make a base fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "editor/msgbase/create.h"
#include "editor/msgbase/squish/squish.h"
#include "tests/msgbase/squish_util.h"

using namespace sqtest;

namespace {

// A scratch base of three messages, to damage.
struct Base3 {
  kvtest::TempDir tmp;
  std::string base() const { return tmp.file("area"); }
  std::string sqd() const { return base() + ".sqd"; }
  std::string sqi() const { return base() + ".sqi"; }
  Base3() {
    MsgBaseSquish b(base(), 0);
    EXPECT_TRUE(b.open());
    for (const char* s : {"one", "two", "three"}) EXPECT_TRUE(post(b, s, {std::string(100, 'x')}));
  }
  // Patches a field of the frame header of message pos.
  void patchFrame(int pos, std::size_t field, const std::vector<std::uint8_t>& v) {
    patch(sqd(), frameOf(sqi(), pos) + field, v);
  }
};

struct SquishBase3 : ::testing::Test, Base3 {};

}  // namespace

TEST(SquishDamage, BadBaseHeadersFailToOpen) {
  struct Case {
    const char* what;
    std::function<void(Base3&)> damage;
  };
  const Case cases[] = {
      {"header length 255", [](Base3& t) { patch(t.sqd(), 0, u16(255)); }},
      {"header length 1024", [](Base3& t) { patch(t.sqd(), 0, u16(1024)); }},
      {"count differs from highest", [](Base3& t) { patch(t.sqd(), 8, u32(4)); }},
      {"count above next id", [](Base3& t) {
         patch(t.sqd(), 4, u32(9));
         patch(t.sqd(), 8, u32(9));
       }},
      {"end offset 0", [](Base3& t) { patch(t.sqd(), 120, u32(0)); }},
      {"last frame past the end", [](Base3& t) { patch(t.sqd(), 108, u32(0x7FFFFFFF)); }},
      {"data file shorter than its header", [](Base3& t) {
         kvtest::writeBytes(t.sqd(), kvtest::readBytes(t.sqd()).substr(0, 200));
       }},
      {"index shorter than the count", [](Base3& t) {
         kvtest::writeBytes(t.sqi(), kvtest::readBytes(t.sqi()).substr(0, 20));
       }},
  };
  for (const Case& c : cases) {
    Base3 t;
    c.damage(t);
    MsgBaseSquish b(t.base(), 0);
    EXPECT_FALSE(b.open()) << c.what;
    EXPECT_EQ(b.lastError, 2) << c.what;
  }
}

TEST(SquishDamage, BadFramesGiveTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(Base3&)> damage;
    int code;
    bool removable = false;  // the frame itself is sound, so it may be deleted
  };
  const Case cases[] = {
      {"index entry inside the base header", [](Base3& t) { patch(t.sqi(), 12, u32(100)); }, 6},
      {"index entry 0", [](Base3& t) { patch(t.sqi(), 12, u32(0)); }, 6},
      {"index entry at the end offset",
       [](Base3& t) { patch(t.sqi(), 12, u32(headerOf(t.sqd()).endFrame)); }, 2},
      {"index entry inside a frame", [](Base3& t) { patch(t.sqi(), 12, u32(frameOf(t.sqi(), 2) + 40)); },
       2},
      {"wrong frame id", [](Base3& t) { t.patchFrame(2, 0, u32(0x12345678)); }, 2},
      {"free frame", [](Base3& t) { t.patchFrame(2, 24, u16(1)); }, 11},
      {"frame being replaced", [](Base3& t) { t.patchFrame(2, 24, u16(3)); }, 9},
      {"control length 0x7FFFFFFF", [](Base3& t) { t.patchFrame(2, 20, u32(0x7FFFFFFF)); }, 12, true},
      {"message longer than its frame", [](Base3& t) { t.patchFrame(2, 16, u32(100000)); }, 12, true},
      {"message and frame beyond the file", [](Base3& t) {
         t.patchFrame(2, 12, u32(0x7FFFFFF0));
         t.patchFrame(2, 16, u32(0x7FFFFFF0));
       },
       2},
  };
  for (const Case& c : cases) {
    Base3 t;
    c.damage(t);
    MsgBaseSquish b(t.base(), 0);
    ASSERT_TRUE(b.open()) << c.what;
    ASSERT_TRUE(b.selectMsg(2));
    EXPECT_FALSE(b.readMsg(2)) << c.what;
    EXPECT_EQ(b.lastError, c.code) << c.what;
    EXPECT_EQ(b.readRaw(0), 0) << c.what;
    EXPECT_EQ(b.lastError, c.code) << c.what;
    // Changing the damaged message fails too, and leaves its neighbours readable.
    EXPECT_FALSE(b.rewriteHeader()) << c.what;
    EXPECT_FALSE(b.protectMsg()) << c.what;
    fill(b, "a", "b", "replacement", {"x"});
    EXPECT_EQ(b.writeMsg(1), c.removable) << c.what;
    EXPECT_EQ(b.removeMsg(), c.removable) << c.what;
    EXPECT_EQ(b.msgCount(), c.removable ? 2 : 3) << c.what;
    for (int pos : {1, b.msgCount()}) {
      ASSERT_TRUE(b.selectMsg(pos));
      EXPECT_TRUE(b.readMsg(2)) << c.what << " pos " << pos << " code " << b.lastError;
    }
    // New messages still go in; after deleting the damage the base is whole.
    EXPECT_TRUE(post(b, "after")) << c.what << " code " << b.lastError;
    if (c.removable) {
      EXPECT_TRUE(consistent(t.base())) << c.what;
    }
  }
}

TEST_F(SquishBase3, TruncatedDataFile) {
  const std::uint32_t third = frameOf(sqi(), 3);
  kvtest::writeBytes(sqd(), kvtest::readBytes(sqd()).substr(0, third + 28 + 238 + 10));
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(3));
  EXPECT_FALSE(b.readMsg(1));
  EXPECT_EQ(b.lastError, 2);
  EXPECT_FALSE(b.readMsg(2));
  EXPECT_EQ(b.lastError, 2);
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_TRUE(b.readMsg(2));
}

TEST_F(SquishBase3, LoopsInTheChainsNeverHang) {
  {
    MsgBaseSquish b(base(), 0);
    ASSERT_TRUE(b.open());
    ASSERT_TRUE(b.selectMsg(1));
    ASSERT_TRUE(b.removeMsg());  // one free frame of 366 bytes
  }
  // The free frame now points at itself; allocation walks the free chain.
  const std::uint32_t freeOfs = headerOf(sqd()).freeFrame;
  patch(sqd(), freeOfs + 4, u32(freeOfs));
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  EXPECT_FALSE(post(b, "big", {std::string(1000, 'y')}));  // does not fit: walks on
  EXPECT_EQ(b.lastError, 2);
  EXPECT_EQ(b.msgCount(), 2);
  // The message chain: the last message points back at the first.
  patch(sqd(), frameOf(sqi(), 2) + 4, u32(frameOf(sqi(), 1)));
  ASSERT_TRUE(b.selectMsg(2));
  EXPECT_FALSE(b.removeMsg());
  EXPECT_EQ(b.lastError, 2);
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_TRUE(b.readMsg(2));
}

TEST_F(SquishBase3, HeldBaseIsBusy) {
  const int fd = ::open(sqd().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  EXPECT_FALSE(post(b, "blocked"));  // about 1.5 s of retries
  EXPECT_EQ(b.lastError, 9);
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_TRUE(b.readMsg(2));  // reading needs no lock
  fl.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  ::close(fd);
  EXPECT_TRUE(post(b, "free again"));
  EXPECT_EQ(b.msgCount(), 4);
}

TEST_F(SquishBase3, OtherWritersVariationsStillOpen) {
  // No base name, a text date in the last 20 bytes of a message header, no
  // lastread file, and stale index entries after a deletion.
  patch(sqd(), 24, std::vector<std::uint8_t>(80, 0));
  const std::string date = "16 Dec 26  08:00:00";
  patch(sqd(), frameOf(sqi(), 1) + 28 + 218, std::vector<std::uint8_t>(date.begin(), date.end()));
  ASSERT_EQ(::unlink((base() + ".sql").c_str()), 0);
  std::vector<std::uint8_t> stale(12, 0xFF);
  for (int i = 0; i < 4; ++i) stale[std::size_t(i)] = 0;
  patch(sqi(), 36, stale);
  patch(sqi(), 48, stale);
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 3);
  EXPECT_TRUE(kvtest::fileExists(base() + ".sql"));
  ASSERT_TRUE(b.selectMsg(1));
  EXPECT_TRUE(b.readMsg(2));
  EXPECT_STREQ(b.record.subject, "one");
  EXPECT_EQ(b.getLastRead(), 0);
  // The next change cuts the stale entries off.
  ASSERT_TRUE(post(b, "four"));
  EXPECT_EQ(kvtest::readBytes(sqi()).size(), 48u);
  EXPECT_TRUE(consistent(base()));
}

TEST_F(SquishBase3, MessagesWithoutTheIdBitUseTheIndex) {
  // Clear the unique-id bit and field of message 2, as a writer that does
  // not keep them would leave it.
  const std::uint32_t at = frameOf(sqi(), 2) + 28;
  const std::string raw = kvtest::readBytes(sqd());
  std::uint32_t attr = le::get32(reinterpret_cast<const std::uint8_t*>(raw.data()) + at);
  patch(sqd(), at, u32(attr & ~0x20000u));
  patch(sqd(), at + 214, u32(0));
  MsgBaseSquish b(base(), 0);
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(b.selectMsg(2));
  ASSERT_TRUE(b.readMsg(1));
  EXPECT_EQ(b.record.number, 2u);
  // Rewriting it stores the id again.
  ASSERT_TRUE(b.rewriteHeader());
  EXPECT_TRUE(consistent(base()));
  const std::string after = kvtest::readBytes(sqd());
  EXPECT_EQ(le::get32(reinterpret_cast<const std::uint8_t*>(after.data()) + at + 214), 2u);
}

TEST(SquishFactory, CreatesTheSquishKind) {
  kvtest::TempDir dir;
  MsgBaseParams p;
  p.format = baseformat::kSquish;
  p.path = dir.file("made");
  p.user = 2;
  std::unique_ptr<MsgBase> b = createMsgBase(p);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->open());
  ASSERT_TRUE(post(*b, "via factory"));
  ASSERT_TRUE(b->setLastRead(1));
  EXPECT_EQ(kvtest::readBytes(dir.file("made.sql")).size(), 12u);
}
