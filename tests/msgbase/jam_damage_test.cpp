// Damaged JAM files give the specified error codes, never a crash, and the
// rest of the base keeps working.
#include <gtest/gtest.h>

#include <string>

#include "editor/msgbase/jam/jam.h"
#include "tests/msgbase/jam_support.h"

namespace {

using jamtest::get32;
using jamtest::post;
using jamtest::put32;

class JamDamage : public kvtest::TempDirTest {
 public:
  // A base of three messages, closed again.
  void SetUp() override {
    MsgBaseJam b(base(), 1);
    ASSERT_TRUE(b.open());
    for (const char* s : {"one", "two", "three"}) ASSERT_NE(post(b, s), 0u);
  }
  std::string base() const { return tmp.file("area"); }
  std::string file(const char* ext) const { return tmp.file(std::string("area.") + ext); }
  // Offset of message n's header, from the index.
  std::uint32_t headerOffset(int n) const { return get32(kvtest::readBytes(file("jdx")), (n - 1) * 8 + 4); }
  void patch(const char* ext, std::size_t at, std::uint32_t v) {
    std::string bytes = kvtest::readBytes(file(ext));
    put32(bytes, at, v);
    kvtest::writeBytes(file(ext), bytes);
  }
  // Opens, selects pos and reads with flags; returns the error code (0 ok).
  int readCode(int pos, int flags) {
    MsgBaseJam b(base(), 1);
    if (!b.open()) return 100 + b.error();
    if (!b.selectMsg(pos)) return 200 + b.error();
    return b.readMsg(flags) ? 0 : b.error();
  }
};

TEST_F(JamDamage, BaseFilesThatCannotBeOpened) {
  struct Case {
    const char* what;
    void (*damage)(JamDamage&);
    int code;
    const char* removed;  // a file that must not be created again
  };
  const Case cases[] = {
      {"bad signature", [](JamDamage& t) { t.patch("jhr", 0, 0x004D414B); }, 2, nullptr},
      {"short header file",
       [](JamDamage& t) { kvtest::writeBytes(t.file("jhr"), kvtest::readBytes(t.file("jhr")).substr(0, 1023)); },
       2, nullptr},
      {"text file missing", [](JamDamage& t) { std::remove(t.file("jdt").c_str()); }, 5, "jdt"},
      {"index missing", [](JamDamage& t) { std::remove(t.file("jdx").c_str()); }, 5, "jdx"},
      {"header file missing", [](JamDamage& t) { std::remove(t.file("jhr").c_str()); }, 5, "jhr"},
  };
  const std::string saved[] = {kvtest::readBytes(file("jhr")), kvtest::readBytes(file("jdt")),
                               kvtest::readBytes(file("jdx"))};
  for (const auto& c : cases) {
    c.damage(*this);
    MsgBaseJam b(base(), 1);
    EXPECT_FALSE(b.open()) << c.what;
    EXPECT_EQ(b.error(), c.code) << c.what;
    // No new base is made over the remains of an old one.
    if (c.removed) {
      EXPECT_FALSE(kvtest::fileExists(file(c.removed))) << c.what;
    }
    kvtest::writeBytes(file("jhr"), saved[0]);
    kvtest::writeBytes(file("jdt"), saved[1]);
    kvtest::writeBytes(file("jdx"), saved[2]);
  }
  MsgBaseJam noPath("", 1);
  EXPECT_FALSE(noPath.open());
  EXPECT_EQ(noPath.error(), 3);
  MsgBaseJam noDir(tmp.file("missing/dir/area"), 1);
  EXPECT_FALSE(noDir.open());
  EXPECT_EQ(noDir.error(), 4);
}

TEST_F(JamDamage, DamagedMessagesFailAloneWithCodeTwo) {
  struct Case {
    const char* what;
    const char* ext;
    std::size_t at;  // relative to message 2's header for "jhr", absolute otherwise
    std::uint32_t value;
    int headerCode, textCode;
  };
  const Case cases[] = {
      {"index points past the header file", "jdx", 12, 0x7FFFFFF0, 2, 2},
      {"index points at garbage", "jdx", 12, 1100, 2, 2},
      {"header signature", "jhr", 0, 0x12345678, 2, 2},
      {"subfield length past the file", "jhr", 8, 0x7FFFFFFF, 2, 2},
      {"subfield length past the last subfield", "jhr", 8, 200, 2, 2},
      {"a subfield's length past the block", "jhr", 76 + 4, 0x10000, 2, 2},
      {"text past the text file", "jhr", 64, 0x10000, 0, 2},
      {"text offset past the text file", "jhr", 60, 0xFFFFFFF0, 0, 2},
  };
  const std::string jhr = kvtest::readBytes(file("jhr")), jdx = kvtest::readBytes(file("jdx"));
  for (const auto& c : cases) {
    const std::size_t at = std::string(c.ext) == "jhr" ? headerOffset(2) + c.at : c.at;
    patch(c.ext, at, c.value);
    EXPECT_EQ(readCode(2, 1), c.headerCode) << c.what;
    EXPECT_EQ(readCode(2, 2), c.textCode) << c.what;
    EXPECT_EQ(readCode(2, 10), c.textCode) << c.what;
    EXPECT_EQ(readCode(1, 2), 0) << c.what;  // the others still read
    EXPECT_EQ(readCode(3, 2), 0) << c.what;
    kvtest::writeBytes(file("jhr"), jhr);
    kvtest::writeBytes(file("jdx"), jdx);
  }
}

TEST_F(JamDamage, IndexOddities) {
  // A trailing partial index record is no slot; a header offset of 0 (the
  // base header) reads as whatever it is without harm.
  std::string jdx = kvtest::readBytes(file("jdx"));
  kvtest::writeBytes(file("jdx"), jdx + "\x01\x02\x03");
  {
    MsgBaseJam b(base(), 1);
    ASSERT_TRUE(b.open());
    EXPECT_EQ(b.msgCount(), 3);
  }
  put32(jdx, 4, 0);
  kvtest::writeBytes(file("jdx"), jdx);
  EXPECT_NE(readCode(1, 10), -1);  // any code, no crash
  EXPECT_EQ(readCode(2, 2), 0);
}

TEST_F(JamDamage, MessageDeletedByAnotherProgramSinceOpen) {
  MsgBaseJam reader(base(), 1), other(base(), 1);
  ASSERT_TRUE(reader.open());
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(other.selectMsg(2));
  ASSERT_TRUE(other.removeMsg());
  ASSERT_TRUE(reader.selectMsg(2));
  EXPECT_FALSE(reader.readMsg(2));
  EXPECT_EQ(reader.error(), 5);
  EXPECT_FALSE(reader.removeMsg());
  EXPECT_EQ(reader.error(), 5);
  EXPECT_FALSE(reader.rewriteHeader());
  EXPECT_EQ(reader.error(), 5);
  ASSERT_TRUE(reader.selectMsg(3));
  EXPECT_TRUE(reader.readMsg(2));
}

}  // namespace
