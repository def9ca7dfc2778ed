// MsgBaseJam: writing messages, header rewrites, deletion and protection.
// Every change runs under the base lock with the base header read again.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_attr.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "editor/msgbase/jam/jam_date.h"
#include "editor/msgbase/jam/jam_kludge.h"
#include "editor/msgbase/jam/jam_subfield.h"

namespace {

namespace sf = JamSubfieldId;

// Stored bits a header rewrite keeps because the record has no name for
// them (encrypted, compressed, escaped, no-display, ...): dropping them
// would change how other programs read the message.
constexpr std::uint32_t kTypeBits = jam::kAttrTypeLocal | jam::kAttrTypeEcho | jam::kAttrTypeNet;
std::uint32_t unnamedBits(std::uint32_t stored) {
  return stored & ~jam::attrFromRecord(0xFFFFFFFFu, 0) & ~kTypeBits;
}

// The header's attribute word from the record, keeping the bits of `old`
// the record cannot carry, and its type bits when the area kind has none.
std::uint32_t rewrittenAttr(std::uint32_t recordAttr, int kind, std::uint32_t old) {
  std::uint32_t stored = jam::attrFromRecord(recordAttr, kind) | unnamedBits(old);
  if ((stored & kTypeBits) == 0) stored |= old & kTypeBits;
  return stored;
}

// A text up to its first line feed.
std::string_view toLineEnd(std::string_view s) { return s.substr(0, s.find('\n')); }

// The message being built: subfield block and text bytes.
struct Outgoing {
  std::vector<std::uint8_t> subfields;
  std::string text;
  std::uint32_t msgIdCrc = JamMsgHeader::kNoCrc;
  std::uint32_t replyCrc = JamMsgHeader::kNoCrc;

  void kludge(std::string_view line) {
    const jam::Kludge k = jam::kludgeOf(line);
    if (k.id == sf::kMsgId) msgIdCrc = jam::idCrc(k.data);
    if (k.id == sf::kReplyId) replyCrc = jam::idCrc(k.data);
    appendJamSubfield(subfields, k.id, k.data);
  }
  void textLine(std::string_view line) {
    for (char c : line) text.push_back(c == '\n' ? '\r' : c);
  }
};

// Subfields and text of a record. The header fields come first, then the
// control lines. In the text (extra lines, then body) only control
// information becomes subfields: the lines that begin with the byte 1 at
// its head, and the block of SEEN-BY, PATH, Via and FLAGS lines at its
// tail when that block holds a control line (PATH, Via, FLAGS), as a
// message read with its control lines shows them; so a copy or an edit
// keeps them as subfields, in their order. A SEEN-BY line that merely ends
// a body is text and stays where it stands: written as a subfield, it
// would read back after the control lines that follow the text.
Outgoing buildOutgoing(const MsgRecord& rec) {
  Outgoing out;
  appendJamSubfield(out.subfields, sf::kOAddress, toLineEnd(getaddress(rec.orig)));
  appendJamSubfield(out.subfields, sf::kDAddress, toLineEnd(getaddress(rec.dest)));
  appendJamSubfield(out.subfields, sf::kSenderName, toLineEnd(fieldView(rec.from)));
  appendJamSubfield(out.subfields, sf::kReceiverName, toLineEnd(fieldView(rec.to)));
  appendJamSubfield(out.subfields, sf::kSubject, toLineEnd(fieldView(rec.subject)));
  for (const LINE& l : rec.controlLines)
    if (!l.text.empty()) out.kludge(l.text);

  std::vector<std::string_view> lines;
  for (const LineList* list : {&rec.extraLines, &rec.bodyLines})
    for (const LINE& l : *list)
      if (!l.text.empty()) lines.push_back(l.text);
  std::size_t first = 0, last = lines.size();
  while (first < last && lines[first].front() == '\x01') out.kludge(lines[first++]);
  std::size_t tail = last;
  while (tail > first && jam::isTrailingKludge(lines[tail - 1])) --tail;
  if (std::none_of(lines.begin() + static_cast<std::ptrdiff_t>(tail), lines.end(),
                   [](std::string_view l) { return l.front() == '\x01'; }))
    tail = last;
  for (std::size_t i = first; i < tail; ++i) out.textLine(lines[i]);
  for (std::size_t i = tail; i < last; ++i) out.kludge(lines[i]);
  return out;
}

}  // namespace

// Reads the base header again under the lock, keeping what other programs
// changed since open(). When they renumbered the base (a new base message
// number), the position table is rebuilt, and an operation on the current
// message fails with code 5 rather than touch whatever now has its number.
bool MsgBaseJam::reloadUnderLock(bool onCurrent) {
  const std::uint32_t oldBase = baseHeader_.baseMsgNum;
  if (!loadBaseHeader()) return false;
  if (baseHeader_.baseMsgNum == oldBase) return true;
  scanIndex();
  currentNumber_ = 0;
  current = 0;
  return !onCurrent || fail(msgerr::kBase);
}

