/*
 * Keeps a directory of numbered message files as a MsgBase. open lists the files into table_,
 * sorted by the number at the start of each name, and every position a caller uses is an index
 * into that table plus one. selectMsg opens one file into file_, which readMsg, rewriteHeader and
 * setLocalBit then use. writeMsg builds the whole file image and either stages it under a new
 * number or replaces the current file. protectMsg and unprotectMsg switch write permission and the
 * local attribute bit together, remembering one protected index that selectMsg and removeMsg keep
 * in step.
 */
#include "editor/msgbase/fido/fido.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "common/fileops.h"
#include "common/le.h"
#include "editor/msgbase/fido/fidohdr.h"
#include "editor/msgbase/textlines.h"

namespace {

// Size of each read while loading a message body, so the line builder is fed pieces of at most
// this many bytes.
constexpr std::size_t kChunk = 2048;
// Bound on the numbers tried when others keep creating the next file first.
constexpr int kCreateTries = 10000;
// Messages are written under hidden names of this prefix (never "*.msg").
constexpr char kStagePrefix[] = ".kvtmp";
// A hidden file older than this was left by a writer that was killed.
constexpr long kStaleSeconds = 3600;

// The decimal number at the start of a file name; 0 when it has no digits.
// Numbers past 32 bits saturate.
std::uint32_t leadingNumber(const std::string& name) {
  // The value is held in 64 bits so the check below sees it before it could wrap. For example
  // "12.msg" gives 12 and "msg" gives 0.
  std::uint64_t v = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<std::uint32_t>(v);
}

}  // namespace

// The base path and lastread key are kept in the MsgBase fields; no file is touched until open().
MsgBaseFido::MsgBaseFido(std::string dir, std::string lastreadName, std::uint32_t user)
    : lastreadName_(std::move(lastreadName)) {
  path = std::move(dir);
  lastreadKey = user;
}

MsgBaseFido::~MsgBaseFido() = default;

std::string MsgBaseFido::fileName(std::uint32_t number) {
  return std::to_string(number) + ".msg";
}

std::string MsgBaseFido::entryPath(std::size_t index) const {
  return path + "/" + table_[index].name;
}

bool MsgBaseFido::open() {
  // An empty path or lastread name is refused with kMemory before anything on disk is touched.
  if (path.empty() || lastreadName_.empty()) return fail(msgerr::kMemory);
  if (!msgfs::makeDirs(path)) return fail(msgerr::kBase);
  // Staging files older than an hour, left by a killed writer, are removed before the listing.
  removeStaleStagedFiles(path, kStagePrefix, kStaleSeconds);
  table_.clear();
  table_.reserve(256);
  std::vector<msgfs::DirEntry> files;
  if (!msgfs::listFiles(path, ".msg", files)) return fail(msgerr::kBase);
  for (auto& f : files) {
    // Files shorter than a header cannot be decoded as messages, so they get no position.
    if (f.size < FidoHeader::kSize) continue;
    // A name with no leading digits gets number 0 and so sorts first.
    table_.push_back({leadingNumber(f.name), std::move(f.name)});
  }
  // Equal numbers keep the order in which the directory gave them.
  std::stable_sort(table_.begin(), table_.end(),
                   [](const Entry& a, const Entry& b) { return a.number < b.number; });
  // Position 0 means that no message is selected yet.
  current = 0;
  open_ = true;
  return true;
}

// Once the table is gone positions mean nothing, so open_ is cleared too; that stops setLastRead
// from storing a 0.
void MsgBaseFido::close() {
  open_ = false;
  file_.reset();
  table_.clear();
  table_.shrink_to_fit();
}

// Scans the table in order and returns the 1-based position of the first entry with that number.
// It returns 0 when nothing matches or number is 0. When two files share a number (such as "5.msg"
// and "5.MSG"), the one listed first wins.
std::int32_t MsgBaseFido::numberToPos(std::uint32_t number) {
  if (number == 0) return 0;
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].number == number) return static_cast<std::int32_t>(i + 1);
  return 0;
}

std::uint32_t MsgBaseFido::posToNumber(std::int32_t pos) {
  // Positions are 1-based; 0, negatives and anything past the table all give number 0.
  if (pos < 1 || static_cast<std::size_t>(pos) > table_.size()) return 0;
  return table_[static_cast<std::size_t>(pos - 1)].number;
}

