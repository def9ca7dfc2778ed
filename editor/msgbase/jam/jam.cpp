// MsgBaseJam: files, the position table, selection, locking and lastread.
#include "editor/msgbase/jam/jam.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "common/clock.h"
#include "editor/msgbase/jam/jam_date.h"
#include "editor/msgbase/jam/jam_lastread.h"

namespace {

// Opens one base file for reading and writing, or for reading alone when
// the file (or its file system) is read-only; `missing` tells whether it
// does not exist at all.
JamFile openShared(const std::string& name, bool& missing) {
  JamFile f = JamFile::open(name, O_RDWR);
  if (!f && (errno == EACCES || errno == EROFS || errno == EPERM)) f = JamFile::open(name, O_RDONLY);
  missing = !f && errno == ENOENT;
  return f;
}

}  // namespace

MsgBaseJam::MsgBaseJam(std::string basePath, std::uint32_t userKey) {
  path = std::move(basePath);
  lastreadKey = userKey;
}

MsgBaseJam::~MsgBaseJam() { close(); }

bool MsgBaseJam::lockBase(bool on) {
  if (on) {
    if (baseLocked || !jhr_ || !jhr_.lockRegion(0, 1, true)) return false;
    baseLocked = true;
    return true;
  }
  if (!baseLocked) return false;
  baseLocked = false;
  return jhr_.lockRegion(0, 1, false);
}

bool MsgBaseJam::open() {
  close();
  if (path.empty()) return fail(msgerr::kMemory);
  if (!openFiles()) return false;
  if (!loadBaseHeader() || !scanIndex()) {
    close();
    return false;
  }
  isOpen_ = true;
  return true;
}

// Another program may be creating the base at this very moment: it has made
// some of the files, all still empty, and has not yet written the header.
// Such a base is completed (when the header file is missing, whose making
// ends a creation) or waited for (when the header is being written), never
// failed; only files that hold something make a damaged base.
bool MsgBaseJam::openFiles() {
  const std::uint64_t deadline = monoMillis() + msgfs::kCreatingWaitMs;
  int creations = 0;
  bool lookedTwice = false;
  for (;;) {
    // The text and index files are looked at before the header file: every
    // creator has made the header file before any message is written, so
    // data seen here without a header seen after it is really a base
    // without its header.
    bool missingTxt = false, missingIdx = false, missingHdr = false;
    jdt_ = openShared(path + ".jdt", missingTxt);
    const std::int64_t txtSize = jdt_ ? jdt_.size() : 0;
    jdx_ = openShared(path + ".jdx", missingIdx);
    const std::int64_t idxSize = jdx_ ? jdx_.size() : 0;
    jhr_ = openShared(path + ".jhr", missingHdr);
    const bool mayWait = monoMillis() < deadline;
    const bool dataEmpty = txtSize == 0 && idxSize == 0;
    const bool headerShort = jhr_ && jhr_.size() < static_cast<std::int64_t>(JamBaseHeader::kSize);
    if ((!jhr_ && !missingHdr) || (!jdt_ && !missingTxt) || (!jdx_ && !missingIdx)) {
      close();
      return fail(msgerr::kBase);  // there, but cannot be opened
    }
    if (missingHdr && dataEmpty) {
      close();
      if (!createBase()) return fail(msgerr::kWrite);
      if (++creations > 3) return fail(msgerr::kBase);  // made and gone again
      continue;
    }
    const bool whole = jhr_ && jdt_ && jdx_;
    if (!(headerShort && dataEmpty && mayWait)) {
      if (whole) break;  // reading the header decides
      close();
      // A file missing here may have been made, with the rest, between our
      // looks; only a second look that starts after this one can tell.
      if (lookedTwice) return fail(msgerr::kBase);
      lookedTwice = true;
      continue;
    }
    close();
    tdelay(msgfs::kCreatingPauseMs);
  }
  bool missingLr = false;
  jlr_ = openShared(path + ".jlr", missingLr);
  if (!jlr_ && missingLr) jlr_ = JamFile::open(path + ".jlr", O_RDWR | O_CREAT);
  if (!jlr_) {
    close();
    return fail(missingLr ? msgerr::kWrite : msgerr::kBase);
  }
  return true;
}

