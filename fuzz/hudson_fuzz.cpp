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

#include "fuzz/fuzz_support.h"
#include "editor/msgbase/hudson/hudson.h"

namespace {

constexpr std::array<const char*, 6> kFiles = {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs",
                                               "msghdr.bbs",  "lastread.bbs", "msgtxt.bbs"};

// The files of the sound base the patch mode starts from.
const std::array<std::vector<std::uint8_t>, 6>& soundBase() {
  static const std::array<std::vector<std::uint8_t>, 6> files = [] {
    const std::string dir = fuzz::scratchDir("kvhufuzz") + "/template";
    if (!createHudsonBase(dir)) std::abort();
    for (int board : {1, 2}) {
      MsgBaseHudson b(board, dir, "", 1);
      b.setAreaKind(board);
      if (!b.open()) std::abort();
      for (int i = 0; i < 3; ++i) {
        fuzz::fillRecord(b, "sound", 3 + 30 * i);
        b.writeMsg(0);
      }
      b.selectMsg(2);
      b.removeMsg();
      b.setLastRead(1);
    }
    std::array<std::vector<std::uint8_t>, 6> out;
    for (std::size_t i = 0; i < kFiles.size(); ++i) out[i] = fuzz::readFile(dir + "/" + kFiles[i]);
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
    if (b.open()) fuzz::exerciseBase(b, 20);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string dir = fuzz::scratchDir("kvhufuzz") + "/case";
  ::mkdir(dir.c_str(), 0700);
  if ((data[0] & 1) == 0) {
    if (size < 11) return 0;
    std::size_t at = 11;
    for (std::size_t i = 0; i + 1 < kFiles.size(); ++i) {
      const std::size_t len = std::min<std::size_t>(le::get16(data + 1 + 2 * i), size - at);
      fuzz::writeFile(dir + "/" + kFiles[i], data + at, len);
      at += len;
    }
    fuzz::writeFile(dir + "/" + kFiles.back(), data + at, size - at);
  } else {
    const auto& t = soundBase();
    std::vector<std::uint8_t> all;
    for (const auto& f : t) all.insert(all.end(), f.begin(), f.end());
    fuzz::applyPatches(all, data, size, 1);
    std::size_t ofs = 0;
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      fuzz::writeFile(dir + "/" + kFiles[i], all.data() + ofs, t[i].size());
      ofs += t[i].size();
    }
  }
  exercise(dir);
  return 0;
}
