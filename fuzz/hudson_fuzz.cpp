// libFuzzer target over the files of a Hudson base.
//
// Input, first byte even: the files themselves: 16-bit lengths of
// "msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs" and
// "lastread.bbs", those files, the rest "msgtxt.bbs". First byte odd: a
// list of patches (16-bit offset, byte) applied to a sound base of a few
// messages on two boards, which reaches the deep paths quickly.
//
// Every message of both boards is read in every way and then changed
// (write, overwrite, rewrite, protect, remove), and the board summary runs;
// nothing may crash, hang or read outside a file.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/hudson/hudson.h"

namespace {

constexpr std::array<const char*, 6> kFiles = {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs",
                                               "msghdr.bbs",  "lastread.bbs", "msgtxt.bbs"};

std::string scratch() {
  static const std::string dir = [] {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/kvhufuzzXXXXXX";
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
  b.record.attr = attr::kLoc;
  b.record.controlLines.append("\x01MSGID: 1:2/3 4\n");
  for (int i = 0; i < lines; ++i) b.record.bodyLines.append("line of text " + std::to_string(i) + "\n");
}

// The files of the sound base the patch mode starts from.
const std::array<std::vector<std::uint8_t>, 6>& soundBase() {
  static const std::array<std::vector<std::uint8_t>, 6> files = [] {
    const std::string dir = scratch() + "/template";
    if (!createHudsonBase(dir)) std::abort();
    for (int board : {1, 2}) {
      MsgBaseHudson b(board, dir, "", 1);
      b.setAreaKind(board);
      if (!b.open()) std::abort();
      for (int i = 0; i < 3; ++i) {
        fillRecord(b, "sound", 3 + 30 * i);
        b.writeMsg(0);
      }
      b.selectMsg(2);
      b.removeMsg();
      b.setLastRead(1);
    }
    std::array<std::vector<std::uint8_t>, 6> out;
    for (std::size_t i = 0; i < kFiles.size(); ++i) out[i] = get(dir + "/" + kFiles[i]);
    return out;
  }();
  return files;
}

void exercise(const std::string& dir) {
  HudsonBoardSummary s;
  hudsonBoardSummary(dir, "", 1, s);
  for (int board : {1, 2}) {
    MsgBaseHudson b(board, dir, "", 1);
    b.setAreaKind(board);
    if (!b.open()) continue;
    const std::int32_t count = b.msgCount();
    for (std::int32_t pos = 1; pos <= count && pos <= 32; ++pos) {
      if (!b.selectMsg(pos)) continue;
      b.readMsg(4);
      b.readMsg(1);
      b.readMsg(2);
    }
    b.getLastRead();
    b.numberToPos(3);
    if (count > 0 && b.selectMsg(1)) {
      b.protectMsg();
      b.unprotectMsg();
      b.readMsg(10);
      b.rewriteHeader();
      fillRecord(b, "replaced", 7);
      b.writeMsg(1);
    }
    if (b.selectMsg(b.msgCount())) b.removeMsg();
    fillRecord(b, "new", 20);
    b.writeMsg(0);
    b.setLastRead(b.msgCount());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string dir = scratch() + "/case";
  ::mkdir(dir.c_str(), 0700);
  if ((data[0] & 1) == 0) {
    if (size < 11) return 0;
    std::size_t at = 11;
    for (std::size_t i = 0; i + 1 < kFiles.size(); ++i) {
      const std::size_t len = std::min<std::size_t>(le::get16(data + 1 + 2 * i), size - at);
      put(dir + "/" + kFiles[i], data + at, len);
      at += len;
    }
    put(dir + "/" + kFiles.back(), data + at, size - at);
  } else {
    const auto& t = soundBase();
    std::vector<std::uint8_t> all;
    for (const auto& f : t) all.insert(all.end(), f.begin(), f.end());
    for (std::size_t at = 1; at + 3 <= size; at += 3) all[le::get16(data + at) % all.size()] = data[at + 2];
    std::size_t ofs = 0;
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      put(dir + "/" + kFiles[i], all.data() + ofs, t[i].size());
      ofs += t[i].size();
    }
  }
  exercise(dir);
  return 0;
}
