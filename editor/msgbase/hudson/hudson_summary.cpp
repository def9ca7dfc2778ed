// Hudson helpers that work on a base directory without opening a board:
// creating an empty base and the board summary of the area scan.
#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/fsys.h"
#include "editor/msgbase/hudson/hudson.h"

using namespace hudson;

bool createHudsonBase(const std::string& dir) {
  if (!msgfs::makeDirs(dir)) return false;
  for (const char* name : {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"}) {
    const std::string file = dir + "/" + name;
    // O_EXCL: a file another program creates at this moment is theirs.
    msgfs::Fd fd = msgfs::openFile(file, O_RDWR | O_CREAT | O_EXCL);
    if (!fd) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (std::string_view(name) == "msginfo.bbs") {
      const std::array<std::uint8_t, kInfoSize> zeros{};
      if (!msgfs::writeAt(fd.get(), 0, zeros)) return false;
    }
  }
  return true;
}

bool hudsonBoardSummary(const std::string& dir, const std::string& lastreadDir, std::uint32_t user,
                        HudsonBoardSummary& out) {
  out.total.fill(0);
  out.read.fill(0);
  squish::SqFile idx(msgfs::openFile(dir + "/msgidx.bbs", O_RDONLY).release());
  if (!idx.isOpen()) return false;
  std::array<std::uint8_t, kLastreadSize> last{};
  {
    squish::SqFile lr(msgfs::openFile((lastreadDir.empty() ? dir : lastreadDir) + "/lastread.bbs", O_RDONLY).release());
    if (lr.isOpen() && lr.readSome(std::uint64_t(user) * kLastreadSize, last) < 0) last.fill(0);
  }
  // The index is read in pieces, so a base of any size needs little memory.
  std::vector<std::uint8_t> buf(kIndexSize * 4096);
  for (std::uint64_t ofs = 0;;) {
    const std::int64_t got = idx.readSome(ofs, buf);
    if (got <= 0) break;
    const std::size_t whole = std::size_t(got) / kIndexSize * kIndexSize;
    if (whole == 0) break;
    for (std::size_t i = 0; i < whole; i += kIndexSize) {
      IndexRecord ir;
      ir.decode(std::span(buf).subspan(i, kIndexSize));
      // Records of boards outside 1-200 belong to no board we can count.
      if (ir.deleted() || !validBoard(ir.board)) continue;
      const std::size_t b = std::size_t(ir.board) - 1;
      if (out.total[b] < 0xFFFF) ++out.total[b];
      const std::uint16_t lastread = le::get16(last.data() + 2 * b);
      if (lastread >= static_cast<std::uint16_t>(ir.number) && out.read[b] < 0xFFFF) ++out.read[b];
    }
    ofs += whole;
  }
  return true;
}