// A new, empty base. The empty files come first (never truncated: those of
// another creator are just as empty); the header file, written whole and
// linked in without replacing, comes last, so a base with a header is a
// whole base. When another program made the header first, its base is used.
bool MsgBaseJam::createBase() {
  for (const char* ext : {".jdt", ".jdx", ".jlr"})
    if (!JamFile::open(path + ext, O_RDWR | O_CREAT)) return false;
  JamBaseHeader h;
  h.dateCreated = jam::now();
  std::array<std::uint8_t, JamBaseHeader::kSize> raw{};
  h.encode(raw);
  return msgfs::createWhole(path + ".jhr", raw) || errno == EEXIST;
}

void MsgBaseJam::close() {
  if (baseLocked) lockBase(false);
  jhr_ = JamFile();
  jdt_ = JamFile();
  jdx_ = JamFile();
  jlr_ = JamFile();
  holes_.clear();
  holes_.shrink_to_fit();
  slots_ = 0;
  highest_ = 0;
  active_ = 0;
  currentNumber_ = 0;
  current = 0;
  isOpen_ = false;
}

bool MsgBaseJam::loadBaseHeader() {
  std::array<std::uint8_t, JamBaseHeader::kSize> raw{};
  if (!jhr_.readExactAt(0, raw) || !JamBaseHeader::decode(raw, baseHeader_))
    return fail(msgerr::kRead);
  return true;
}

bool MsgBaseJam::storeBaseHeader() {
  std::array<std::uint8_t, JamBaseHeader::kSize> raw{};
  baseHeader_.encode(raw);
  return jhr_.writeAt(0, raw) || fail(msgerr::kWrite);
}

bool MsgBaseJam::scanIndex() {
  holes_.clear();
  slots_ = 0;
  highest_ = 0;
  active_ = 0;
  const std::int64_t size = jdx_.size();
  if (size < 0) return fail(msgerr::kRead);
  takeInSlots(static_cast<std::uint32_t>(std::min<std::int64_t>(size / JamIndexRecord::kSize, UINT32_MAX)));
  return true;
}

// Takes the index slots from slots_ up to (not including) upTo into the
// table, reading them in blocks; a slot that cannot be read counts as a hole.
void MsgBaseJam::takeInSlots(std::uint32_t upTo) {
  constexpr std::uint32_t kBlockSlots = 4096;
  std::vector<std::uint8_t> buf;
  while (slots_ < upTo) {
    const std::uint32_t n = std::min(kBlockSlots, upTo - slots_);
    buf.assign(std::size_t{n} * JamIndexRecord::kSize, 0xFF);
    const std::ptrdiff_t got = jdx_.readAt(std::int64_t{slots_} * JamIndexRecord::kSize, buf);
    if (got < 0) buf.assign(buf.size(), 0xFF);
    for (std::uint32_t i = 0; i < n; ++i) {
      JamIndexRecord rec;
      JamIndexRecord::decode(std::span(buf).subspan(std::size_t{i} * JamIndexRecord::kSize), rec);
      const std::uint32_t number = baseHeader_.baseMsgNum + slots_ + i;
      if (rec.deleted()) {
        holes_.push_back(number);
      } else {
        ++active_;
        highest_ = std::max(highest_, number);
      }
    }
    slots_ += n;
  }
}

std::uint32_t MsgBaseJam::lastNumber() const {
  return slots_ == 0 ? 0 : baseHeader_.baseMsgNum + slots_ - 1;
}

std::int32_t MsgBaseJam::numberToPos(std::uint32_t number) {
  if (number == 0 || slots_ == 0 || number < baseHeader_.baseMsgNum || number > lastNumber())
    return 0;
  const auto holesUpTo = std::upper_bound(holes_.begin(), holes_.end(), number) - holes_.begin();
  return static_cast<std::int32_t>(number - baseHeader_.baseMsgNum + 1 - holesUpTo);
}

std::uint32_t MsgBaseJam::posToNumber(std::int32_t pos) {
  if (pos < 1 || pos > active_) return 0;
  std::uint32_t number = baseHeader_.baseMsgNum + static_cast<std::uint32_t>(pos) - 1;
  for (std::uint32_t hole : holes_) {
    if (hole > number) break;
    ++number;
  }
  return number;
}