// Reply links into a header: the first reply is entry 1 unless entry 1 is
// the next-reply link; the next reply is the entry nextReplyIndex names (a
// rewrite keeps the stored one when there is none).
void MsgBaseJam::linksToHeader(JamMsgHeader& hdr, bool keepNext) const {
  const std::int32_t next = record.nextReplyIndex;
  const bool valid = next >= 1 && next <= MsgRecord::kMaxReplies;
  hdr.replyTo = record.replyTo;
  hdr.reply1st = next == 1 ? 0 : record.replies[0];
  if (valid)
    hdr.replyNext = record.replies[next - 1];
  else if (!keepNext)
    hdr.replyNext = 0;
}

bool MsgBaseJam::writeMsg(int mode) {
  if (!isOpen_) return fail(msgerr::kRead);
  if (mode != 0 && currentNumber_ == 0) return fail(msgerr::kRange);
  if (!lockBase(true)) return fail(msgerr::kLock);
  const bool ok = writeLocked(mode);
  lockBase(false);
  return ok;
}

bool MsgBaseJam::writeLocked(int mode) {
  if (!reloadUnderLock(mode != 0)) return false;
  const std::int64_t idxSize = jdx_.size(), hdrSize = jhr_.size(), txtSize = jdt_.size();
  if (idxSize < 0 || hdrSize < 0 || txtSize < 0) return fail(msgerr::kRead);
  if (hdrSize > UINT32_MAX || txtSize > UINT32_MAX) return fail(msgerr::kWrite);

  std::uint32_t slot = 0, oldOffset = JamIndexRecord::kDeleted;
  if (mode == 0) {
    if (idxSize / JamIndexRecord::kSize >= UINT32_MAX - baseHeader_.baseMsgNum) return fail(msgerr::kWrite);
    slot = static_cast<std::uint32_t>(idxSize / JamIndexRecord::kSize);
  } else {
    JamIndexRecord old;
    if (!readIndex(currentNumber_, old)) return false;
    slot = currentNumber_ - baseHeader_.baseMsgNum;
    oldOffset = old.hdrOffset;
  }
  const std::uint32_t number = baseHeader_.baseMsgNum + slot;

  const Outgoing out = buildOutgoing(record);
  JamMsgHeader hdr;
  hdr.subfieldLen = static_cast<std::uint32_t>(out.subfields.size());
  hdr.timesRead = record.timesRead;
  hdr.msgIdCrc = out.msgIdCrc;
  hdr.replyCrc = out.replyCrc;
  linksToHeader(hdr, false);
  hdr.dateWritten = jam::timeFromTm(record.written);
  hdr.dateReceived = jam::timeFromTm(record.arrived);
  hdr.msgNum = number;
  hdr.attribute = jam::attrFromRecord(record.attr, areaKind);
  hdr.txtOffset = static_cast<std::uint32_t>(txtSize);
  hdr.txtLen = static_cast<std::uint32_t>(out.text.size());
  if (std::int64_t{hdr.txtOffset} + hdr.txtLen > UINT32_MAX ||
      hdrSize + std::int64_t{JamMsgHeader::kSize} + hdr.subfieldLen > UINT32_MAX)
    return fail(msgerr::kWrite);

  // Text, header with subfields, index record: each appended piece is cut
  // off again when a later step fails, so nothing half-written stays.
  const auto undo = [&] {
    jdt_.truncate(txtSize);
    jhr_.truncate(hdrSize);
    if (mode == 0) jdx_.truncate(idxSize);
    return fail(msgerr::kWrite);
  };
  if (!jdt_.writeAt(txtSize, std::span(reinterpret_cast<const std::uint8_t*>(out.text.data()),
                                       out.text.size())))
    return undo();
  std::vector<std::uint8_t> rec(JamMsgHeader::kSize);
  hdr.encode(rec);
  rec.insert(rec.end(), out.subfields.begin(), out.subfields.end());
  if (!jhr_.writeAt(hdrSize, rec)) return undo();
  std::array<std::uint8_t, JamIndexRecord::kSize> raw{};
  JamIndexRecord{jam::nameCrc(fieldView(record.to)), static_cast<std::uint32_t>(hdrSize)}.encode(raw);
  if (!jdx_.writeAt(std::int64_t{slot} * JamIndexRecord::kSize, raw)) return undo();

  // An overwrite leaves the old header unreferenced; marking it deleted
  // keeps tools that walk the header file from finding the number twice.
  if (mode != 0) {
    JamMsgHeader old;
    const int saved = lastError;
    if (readHeader(oldOffset, old)) {
      old.attribute |= jam::kAttrDeleted;
      writeHeaderOnly(oldOffset, old);
    }
    lastError = saved;
  }

  ++baseHeader_.modCounter;
  if (mode == 0) ++baseHeader_.activeMsgs;
  record.number = number;
  if (mode == 0) {
    if (slot < slots_) {
      scanIndex();  // another program cut the index short: start afresh
    } else {
      takeInSlots(slot);  // slots other programs appended since open()
      takeInSlots(slot + 1);
    }
  }
  return storeBaseHeader();
}

