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

#include "common/le.h"
#include "editor/msgbase/squish/squish.h"

namespace {

std::string scratch() {
  static const std::string dir = [] {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/kvsqfuzzXXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return tmpl;
  }();
  return dir;
}

void put(const std::string& path, const std::uint8_t* p, std::size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(p), std::streamsize(n));
}

std::vector<std::uint8_t> get(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void fillRecord(MsgBase& b, const char* subject, int lines) {
  b.record.clear();
  setField(b.record.from, "Fuzz");
  setField(b.record.to, "Target");
  setField(b.record.subject, subject);
  b.record.controlLines.append("\x01MSGID: 1:2/3 4\n");
  for (int i = 0; i < lines; ++i) b.record.bodyLines.append("line of text " + std::to_string(i) + "\n");
}

// The sound base the patch mode starts from: its three files.
struct Template {
  std::vector<std::uint8_t> sqd, sqi, sql;
};

const Template& soundBase() {
  static const Template t = [] {
    const std::string base = scratch() + "/template";
    MsgBaseSquish b(base, 1);
    if (!b.open()) std::abort();
    for (int i = 0; i < 4; ++i) {
      fillRecord(b, "sound", 3 + 40 * i);
      b.writeMsg(0);
    }
    b.selectMsg(2);
    b.removeMsg();
    b.setLastRead(2);
    b.close();
    return Template{get(base + ".sqd"), get(base + ".sqi"), get(base + ".sql")};
  }();
  return t;
}

void exercise(const std::string& base) {
  MsgBaseSquish b(base, 1);
  if (!b.open()) return;
  const std::int32_t count = b.msgCount();
  for (std::int32_t pos = 1; pos <= count && pos <= 32; ++pos) {
    if (!b.selectMsg(pos)) continue;
    b.readMsg(4);
    b.readMsg(1);
    b.readMsg(2);
    b.readRaw(0);
    b.releaseMsg();
  }
  b.getLastRead();
  b.numberToPos(3);
  if (count > 0 && b.selectMsg(1)) {
    b.protectMsg();
    b.unprotectMsg();
    b.readMsg(10);
    fillRecord(b, "replaced", 7);
    b.writeMsg(1);
  }
  if (b.selectMsg(b.msgCount())) b.removeMsg();
  fillRecord(b, "new", 50);
  b.writeMsg(0);
  b.setLastRead(b.msgCount());
  b.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string base = scratch() + "/case";
  if ((data[0] & 1) == 0) {
    if (size < 5) return 0;
    std::size_t sqiLen = le::get16(data + 1), sqlLen = le::get16(data + 3);
    std::size_t at = 5;
    sqiLen = std::min(sqiLen, size - at);
    put(base + ".sqi", data + at, sqiLen);
    at += sqiLen;
    sqlLen = std::min(sqlLen, size - at);
    put(base + ".sql", data + at, sqlLen);
    at += sqlLen;
    put(base + ".sqd", data + at, size - at);
  } else {
    Template t = soundBase();
    std::vector<std::uint8_t> all = t.sqd;
    all.insert(all.end(), t.sqi.begin(), t.sqi.end());
    all.insert(all.end(), t.sql.begin(), t.sql.end());
    std::size_t at = 1;
    for (; at + 3 <= size; at += 3) all[le::get16(data + at) % all.size()] = data[at + 2];
    std::size_t sqdLen = t.sqd.size();
    if (at < size && (data[at] & 1)) sqdLen = data[at] * sqdLen / 256;
    put(base + ".sqd", all.data(), sqdLen);
    put(base + ".sqi", all.data() + t.sqd.size(), t.sqi.size());
    put(base + ".sql", all.data() + t.sqd.size() + t.sqi.size(), t.sql.size());
  }
  exercise(base);
  return 0;
}
