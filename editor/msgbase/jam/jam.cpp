// MsgBaseJam: files, the position table, selection, locking and lastread.
#include "editor/msgbase/jam/jam.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>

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

bool MsgBaseJam::openFiles() {
  bool missingHdr = false, missingTxt = false, missingIdx = false, missingLr = false;
  jhr_ = openShared(path + ".jhr", missingHdr);
  jdt_ = openShared(path + ".jdt", missingTxt);
  jdx_ = openShared(path + ".jdx", missingIdx);
  if (!jhr_ || !jdt_ || !jdx_) {
    const bool none = missingHdr && missingTxt && missingIdx;
    close();
    if (!none) return fail(msgerr::kBase);
    if (!createBase()) {
      close();
      return fail(msgerr::kWrite);
    }
  }
  jlr_ = openShared(path + ".jlr", missingLr);
  if (!jlr_ && missingLr) jlr_ = JamFile::open(path + ".jlr", O_RDWR | O_CREAT);
  if (!jlr_) {
    close();
    return fail(missingLr ? msgerr::kWrite : msgerr::kBase);
  }
  return true;
}

// A new, empty base. The header file is created exclusively: when another
// program creates the base at the same moment, its files are used instead.
bool MsgBaseJam::createBase() {
  JamFile hdr = JamFile::open(path + ".jhr", O_RDWR | O_CREAT | O_EXCL);
  if (hdr) {
    JamBaseHeader h;
    h.dateCreated = jam::now();
    std::array<std::uint8_t, JamBaseHeader::kSize> raw{};
    h.encode(raw);
    if (!hdr.writeAt(0, raw)) return false;
  } else if (errno != EEXIST) {
    return false;
  }
  for (const char* ext : {".jdt", ".jdx", ".jlr"})
    if (!JamFile::open(path + ext, O_RDWR | O_CREAT)) return false;
  bool missing = false;
  jhr_ = openShared(path + ".jhr", missing);
  jdt_ = openShared(path + ".jdt", missing);
  jdx_ = openShared(path + ".jdx", missing);
  return jhr_ && jdt_ && jdx_;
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