bool MsgBaseJam::selectMsg(std::int32_t pos) {
  if (pos < 1 || pos > msgCount()) return fail(msgerr::kRange);
  if (protectedIndex >= 0 && protectedIndex == pos - 1) unprotectMsg();
  current = pos;
  currentNumber_ = posToNumber(pos);
  return true;
}

bool MsgBaseJam::releaseMsg() { return true; }
int MsgBaseJam::readRaw(int) { return 0; }
int MsgBaseJam::reserved() { return 0; }
std::int32_t MsgBaseJam::msgCount() { return active_; }

bool MsgBaseJam::readIndex(std::uint32_t number, JamIndexRecord& idx) {
  if (number < baseHeader_.baseMsgNum) return fail(msgerr::kRead);
  std::array<std::uint8_t, JamIndexRecord::kSize> raw{};
  const std::int64_t slot = std::int64_t{number} - baseHeader_.baseMsgNum;
  if (!jdx_.readExactAt(slot * std::int64_t{JamIndexRecord::kSize}, raw)) return fail(msgerr::kRead);
  JamIndexRecord::decode(raw, idx);
  return !idx.deleted() || fail(msgerr::kBase);
}

bool MsgBaseJam::readHeader(std::uint32_t offset, JamMsgHeader& hdr) {
  std::array<std::uint8_t, JamMsgHeader::kSize> raw{};
  if (!jhr_.readExactAt(offset, raw) || !JamMsgHeader::decode(raw, hdr)) return fail(msgerr::kRead);
  return true;
}

bool MsgBaseJam::writeHeaderOnly(std::uint32_t offset, const JamMsgHeader& hdr) {
  std::array<std::uint8_t, JamMsgHeader::kSize> raw{};
  hdr.encode(raw);
  return jhr_.writeAt(offset, raw) || fail(msgerr::kWrite);
}

// Finds this user's lastread record: its index and stored number, or the
// index after the last record when the user has none (lastReadMsg 0).
// False when the file cannot be read.
bool MsgBaseJam::findLastRead(std::uint32_t& index, std::uint32_t& lastReadMsg) {
  const std::int64_t size = jlr_.size();
  if (size < 0) return fail(msgerr::kRead);
  const std::int64_t count = size / JamLastRead::kSize;
  std::vector<std::uint8_t> buf(std::size_t{256} * JamLastRead::kSize);
  for (std::int64_t first = 0; first < count; first += 256) {
    const std::int64_t n = std::min<std::int64_t>(256, count - first);
    const auto want = std::span(buf).first(static_cast<std::size_t>(n) * JamLastRead::kSize);
    if (!jlr_.readExactAt(first * JamLastRead::kSize, want)) return fail(msgerr::kRead);
    for (std::int64_t i = 0; i < n; ++i) {
      JamLastRead rec;
      JamLastRead::decode(want.subspan(static_cast<std::size_t>(i) * JamLastRead::kSize), rec);
      if (rec.userCrc == lastreadKey) {
        index = static_cast<std::uint32_t>(first + i);
        lastReadMsg = rec.lastReadMsg;
        return true;
      }
    }
  }
  index = static_cast<std::uint32_t>(std::min<std::int64_t>(count, UINT32_MAX));
  lastReadMsg = 0;
  return true;
}

std::int32_t MsgBaseJam::getLastRead() {
  std::uint32_t index = 0, number = 0;
  if (!isOpen_ || !findLastRead(index, number)) return 0;
  const bool found = std::int64_t{index} < jlr_.size() / std::int64_t{JamLastRead::kSize};
  if (!found) return msgCount();
  if (number == 0) return 0;
  if (number > lastNumber()) return msgCount();
  return numberToPos(number);
}

bool MsgBaseJam::setLastRead(std::int32_t pos) {
  if (!isOpen_) return fail(msgerr::kRead);
  if (!lockBase(true)) return fail(msgerr::kLock);
  std::uint32_t index = 0, old = 0;
  bool ok = findLastRead(index, old);
  if (ok) {
    JamLastRead rec{lastreadKey, index, posToNumber(pos), highest_};
    std::array<std::uint8_t, JamLastRead::kSize> raw{};
    rec.encode(raw);
    ok = jlr_.writeAt(std::int64_t{index} * JamLastRead::kSize, raw) || fail(msgerr::kWrite);
  }
  lockBase(false);
  return ok;
}
