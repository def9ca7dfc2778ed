// MsgBaseSquish: opening and creating a base, the header hold, the index,
// positions, selection and lastread.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "common/clock.h"
#include "common/le.h"
#include "editor/msgbase/fsys.h"
#include "editor/msgbase/squish/squish.h"

using namespace squish;

MsgBaseSquish::MsgBaseSquish(std::string baseName, std::uint32_t user) {
  path = std::move(baseName);
  lastreadKey = user;
}

MsgBaseSquish::~MsgBaseSquish() { close(); }

namespace {

// The last component of a path, for the base-name field of a new base.
std::string lastComponent(const std::string& p) {
  const std::size_t i = p.find_last_of("/\\");
  return i == std::string::npos ? p : p.substr(i + 1);
}

}  // namespace

// A new, empty base. The index and lastread files come first (never
// truncated: those of another creator are just as empty); the data file,
// whose header makes the base, is written whole and linked in last without
// replacing. When another program made the data file first, its base is
// used. On failure the files made here are removed again.
bool MsgBaseSquish::createBase(const std::string& sqd, const std::string& sqi, const std::string& sql) {
  std::vector<std::string> made;
  auto create = [&](const std::string& name) {
    if (msgfs::openFile(name, O_RDWR | O_CREAT | O_EXCL)) {
      made.push_back(name);
      return true;
    }
    return errno == EEXIST;
  };
  if (create(sqi) && create(sql)) {
    BaseHeader fresh;
    fresh.setName(lastComponent(base_));
    std::array<std::uint8_t, BaseHeader::kSize> buf{};
    fresh.encode(buf);
    if (msgfs::createWhole(sqd, buf) || errno == EEXIST) return true;
  }
  for (const std::string& name : made) msgfs::removeFile(name);
  return false;
}

namespace {

// The size of a file (any case); -1 when there is none.
std::int64_t sizeOf(const std::string& path) {
  struct stat st;
  if (::stat(msgfs::resolve(path).c_str(), &st) != 0) return -1;
  return st.st_size;
}

}  // namespace

bool MsgBaseSquish::open() {
  close();
  lastError = msgerr::kNone;
  if (path.empty()) return fail(msgerr::kMemory);
  base_ = path;
  const std::string sqd = base_ + ".sqd", sqi = base_ + ".sqi", sql = base_ + ".sql";
  // Another program may be creating the base at this very moment: an index
  // without entries and no data file yet is completed here; a data file
  // whose header is still being written is waited for. Only files that hold
  // something make a damaged base.
  const std::uint64_t deadline = monoMillis() + msgfs::kCreatingWaitMs;
  int creations = 0;
  // A base is only taken as damaged when a second look, started after the
  // first, finds it so too: files may have been made between our looks.
  bool lookedTwice = false;
  auto damaged = [&] {
    if (lookedTwice) return true;
    lookedTwice = true;
    return false;
  };
  for (;;) {
    // The index first: every creator has made the data file before any
    // entry is written, so entries seen here without a data file seen after
    // them really are a damaged base.
    const std::int64_t index = sizeOf(sqi);
    const std::int64_t data = sizeOf(sqd);
    const bool mayWait = monoMillis() < deadline;
    if (data < 0) {
      if (index > 0) {
        if (damaged()) return fail(msgerr::kBase);
        continue;
      }
      if (!createBase(sqd, sqi, sql)) return fail(msgerr::kWrite);
      if (++creations > 3) return fail(msgerr::kBase);  // made and gone again
      continue;
    }
    // Other programs make the data file first and write its header last:
    // until then the data file is shorter than a header.
    const bool creating = index <= 0 && data < std::int64_t(BaseHeader::kSize);
    if (creating && mayWait) {
      tdelay(msgfs::kCreatingPauseMs);
      continue;
    }
    if (index >= 0) break;
    if (damaged()) return fail(msgerr::kBase);
  }

  sqd_ = SqFile(msgfs::openFile(sqd, O_RDWR).release());
  sqi_ = SqFile(msgfs::openFile(sqi, O_RDWR).release());
  if (!sqd_.isOpen() || !sqi_.isOpen()) {
    close();
    return fail(msgerr::kRead);
  }
  // Without a lastread file the base still reads; lastread calls then fail.
  sql_ = SqFile(msgfs::openFile(sql, O_RDWR | O_CREAT).release());

  std::array<std::uint8_t, BaseHeader::kSize> buf{};
  if (!sqd_.readAt(0, buf) || !bh_.decode(buf) || !bh_.valid()) {
    close();
    return fail(msgerr::kRead);
  }
  if (int rc = loadIndex()) {
    close();
    return fail(rc);
  }
  sqdSize_ = std::uint64_t(std::max<std::int64_t>(sqd_.size(), 0));
  current = 0;
  return true;
}

