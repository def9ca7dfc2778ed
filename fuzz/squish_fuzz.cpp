// libFuzzer target over the three files of a Squish base.
//
// Input, first byte even: the three files themselves: a 16-bit length of
// ".sqi", a 16-bit length of ".sql", those two files, the rest ".sqd".
// First byte odd: a list of patches (16-bit offset, byte) applied to a sound
// base of a few messages, which reaches the deep paths quickly; a final odd
// byte count also cuts ".sqd" short.
//
// Every message is read in every way and then changed (write, replace,
// remove, protect); nothing may crash, hang or read outside a file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "editor/msgbase/squish/squish.h"

namespace {

// The sound base the patch mode starts from: its three files.
struct Template {
  std::vector<std::uint8_t> sqd, sqi, sql;
};

const Template& soundBase() {
  static const Template t = [] {
    const std::string base = fuzz::scratchDir("kvsqfuzz") + "/template";
    MsgBaseSquish b(base, 1);
    if (!b.open()) std::abort();
    for (int i = 0; i < 4; ++i) {
      fuzz::fillRecord(b, "sound", 3 + 40 * i);
      b.writeMsg(0);
    }
    b.selectMsg(2);
    b.removeMsg();
    b.setLastRead(2);
    b.close();
    return Template{fuzz::readFile(base + ".sqd"), fuzz::readFile(base + ".sqi"), fuzz::readFile(base + ".sql")};
  }();
  return t;
}

void exercise(const std::string& base) {
  MsgBaseSquish b(base, 1);
  if (!b.open()) return;
  fuzz::exerciseBase(b, 50);
  b.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string base = fuzz::scratchDir("kvsqfuzz") + "/case";
  if ((data[0] & 1) == 0) {
    if (size < 5) return 0;
    std::size_t sqiLen = le::get16(data + 1), sqlLen = le::get16(data + 3);
    std::size_t at = 5;
    sqiLen = std::min(sqiLen, size - at);
    fuzz::writeFile(base + ".sqi", data + at, sqiLen);
    at += sqiLen;
    sqlLen = std::min(sqlLen, size - at);
    fuzz::writeFile(base + ".sql", data + at, sqlLen);
    at += sqlLen;
    fuzz::writeFile(base + ".sqd", data + at, size - at);
  } else {
    Template t = soundBase();
    std::vector<std::uint8_t> all = t.sqd;
    all.insert(all.end(), t.sqi.begin(), t.sqi.end());
    all.insert(all.end(), t.sql.begin(), t.sql.end());
    const std::size_t at = fuzz::applyPatches(all, data, size, 1);
    std::size_t sqdLen = t.sqd.size();
    if (at < size && (data[at] & 1)) sqdLen = data[at] * sqdLen / 256;
    fuzz::writeFile(base + ".sqd", all.data(), sqdLen);
    fuzz::writeFile(base + ".sqi", all.data() + t.sqd.size(), t.sqi.size());
    fuzz::writeFile(base + ".sql", all.data() + t.sqd.size() + t.sqi.size(), t.sql.size());
  }
  exercise(base);
  return 0;
}
