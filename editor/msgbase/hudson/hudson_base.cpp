// MsgBaseHudson: opening, the board table, the lock, positions and lastread.
#include <fcntl.h>

#include <algorithm>
#include <array>

#include "common/le.h"
#include "editor/msgbase/fsys.h"
#include "editor/msgbase/hudson/hudson.h"

using namespace hudson;

// The constructor only stores its arguments and checks nothing; a board outside 1-200 or an empty
// directory is reported later, by open().
MsgBaseHudson::MsgBaseHudson(int board, std::string dir, std::string lastreadDir, std::uint32_t user)
    : board_(board), lastreadDir_(std::move(lastreadDir)) {
  path = std::move(dir);
  // The user number picks the 400-byte record of lastread.bbs, so user 3 starts at byte 1200.
  lastreadKey = user;
}

// close() releases a held lock before it closes the files, so a base destroyed in the middle of a
// change does not keep the information record locked.
MsgBaseHudson::~MsgBaseHudson() { close(); }

namespace {

// Every base file is opened read-write. The caller decides whether a file that failed to open
// matters by testing isOpen() on the result.
squish::SqFile openShared(const std::string& dir, const char* name) {
  return squish::SqFile(msgfs::openFile(dir + "/" + name, O_RDWR).release());
}

}  // namespace

// open() closes first, so calling it again reads everything anew. Every failure path calls close()
// again, so no partly opened set of files is left behind.
bool MsgBaseHudson::open() {
  close();
  lastError = msgerr::kNone;
  if (path.empty()) return fail(msgerr::kMemory);
  // A board outside 1-200 would index past the information and lastread
  // records; such an area is refused outright.
  if (!validBoard(board_)) return fail(msgerr::kBase);
  infoFile_ = openShared(path, "msginfo.bbs");
  idxFile_ = openShared(path, "msgidx.bbs");
  toFile_ = openShared(path, "msgtoidx.bbs");  // may be missing
  hdrFile_ = openShared(path, "msghdr.bbs");
  txtFile_ = openShared(path, "msgtxt.bbs");
  // The to-index is not part of this test, because readMsg and writeIndexes check toFile_
  // themselves before they use it.
  if (!infoFile_.isOpen() || !idxFile_.isOpen() || !hdrFile_.isOpen() || !txtFile_.isOpen()) {
    close();
    return fail(msgerr::kBase);
  }
  // This fails on an information file shorter than 406 bytes, because decode refuses a short
  // buffer.
  if (int rc = readInfo(info_)) {
    close();
    return fail(rc);
  }
  std::uint32_t count = 0;
  // table_ receives one pair of number and index record for each live message of this board, in
  // index order. records_ becomes the count of whole index records, which is where a new message
  // goes.
  if (int rc = scanIndex(&table_, count, records_)) {
    close();
    return fail(rc);
  }
  // The count on disk may be stale; it is corrected with the next change.
  info_.active[std::size_t(board_ - 1)] = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
  // Position 0 means that no message is selected; real positions run from 1 to msgCount().
  current = 0;
  return true;
}

// The unlock must come before infoFile_ closes, because the lock is a region of that file.
void MsgBaseHudson::close() {
  if (baseLocked) lockBase(false);
  infoFile_.close();
  idxFile_.close();
  toFile_.close();
  hdrFile_.close();
  txtFile_.close();
  table_.clear();
  haveProtected_ = false;
  protectedIndex = -1;
}

// The whole 406-byte record at offset 0 is read; the result is 0 or kRead.
int MsgBaseHudson::readInfo(InfoRecord& out) {
  std::array<std::uint8_t, kInfoSize> buf{};
  if (!infoFile_.readAt(0, buf) || !out.decode(buf)) return msgerr::kRead;
  return 0;
}

int MsgBaseHudson::writeInfo() {
  std::array<std::uint8_t, kInfoSize> buf{};
  info_.encode(buf);
  return infoFile_.writeAt(0, buf) ? 0 : msgerr::kWrite;
}

// When board is null, only the counts are gathered, which is all beginChange needs. records counts
// every whole record, including deleted ones and those of other boards, so it equals the number of
// the record after the last.
int MsgBaseHudson::scanIndex(std::vector<Pair>* board, std::uint32_t& boardCount, std::uint32_t& records) {
  boardCount = 0;
  records = 0;
  if (board) {
    board->clear();
    board->reserve(256);
  }
  // Read in pieces: a damaged index of any size costs no more memory.
  std::vector<std::uint8_t> buf(kIndexSize * 4096);
  for (std::uint64_t ofs = 0;;) {
    const std::int64_t got = idxFile_.readSome(ofs, buf);
    if (got < 0) return msgerr::kRead;
    // A trailing partial record is dropped: a read of 10 bytes keeps 9, which is 3 records.
    const std::size_t whole = std::size_t(got) / kIndexSize * kIndexSize;
    for (std::size_t i = 0; i < whole; i += kIndexSize, ++records) {
      IndexRecord ir;
      ir.decode(std::span(buf).subspan(i, kIndexSize));
      if (ir.board != board_ || ir.deleted()) continue;
      ++boardCount;
      if (board) board->push_back({static_cast<std::uint16_t>(ir.number), records});
    }
    // A short read means the end of the file; a full buffer may have more behind it. A read of 0
    // bytes also stops here.
    if (whole < buf.size()) break;
    ofs += whole;
  }
  return 0;
}