void MsgBaseSquish::close() {
  if (held_) endHold();
  msg_.reset();
  sqd_.close();
  sqi_.close();
  sql_.close();
  index_.clear();
  dirtyLo_ = SIZE_MAX;
  dirtyHi_ = 0;
}

int MsgBaseSquish::loadIndex() {
  // Entries past the message count are stale leftovers of other writers.
  // A count the index file cannot hold fails before anything is allocated.
  const std::int64_t have = sqi_.size();
  if (have < 0 || std::uint64_t(have) < std::uint64_t(bh_.numMsg) * IndexEntry::kSize) return msgerr::kRead;
  std::vector<std::uint8_t> raw(std::size_t(bh_.numMsg) * IndexEntry::kSize);
  if (!sqi_.readAt(0, raw)) return msgerr::kRead;
  index_.resize(bh_.numMsg);
  for (std::size_t n = 0; n < index_.size(); ++n) index_[n].decode(std::span(raw).subspan(n * IndexEntry::kSize));
  dirtyLo_ = SIZE_MAX;
  dirtyHi_ = 0;
  return 0;
}

int MsgBaseSquish::refreshIndexFrom(std::size_t from) {
  // Entries changed in this hold are newer than the file: only the others
  // are taken from disk.
  std::size_t to = index_.size();
  if (dirtyLo_ < to) to = std::max(from, dirtyLo_);
  if (from >= to) return 0;
  std::vector<std::uint8_t> raw((to - from) * IndexEntry::kSize);
  if (!sqi_.readAt(std::uint64_t(from) * IndexEntry::kSize, raw)) return msgerr::kRead;
  for (std::size_t n = from; n < to; ++n) index_[n].decode(std::span(raw).subspan((n - from) * IndexEntry::kSize));
  return 0;
}

int MsgBaseSquish::beginHold() {
  if (held_) return msgerr::kBusy;
  if (!sqd_.isOpen()) return msgerr::kRead;
  if (!sqd_.lockRegion(0, 1)) return msgerr::kBusy;
  std::array<std::uint8_t, BaseHeader::kSize> buf{};
  BaseHeader fresh;
  if (!sqd_.readAt(0, buf) || !fresh.decode(buf) || !fresh.valid()) {
    sqd_.unlockRegion(0, 1);
    return msgerr::kRead;
  }
  // An unchanged header means no other writer added, removed or moved a
  // message since our last look, so our copy of the index still holds.
  const bool changed = !(fresh == bh_) || reloadIndex_;
  bh_ = fresh;
  if (changed) {
    if (int rc = loadIndex()) {
      sqd_.unlockRegion(0, 1);
      return rc;
    }
    reloadIndex_ = false;
  }
  dirtyLo_ = SIZE_MAX;
  dirtyHi_ = 0;
  held_ = true;
  return 0;
}

void MsgBaseSquish::markIndex(std::size_t lo, std::size_t hi) {
  dirtyLo_ = std::min(dirtyLo_, lo);
  dirtyHi_ = std::max(dirtyHi_, hi);
}