bool MsgBaseJam::rewriteHeader() {
  if (!isOpen_) return fail(msgerr::kRead);
  if (currentNumber_ == 0) return fail(msgerr::kRange);
  if (!lockBase(true)) return fail(msgerr::kLock);
  const bool ok = rewriteLocked();
  lockBase(false);
  return ok;
}

bool MsgBaseJam::rewriteLocked() {
  JamIndexRecord idx;
  JamMsgHeader hdr;
  if (!reloadUnderLock(true) || !readIndex(currentNumber_, idx) || !readHeader(idx.hdrOffset, hdr))
    return false;
  hdr.revision = 1;
  hdr.dateWritten = jam::timeFromTm(record.written);
  // The arrival date reads from the processed date when none was received;
  // storing it back as received would invent a date.
  const std::uint32_t arrived = jam::timeFromTm(record.arrived);
  if (hdr.dateReceived != 0 || arrived != hdr.dateProcessed) hdr.dateReceived = arrived;
  hdr.msgNum = currentNumber_;
  hdr.timesRead = record.timesRead;
  linksToHeader(hdr, true);
  hdr.attribute = rewrittenAttr(record.attr, areaKind, hdr.attribute);
  if (!writeHeaderOnly(idx.hdrOffset, hdr)) return false;
  ++baseHeader_.modCounter;
  return storeBaseHeader();
}

bool MsgBaseJam::removeMsg() {
  if (!isOpen_) return fail(msgerr::kRead);
  if (currentNumber_ == 0) return fail(msgerr::kRange);
  if (!lockBase(true)) return fail(msgerr::kLock);
  const bool ok = removeLocked();
  lockBase(false);
  return ok;
}

bool MsgBaseJam::removeLocked() {
  JamIndexRecord idx;
  JamMsgHeader hdr;
  if (!reloadUnderLock(true) || !readIndex(currentNumber_, idx) || !readHeader(idx.hdrOffset, hdr))
    return false;
  hdr.attribute |= jam::kAttrDeleted;
  if (!writeHeaderOnly(idx.hdrOffset, hdr)) return false;
  std::array<std::uint8_t, JamIndexRecord::kSize> raw{};
  JamIndexRecord{}.encode(raw);
  const std::int64_t slot = std::int64_t{currentNumber_} - baseHeader_.baseMsgNum;
  if (!jdx_.writeAt(slot * JamIndexRecord::kSize, raw)) return fail(msgerr::kWrite);
  ++baseHeader_.modCounter;
  if (baseHeader_.activeMsgs > 0) --baseHeader_.activeMsgs;
  if (slot < slots_) {
    holes_.insert(std::upper_bound(holes_.begin(), holes_.end(), currentNumber_), currentNumber_);
    --active_;
  }
  return storeBaseHeader();
}

bool MsgBaseJam::protectMsg() {
  if (!isOpen_) return fail(msgerr::kRead);
  if (currentNumber_ == 0) return fail(msgerr::kRange);
  if (!lockBase(true)) return fail(msgerr::kLock);
  const bool ok = setFlagsLocked(currentNumber_, true);
  lockBase(false);
  if (ok) {
    protectedIndex = current - 1;
    protectedNumber_ = currentNumber_;
  }
  return ok;
}

bool MsgBaseJam::unprotectMsg() {
  if (protectedIndex < 0) return true;
  if (!isOpen_) return fail(msgerr::kRead);
  if (!lockBase(true)) return fail(msgerr::kLock);
  const bool ok = setFlagsLocked(protectedNumber_, false);
  lockBase(false);
  if (ok) {
    protectedIndex = -1;
    protectedNumber_ = 0;
  }
  return ok;
}

// Protection clears the local flag and sets the locked flag, remembering
// both in savedFlags (bit 0 local, bit 1 locked); unprotection puts them
// back. The header is written in place.
bool MsgBaseJam::setFlagsLocked(std::uint32_t number, bool protect) {
  JamIndexRecord idx;
  JamMsgHeader hdr;
  if (!readIndex(number, idx) || !readHeader(idx.hdrOffset, hdr)) return false;
  std::uint32_t a = hdr.attribute & ~(jam::kAttrLocal | jam::kAttrLocked);
  if (protect) {
    savedFlags = static_cast<std::uint8_t>(((hdr.attribute & jam::kAttrLocal) ? 1 : 0) |
                                           ((hdr.attribute & jam::kAttrLocked) ? 2 : 0));
    a |= jam::kAttrLocked;
  } else {
    if (savedFlags & 1) a |= jam::kAttrLocal;
    if (savedFlags & 2) a |= jam::kAttrLocked;
  }
  hdr.attribute = a;
  return writeHeaderOnly(idx.hdrOffset, hdr);
}