// This returns false both when the lock already has the requested state and when locking fails. A
// caller that asks for the lock while holding it therefore gets false.
bool MsgBaseHudson::lockBase(bool on) {
  if (on == baseLocked || !infoFile_.isOpen()) return false;
  if (on) {
    if (!infoFile_.lockRegion(0, kInfoSize)) return false;
  } else {
    infoFile_.unlockRegion(0, kInfoSize);
  }
  baseLocked = on;
  return true;
}

// On success the lock is held, and the caller must finish with lockBase(false) or failChange. On
// failure the lock has already been released.
int MsgBaseHudson::beginChange() {
  if (!infoFile_.isOpen()) return msgerr::kRead;
  if (!lockBase(true)) return msgerr::kLock;
  // Another program may have written since we read the information record:
  // take its counters, and count our board again from the index.
  std::uint32_t count = 0;
  int rc = readInfo(info_);
  // records_ is refreshed as well, so a new message goes after any records that another program
  // appended.
  if (rc == 0) rc = scanIndex(nullptr, count, records_);
  if (rc) {
    lockBase(false);
    return rc;
  }
  info_.active[std::size_t(board_ - 1)] = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
  return 0;
}

bool MsgBaseHudson::failChange(int code) {
  if (baseLocked) lockBase(false);
  return fail(code);
}

// The index record on disk is read again. The result is kBase if that record is now deleted,
// belongs to another board, or carries another number, so writers refuse a record that has changed
// under the table.
int MsgBaseHudson::checkPair(const Pair& p) {
  std::array<std::uint8_t, kIndexSize> buf{};
  if (!idxFile_.readAt(std::uint64_t(p.record) * kIndexSize, buf)) return msgerr::kRead;
  IndexRecord ir;
  ir.decode(buf);
  if (ir.deleted() || ir.board != board_ || static_cast<std::uint16_t>(ir.number) != p.number) return msgerr::kBase;
  return 0;
}

// This is a linear search over table_. It returns a 1-based position, or 0 for number 0 or a
// number that is absent.
std::int32_t MsgBaseHudson::numberToPos(std::uint32_t number) {
  if (number == 0) return 0;
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].number == number) return std::int32_t(i) + 1;
  return 0;
}

std::uint32_t MsgBaseHudson::posToNumber(std::int32_t pos) {
  if (pos < 1 || pos > msgCount()) return 0;
  return table_[std::size_t(pos) - 1].number;
}

// Selecting the position of the protected message hands its protection back first.
bool MsgBaseHudson::selectMsg(std::int32_t pos) {
  if (pos < 1 || pos > msgCount()) return fail(msgerr::kRange);
  if (protectedIndex >= 0 && protectedIndex == pos - 1) unprotectMsg();
  current = pos;
  return true;
}

// An empty lastread directory falls back to the base directory.
std::string MsgBaseHudson::lastreadPath() const {
  return (lastreadDir_.empty() ? path : lastreadDir_) + "/lastread.bbs";
}

// The stored number becomes the position of the first message whose number is not below it. With
// numbers 5, 8, 12, a stored 9 gives position 3, and a stored 20 gives 4, one past the last
// message.
std::int32_t MsgBaseHudson::getLastRead() {
  if (!validBoard(board_)) return 0;
  squish::SqFile f(msgfs::openFile(lastreadPath(), O_RDONLY).release());
  if (!f.isOpen()) {
    lastError = msgerr::kRead;
    return 0;
  }
  std::array<std::uint8_t, kLastreadSize> rec{};
  if (!f.readAt(std::uint64_t(lastreadKey) * kLastreadSize, rec)) return 0;  // no record yet
  const std::uint16_t value = le::get16(rec.data() + 2 * (board_ - 1));
  // A stored 0 means the user has read nothing on this board.
  if (value == 0) return 0;
  std::int32_t n = 0;
  while (std::size_t(n) < table_.size() && table_[std::size_t(n)].number < value) ++n;
  return n + 1;
}

bool MsgBaseHudson::setLastRead(std::int32_t pos) {
  if (!validBoard(board_)) return fail(msgerr::kBase);
  // Without the index a position has no number: storing one would reset
  // the user's lastread to 0.
  if (!idxFile_.isOpen()) return fail(msgerr::kRead);
  squish::SqFile f(msgfs::openFile(lastreadPath(), O_RDWR | O_CREAT).release());
  if (!f.isOpen()) return fail(msgerr::kRead);
  const std::uint64_t at = std::uint64_t(lastreadKey) * kLastreadSize;
  std::array<std::uint8_t, kLastreadSize> rec{};
  const std::int64_t size = f.size();
  if (size < 0) return fail(msgerr::kRead);
  if (f.readSome(at, rec) < 0) return fail(msgerr::kRead);  // a short record reads as zeros past its end
  // A position outside 1..msgCount() stores number 1. Position 2 in the table 5, 8, 12 stores 8.
  const std::uint32_t number = (pos >= 1 && pos <= msgCount()) ? posToNumber(pos) : 1;
  // Only this board's word is changed; the words of the other 199 boards keep the values just
  // read.
  le::put16(rec.data() + 2 * (board_ - 1), static_cast<std::uint16_t>(number));
  // Writing the whole record extends the file with zeros up to its end.
  if (!f.writeAt(at, rec)) return fail(msgerr::kWrite);
  return true;
}