bool MsgBaseFido::openEntry(std::size_t index) {
  file_ = msgfs::openFile(entryPath(index), O_RDWR);
  // A file without write permission still opens for reading, so locked messages stay readable.
  // file_ is empty only when both opens fail.
  if (!file_) file_ = msgfs::openFile(entryPath(index), O_RDONLY);
  return static_cast<bool>(file_);
}

bool MsgBaseFido::selectMsg(std::int32_t pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > table_.size()) return fail(msgerr::kRange);
  // Selecting the protected message first gives back its write permission and local bit; if that
  // fails, nothing else changes.
  if (protectedIndex == pos - 1 && !unprotectMsg()) return false;
  // The previous message's descriptor is closed before the next one opens, so at most one is ever
  // held.
  file_.reset();
  if (!openEntry(static_cast<std::size_t>(pos - 1))) return fail(msgerr::kRead);
  // current moves only after a successful open. On failure it keeps the old position while file_
  // is empty.
  current = pos;
  return true;
}

bool MsgBaseFido::releaseMsg() {
  if (!file_) return false;
  file_.reset();
  return true;
}

int MsgBaseFido::readRaw(int) { return 0; }

int MsgBaseFido::reserved() { return 0; }

bool MsgBaseFido::readMsg(int flags) {
  // Needs a valid current position and an open file, as a successful selectMsg leaves them.
  if (!file_ || current < 1 || static_cast<std::size_t>(current) > table_.size())
    return fail(msgerr::kRead);
  std::array<std::uint8_t, FidoHeader::kSize> hdr;
  if (msgfs::readAt(file_.get(), 0, hdr) != static_cast<long>(hdr.size()))
    return fail(msgerr::kRead);
  // Key mode fills only record.toKey and leaves every other field of record as it was.
  if (flags == readflag::kKey) {
    const std::uint16_t word = le::get16(&hdr[FidoHeader::kAttrOffset]);
    // A received message gets a key with every bit set instead of a hash of its recipient.
    if (FidoHeader::attrFromWord(word) & attr::kRcv) {
      record.toKey = 0xFFFFFFFFu;
    } else {
      // Decoding into a scratch record keeps record's other fields untouched in key mode.
      MsgRecord tmp;
      FidoHeader::decode(hdr, tmp);
      record.toKey = nameHash(fieldView(tmp.to));
    }
    return true;
  }
  // A full read starts from a cleared record, then takes the header fields, plus the number and
  // position from the table.
  record.reset();
  FidoHeader::decode(hdr, record);
  // The lock attribute comes from the file's permission bits, not from the stored attribute word.
  if (msgfs::isReadOnly(file_.get())) record.attr |= attr::kLok;
  record.number = table_[static_cast<std::size_t>(current - 1)].number;
  record.position = current;
  // A header-only read stops here, with bodyLines left empty by reset.
  if (readsHeaderOnly(flags)) return true;

  LineBuilder builder;
  std::array<std::uint8_t, kChunk> chunk;
  std::uint64_t off = FidoHeader::kSize;
  std::int64_t total = 0;
  for (;;) {
    // Reads continue until one returns 0. For a 5000-byte body they return 2048, 2048, 904 and
    // then 0.
    const long n = msgfs::readAt(file_.get(), off, chunk);
    if (n < 0) {
      // On a read error the lines built so far are dropped, so the caller never gets a partial
      // body.
      record.bodyLines.reset();
      return fail(msgerr::kRead);
    }
    if (n == 0) break;
    builder.feed(std::span(chunk.data(), static_cast<std::size_t>(n)));
    off += static_cast<std::uint64_t>(n);
    total += n;
  }
  record.bodyLines = builder.finish();
  // Counts every byte after the header, clamped to INT32_MAX.
  record.textLength = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
  return true;
}