int MsgBaseSquish::endHold() {
  if (!held_) return msgerr::kLock;
  int rc = 0;
  // The index first: entries past the count are ignored by every reader, so
  // until the header is written the old count still describes a sound base.
  if (dirtyLo_ < index_.size()) {
    const std::size_t hi = std::min(dirtyHi_, index_.size());
    std::vector<std::uint8_t> raw((hi - dirtyLo_) * IndexEntry::kSize);
    for (std::size_t n = dirtyLo_; n < hi; ++n)
      index_[n].encode(std::span(raw).subspan((n - dirtyLo_) * IndexEntry::kSize));
    if (!sqi_.writeAt(std::uint64_t(dirtyLo_) * IndexEntry::kSize, raw)) rc = msgerr::kWrite;
  }
  if (rc == 0) {
    const std::int64_t want = std::int64_t(index_.size()) * IndexEntry::kSize;
    if (sqi_.size() != want && !sqi_.truncate(std::uint64_t(want))) rc = msgerr::kWrite;
  }
  std::array<std::uint8_t, BaseHeader::kSize> buf{};
  bh_.encode(buf);
  if (!sqd_.writeAt(0, buf) && rc == 0) rc = msgerr::kWrite;
  sqd_.unlockRegion(0, 1);
  if (rc != 0) reloadIndex_ = true;
  held_ = false;
  dirtyLo_ = SIZE_MAX;
  dirtyHi_ = 0;
  return rc;
}

bool MsgBaseSquish::failHeld(int code) {
  if (held_) endHold();
  return fail(code);
}

std::int32_t MsgBaseSquish::findUid(std::uint32_t uid) const {
  auto it = std::lower_bound(index_.begin(), index_.end(), uid,
                             [](const IndexEntry& e, std::uint32_t v) { return e.uid < v; });
  if (uid == 0 || it == index_.end() || it->uid != uid) return 0;
  return std::int32_t(it - index_.begin()) + 1;
}

std::int32_t MsgBaseSquish::msgCount() { return std::int32_t(index_.size()); }

std::int32_t MsgBaseSquish::numberToPos(std::uint32_t number) {
  const std::int32_t pos = findUid(number);
  if (pos == 0) lastError = msgerr::kBase;
  return pos;
}

std::uint32_t MsgBaseSquish::posToNumber(std::int32_t pos) {
  if (pos < 1 || std::size_t(pos) > index_.size()) {
    lastError = msgerr::kBase;
    return 0;
  }
  return index_[std::size_t(pos) - 1].uid;
}

bool MsgBaseSquish::selectMsg(std::int32_t pos) {
  if (pos < 1 || pos > msgCount()) return fail(msgerr::kRange);
  if (protectedIndex >= 0 && protectedIndex == pos - 1) unprotectMsg();
  current = pos;
  return true;
}

bool MsgBaseSquish::releaseMsg() {
  const bool wasOpen = msg_.has_value();
  msg_.reset();
  return wasOpen;
}

std::int32_t MsgBaseSquish::getLastRead() {
  std::array<std::uint8_t, LastreadEntry::kSize> buf{};
  if (!sql_.isOpen() || !sql_.readAt(LastreadEntry::offsetOf(lastreadKey), buf)) {
    lastError = msgerr::kRead;
    return 0;
  }
  const std::uint32_t uid = le::get32(buf.data());
  if (uid == 0) return 0;
  // The message read last may be gone: take the nearest lower id.
  auto it = std::upper_bound(index_.begin(), index_.end(), uid,
                             [](std::uint32_t v, const IndexEntry& e) { return v < e.uid; });
  return std::int32_t(it - index_.begin());
}

bool MsgBaseSquish::setLastRead(std::int32_t pos) {
  const std::uint32_t uid = posToNumber(pos);
  const std::uint64_t at = LastreadEntry::offsetOf(lastreadKey);
  std::array<std::uint8_t, LastreadEntry::kSize> buf{};
  le::put32(buf.data(), uid);
  if (!sql_.isOpen()) return fail(msgerr::kWrite);
  const std::int64_t size = sql_.size();
  if (size < 0) return fail(msgerr::kWrite);
  if (std::uint64_t(size) < at + LastreadEntry::kSize && !sql_.truncate(at + LastreadEntry::kSize))
    return fail(msgerr::kWrite);
  if (!sql_.writeAt(at, buf)) return fail(msgerr::kWrite);
  return true;
}
