// Helpers of the Hudson base tests: a scratch base directory, the records
// of its files on disk, and opening a board.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/le.h"
#include "editor/msgbase/hudson/hudson.h"
#include "tests/msgbase/squish_util.h"

namespace hutest {

using sqtest::fill;
using sqtest::patch;
using sqtest::post;
using sqtest::readLines;
using sqtest::u16;

// Views the bytes of a string read from disk as unsigned bytes, for the std::span arguments of the
// record decoders.
inline const std::uint8_t* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

class HudsonTest : public kvtest::TempDirTest {
 protected:
  // Each test starts from a newly created base in its own temporary directory. The ASSERT stops
  // the test if creation fails.
  void SetUp() override { ASSERT_TRUE(createHudsonBase(dir())); }
  std::string dir() const { return tmp.path(); }
  std::string file(const char* name) const { return tmp.file(name); }
  // A closed object for a board of the scratch base.
  std::unique_ptr<MsgBaseHudson> board(int b, int kind = areakind::kLocal, std::uint32_t user = 0,
                                       const std::string& sysDir = "") {
    // The board is built with its number, the base directory, sysDir and user, but is not opened.
    auto p = std::make_unique<MsgBaseHudson>(b, dir(), sysDir, user);
    p->setAreaKind(kind);
    return p;
  }
  // The same board, opened.
  std::unique_ptr<MsgBaseHudson> opened(int b, int kind = areakind::kLocal) {
    auto p = board(b, kind);
    // Uses EXPECT rather than ASSERT so the object is returned even when open fails, and the
    // failure reports lastError.
    EXPECT_TRUE(p->open()) << "code " << p->lastError;
    return p;
  }
  hudson::InfoRecord info() const {
    hudson::InfoRecord i;
    const std::string raw = kvtest::readBytes(file("msginfo.bbs"));
    EXPECT_TRUE(i.decode(std::span(bytes(raw), raw.size())));
    return i;
  }
  hudson::IndexRecord index(std::uint32_t rec) const {
    const std::string raw = kvtest::readBytes(file("msgidx.bbs"));
    hudson::IndexRecord r;
    // Index records are 3 bytes each, so record 2 needs at least 9 bytes and is decoded from
    // offset 6. A record past the end of the file comes back default-constructed.
    if (raw.size() >= (rec + 1) * 3) r.decode(std::span(bytes(raw) + rec * 3, 3));
    return r;
  }
  hudson::HeaderRecord header(std::uint32_t rec) const {
    const std::string raw = kvtest::readBytes(file("msghdr.bbs"));
    hudson::HeaderRecord h;
    // Header records are 187 bytes each, with the same out-of-range rule as index().
    if (raw.size() >= (rec + 1) * 187) h.decode(std::span(bytes(raw) + rec * 187, 187));
    return h;
  }
  std::string toName(std::uint32_t rec) const {
    const std::string raw = kvtest::readBytes(file("msgtoidx.bbs"));
    // "<missing>" marks a record past the end of msgtoidx.bbs, so it differs from an empty name.
    // Records are 36 bytes each.
    if (raw.size() < (rec + 1) * 36) return "<missing>";
    return hudson::getPString(std::span(bytes(raw) + rec * 36, 36));
  }
};

}  // namespace hutest