// Stages the finished image, then links it in under the next free number above the highest number
// in the table.
bool MsgBaseFido::writeNew(const std::string& bytes) {
  // The message is written whole under a hidden name and only then given its
  // number, so a tosser never finds it growing or cut short.
  StagedFile staged(path, kStagePrefix, creationMode(0644));
  // A failed stage or write stops here, before any number is taken.
  if (!staged.isOpen() || !staged.file().write(bytes)) return fail(msgerr::kWrite);
  // The table is sorted, so its last entry holds the highest number. With 7.msg last, the first
  // name tried is 8.msg.
  std::uint32_t number = table_.empty() ? 1 : table_.back().number;
  // If the last entry is numbered 0 (no digits in its name), the search still starts from 1.
  if (number < 1) number = 1;
  for (int tries = 0; tries < kCreateTries; ++tries) {
    // Stops before the increment would wrap around to 0.
    if (number == 0xFFFFFFFFu) break;
    ++number;
    const std::string name = fileName(number);
    const std::string full = path + "/" + name;
    // A name that already exists in any letter case is skipped without trying to place the file
    // there.
    if (msgfs::exists(full)) continue;
    if (!staged.placeNew(full)) {
      if (errno == EEXIST) continue;  // another program took this number first
      return fail(msgerr::kWrite);
    }
    // The new number is above every other one, so appending keeps the table sorted.
    table_.push_back({number, name});
    current = static_cast<std::int32_t>(table_.size());
    // The staged descriptor becomes the selected file, so the new message is current without being
    // reopened.
    file_ = msgfs::Fd(staged.file().release());
    record.number = number;
    return true;
  }
  return fail(msgerr::kWrite);
}

bool MsgBaseFido::overwriteCurrent(const std::string& bytes) {
  if (current < 1 || static_cast<std::size_t>(current) > table_.size()) return fail(msgerr::kRead);
  const std::size_t index = static_cast<std::size_t>(current - 1);
  // Resolving the letter case first makes the replacement land on the existing file, such as
  // "12.MSG", rather than beside it.
  const std::string target = msgfs::resolve(entryPath(index));
  // The selected descriptor is closed before the file is replaced; on success the staged one takes
  // its place.
  file_.reset();
  struct stat st;
  {
    // The probe supplies the mode and owner to copy, and it refuses a file that cannot be opened
    // for writing or has no write bit.
    msgfs::Fd probe = msgfs::openFile(target, O_RDWR);
    if (!probe || ::fstat(probe.get(), &st) != 0 || msgfs::isReadOnly(probe.get()))
      return fail(msgerr::kRead);
  }
  // The new text replaces the message in one step, so a full disk or a kill
  // never leaves it cut short; a message another program deleted meanwhile
  // is not brought back.
  StagedFile staged(path, kStagePrefix, st.st_mode & 07777);
  // Keep the owner where we may (root editing a tosser's files).
  if (staged.isOpen() && ::fchown(staged.file().fd(), st.st_uid, st.st_gid) != 0) {
  }
  if (!staged.isOpen() || !staged.file().write(bytes) || !staged.placeOver(target)) {
    // errno is read before openEntry, which can change it. ENOENT means the message was deleted
    // meanwhile and is reported as kRead.
    const bool gone = errno == ENOENT;
    // Reopens the old file so the selection stays usable after a failed replace.
    openEntry(index);
    return fail(gone ? msgerr::kRead : msgerr::kWrite);
  }
  file_ = msgfs::Fd(staged.file().release());
  record.number = table_[index].number;
  return true;
}

// Builds the complete file image: the header, then the control, extra and body lines, then one 0
// byte. Mode 0 adds a new message; any other mode replaces the current one.
bool MsgBaseFido::writeMsg(int mode) {
  std::string bytes(FidoHeader::kSize, '\0');
  FidoHeader::encode(record, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
  appendLineBytes(record.controlLines.head(), bytes);
  appendLineBytes(record.extraLines.head(), bytes);
  appendLineBytes(record.bodyLines.head(), bytes);
  bytes.push_back('\0');
  return mode == 0 ? writeNew(bytes) : overwriteCurrent(bytes);
}

bool MsgBaseFido::rewriteHeader() {
  // Writes into the open file in place, so the file keeps its name and other programs see only the
  // header change.
  if (!file_ || current < 1) return fail(msgerr::kWrite);
  if (msgfs::isReadOnly(file_.get())) return fail(msgerr::kWrite);
  std::array<std::uint8_t, FidoHeader::kSize> old{};
  // A short or failed read leaves old zeroed and haveOld false, so the written-date bytes stay 0.
  const bool haveOld = msgfs::readAt(file_.get(), 0, old) == static_cast<long>(old.size());
  std::array<std::uint8_t, FidoHeader::kSize> hdr;
  FidoHeader::encode(record, hdr);
  // Keep the binary written-date words other programs may have stored there.
  if (haveOld) std::copy(old.begin() + 176, old.begin() + 180, hdr.begin() + 176);
  if (!msgfs::writeAt(file_.get(), 0, hdr)) return fail(msgerr::kWrite);
  return true;
}

// Deletes the current file and its table entry, so every later position moves down by one.
bool MsgBaseFido::removeMsg() {
  if (current < 1 || static_cast<std::size_t>(current) > table_.size()) return fail(msgerr::kRange);
  const std::size_t index = static_cast<std::size_t>(current - 1);
  // The descriptor is closed before the file is deleted.
  file_.reset();
  mode_t mode;
  // A read-only (locked) message is kept, as a read-only file always was.
  if (msgfs::fileMode(entryPath(index), mode) && (mode & 0222) == 0) return fail(msgerr::kRead);
  // If the delete fails, the table is left untouched.
  if (!msgfs::removeFile(entryPath(index))) return fail(msgerr::kRead);
  table_.erase(table_.begin() + static_cast<std::ptrdiff_t>(index));
  // The protected index follows the shift. For example, with index 4 protected, removing index 2
  // makes it 3. Removing the protected entry itself forgets it.
  if (protectedIndex == static_cast<std::int32_t>(index))
    protectedIndex = -1;
  else if (protectedIndex > static_cast<std::int32_t>(index))
    --protectedIndex;
  return true;
}

std::int32_t MsgBaseFido::msgCount() { return static_cast<std::int32_t>(table_.size()); }

std::int32_t MsgBaseFido::getLastRead() {
  // The lastread file is opened anew on each call and closed on return.
  msgfs::Fd fd = msgfs::openFile(path + "/" + lastreadName_, O_RDONLY);
  if (!fd) {
    // A missing lastread file sets lastError and reads as 0. A short read also returns 0, but
    // without an error.
    lastError = msgerr::kRead;
    return 0;
  }
  std::array<std::uint8_t, 2> v{};
  // Each user's entry is two bytes at offset 2 × key; for example, key 3 is read at offset 6.
  if (msgfs::readAt(fd.get(), 2ull * lastreadKey, v) != 2) return 0;
  const std::uint16_t last = le::get16(v.data());
  if (last == 0) return 0;
  // The stored number maps to the position of the first message numbered at or above it. With
  // numbers 2, 5 and 9, a stored 5 gives 2, a stored 6 gives 3, and a stored 10 gives 4, one past
  // the last.
  std::int32_t pos = 1;
  for (const Entry& e : table_)
    if (e.number < last) ++pos;
  return pos;
}

bool MsgBaseFido::setLastRead(std::int32_t pos) {
  // Without the message table a position has no number: storing one would
  // reset the user's lastread to 0.
  if (!open_) return fail(msgerr::kRead);
  // O_CREAT creates the lastread file the first time it is needed.
  msgfs::Fd fd = msgfs::openFile(path + "/" + lastreadName_, O_RDWR | O_CREAT);
  if (!fd) return fail(msgerr::kWrite);
  const std::uint64_t off = 2ull * lastreadKey;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(msgerr::kWrite);
  // The file is grown with zero bytes when it ends before this user's entry. Key 10 makes it at
  // least 22 bytes long, and the entries skipped over read as 0.
  if (static_cast<std::uint64_t>(st.st_size) < off + 2 &&
      ::ftruncate(fd.get(), static_cast<off_t>(off + 2)) != 0)
    return fail(msgerr::kWrite);
  // A position outside the table stores 0.
  const std::uint32_t number = posToNumber(pos);
  std::array<std::uint8_t, 2> v;
  // The 16-bit entry cannot hold larger numbers; 65535 still marks them read
  // as far as the format allows.
  le::put16(v.data(), number > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(number));
  if (!msgfs::writeAt(fd.get(), off, v)) return fail(msgerr::kWrite);
  return true;
}

// Reads the stored attribute word through fd, changes only the local bit, and writes the word
// back. wasOn, when given, receives the bit's old state.
bool MsgBaseFido::setLocalBit(int fd, bool on, bool* wasOn) {
  std::array<std::uint8_t, 2> w;
  if (msgfs::readAt(fd, FidoHeader::kAttrOffset, w) != 2) return fail(msgerr::kRead);
  std::uint16_t word = le::get16(w.data());
  if (wasOn) *wasOn = (word & FidoHeader::kLocalBit) != 0;
  word = on ? static_cast<std::uint16_t>(word | FidoHeader::kLocalBit)
            : static_cast<std::uint16_t>(word & ~FidoHeader::kLocalBit);
  le::put16(w.data(), word);
  if (!msgfs::writeAt(fd, FidoHeader::kAttrOffset, w)) return fail(msgerr::kWrite);
  return true;
}

// Clears the current message's local bit, then makes its file read-only. The old bit is kept in
// bit 0 of savedFlags and the index in protectedIndex, for unprotectMsg.
bool MsgBaseFido::protectMsg() {
  if (current < 1 || static_cast<std::size_t>(current) > table_.size()) return fail(msgerr::kRange);
  const std::size_t index = static_cast<std::size_t>(current - 1);
  const std::string file = entryPath(index);
  mode_t mode;
  if (!msgfs::fileMode(file, mode)) return fail(msgerr::kRead);
  // A file that already has no write bits is not recorded as protected, so unprotectMsg leaves it
  // read-only.
  if ((mode & 0222) == 0) return true;  // already read-only: nothing to protect
  file_.reset();
  // The file is reopened read-write because the bit has to be written while write permission
  // remains.
  file_ = msgfs::openFile(file, O_RDWR);
  if (!file_) return fail(msgerr::kRead);
  bool wasLocal = false;
  if (!setLocalBit(file_.get(), false, &wasLocal)) return false;
  savedFlags = wasLocal ? 1 : 0;
  if (!msgfs::setReadOnly(file, true)) {
    // Puts the bit back when the permission change fails, so the file ends as it started.
    setLocalBit(file_.get(), wasLocal, nullptr);
    return fail(msgerr::kWrite);
  }
  protectedIndex = static_cast<std::int32_t>(index);
  return true;
}

bool MsgBaseFido::unprotectMsg() {
  if (protectedIndex < 0) return true;
  const std::size_t index = static_cast<std::size_t>(protectedIndex);
  // An index past the end of the table, for example after removals, is simply forgotten.
  if (index >= table_.size()) {
    protectedIndex = -1;
    return true;
  }
  const std::string file = entryPath(index);
  mode_t mode;
  if (!msgfs::fileMode(file, mode)) return fail(msgerr::kRead);
  // If the file has a write bit again, only the record is dropped and the local bit is not
  // restored.
  if (mode & 0222) {
    protectedIndex = -1;
    return true;
  }
  file_.reset();
  // Write permission has to come back before the read-write open can succeed.
  if (!msgfs::setReadOnly(file, false)) return fail(msgerr::kWrite);
  file_ = msgfs::openFile(file, O_RDWR);
  if (!file_) return fail(msgerr::kRead);
  if (!setLocalBit(file_.get(), (savedFlags & 1) != 0, nullptr)) return false;
  // The unprotected message becomes current, with its file open.
  current = static_cast<std::int32_t>(index + 1);
  protectedIndex = -1;
  return true;
}

// Renames each file to its position number. For example, files 3, 5 and 9 become 1.msg, 2.msg and
// 3.msg; renaming 3.msg to 1.msg frees its name for the third entry. A failed rename keeps that
// entry's old number.
bool MsgBaseFido::renumber() {
  // Closes the selected file before any rename.
  file_.reset();
  bool ok = true;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const std::uint32_t want = static_cast<std::uint32_t>(i + 1);
    if (table_[i].number == want) continue;
    const std::string name = fileName(want);
    if (msgfs::renameNoReplace(entryPath(i), path + "/" + name)) {
      table_[i] = {want, name};
    } else {
      ok = false;
    }
  }
  if (!ok) lastError = msgerr::kWrite;
  return ok;
}
