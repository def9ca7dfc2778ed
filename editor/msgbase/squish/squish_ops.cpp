// MsgBaseSquish: the changing operations of the interface (write, replace,
// rewrite, protect, remove), each one header hold long.
#include <algorithm>
#include <array>

#include "editor/msgbase/squish/squish.h"
#include "editor/msgbase/squish/squish_attr.h"
#include "editor/msgbase/textlines.h"

using namespace squish;

namespace {

// The control block: each control line up to its first line feed, joined
// without separators, ended by one 0 byte; empty without control lines.
std::string controlBlock(const LineList& lines) {
  std::string out;
  // When a line has no line feed, find returns npos and the whole line is appended; "\x01MSGID:
  // x\n" contributes "\x01MSGID: x".
  for (const LINE& l : lines) out.append(l.text, 0, l.text.find('\n'));
  // An empty list yields an empty block, so the frame's ctlLength becomes 0.
  if (!lines.empty()) out.push_back('\0');
  return out;
}

}  // namespace

int MsgBaseSquish::writeMessage(bool replace, const std::string& ctl, const std::string& text) {
  // The sum is taken in 64 bits so that large inputs cannot wrap before the limit check.
  const std::uint64_t need64 = MsgHeader::kSize + std::uint64_t(ctl.size()) + text.size();
  if (need64 > 0x7FFFFFFFu) return msgerr::kLength;
  const std::uint32_t need = std::uint32_t(need64);

  std::int32_t pos = 0;
  std::uint32_t uid = 0;
  std::uint32_t oldOfs = 0;
  FrameHeader old;
  IndexEntry oldEntry;
  if (replace) {
    if (int rc = currentUnderHold(pos)) return rc;
    // Positions are 1-based, so entry pos-1 belongs to position pos.
    oldEntry = index_[std::size_t(pos) - 1];
    uid = oldEntry.uid;
    oldOfs = oldEntry.frame;
    if (int rc = readMessageFrame(oldOfs, old, false)) return rc;
    // Check the neighbours before anything changes.
    FrameHeader nb;
    // A frame whose neighbours do not point back at it is refused here, while nothing on disk has
    // changed yet.
    if (old.prev != 0 ? (readFrameAt(old.prev, nb) != 0 || nb.next != oldOfs) : bh_.beginFrame != oldOfs)
      return msgerr::kRead;
    if (old.next != 0 ? (readFrameAt(old.next, nb) != 0 || nb.prev != oldOfs) : bh_.lastFrame != oldOfs)
      return msgerr::kRead;
    // While the old frame is marked as being replaced, openForRead returns kBusy for it.
    old.type = FrameHeader::kUpdating;
    if (int rc = writeFrameAt(oldOfs, old)) return rc;
    // Frame 0 and the pending hash mark the entry as being written until the new frame is linked
    // in.
    index_[std::size_t(pos) - 1] = {0, uid, IndexEntry::kHashPending};
  } else {
    if (int rc = beginHold()) return rc;
    if (int rc = applyMaximum()) return rc;
    // These limits are checked after applyMaximum, which may have removed messages to make room.
    if (bh_.uid == 0xFFFFFFFFu || bh_.numMsg >= BaseHeader::kMaxMessages) return msgerr::kWrite;
    // The new message takes the current value; the base header keeps the next one.
    uid = bh_.uid++;
    index_.push_back({0, uid, IndexEntry::kHashPending});
    ++bh_.numMsg;
    ++bh_.highMsg;
    pos = msgCount();
  }
  markIndex(std::size_t(pos) - 1, std::size_t(pos));

  // Undoes the reservation while nothing points at the new frame yet.
  auto undo = [&](int rc) {
    if (replace) {
      old.type = FrameHeader::kMessage;
      writeFrameAt(oldOfs, old);
      index_[std::size_t(pos) - 1] = oldEntry;
    } else {
      index_.pop_back();
      --bh_.numMsg;
      --bh_.highMsg;
    }
    return rc;
  };

  std::uint32_t ofs = 0;
  FrameHeader fh;
  bool fromFree = false;
  if (int rc = takeFrame(need, ofs, fh, fromFree)) return undo(rc);

  const MsgHeader mh = recordToHeader(uid);
  // The body holds the message header, then the control block, then the text. With ctl 20 and text
  // 42, need is 300: the control block starts at 238 and the text at 258.
  std::vector<std::uint8_t> body(need);
  mh.encode(body);
  std::copy(ctl.begin(), ctl.end(), body.begin() + MsgHeader::kSize);
  std::copy(text.begin(), text.end(), body.begin() + MsgHeader::kSize + std::ptrdiff_t(ctl.size()));
  // The frame header is written only after the body, so no chain reaches a half-written frame.
  if (!sqd_.writeAt(std::uint64_t(ofs) + FrameHeader::kSize, body)) return undo(msgerr::kWrite);

  if (fromFree) {
    if (int rc = unlinkFree(ofs, fh)) return undo(rc);
  } else {
    // Only an appended frame grows the used part of the file, by 28 + need bytes.
    bh_.endFrame += FrameHeader::kSize + need;
  }
  FrameHeader nf;
  // A reused free frame keeps its own length. For example, a 500-byte free frame taking a 300-byte
  // message keeps frameLength 500 and gets msgLength 300.
  nf.frameLength = fromFree ? fh.frameLength : need;
  nf.msgLength = need;
  nf.ctlLength = std::uint32_t(ctl.size());
  nf.type = FrameHeader::kMessage;
  // A replacement takes the old frame's place in the message chain; a new message goes after the
  // last frame.
  nf.prev = replace ? old.prev : bh_.lastFrame;
  nf.next = replace ? old.next : 0;
  if (int rc = writeFrameAt(ofs, nf)) return rc;

  FrameHeader nb;
  if (nf.prev != 0) {
    if (int rc = readFrameAt(nf.prev, nb)) return rc;
    nb.next = ofs;
    if (int rc = writeFrameAt(nf.prev, nb)) return rc;
  } else {
    bh_.beginFrame = ofs;
  }
  if (nf.next != 0) {
    if (int rc = readFrameAt(nf.next, nb)) return rc;
    nb.prev = ofs;
    if (int rc = writeFrameAt(nf.next, nb)) return rc;
  } else {
    bh_.lastFrame = ofs;
  }
  // Bit 31 of the hash mirrors the stored read attribute.
  const std::uint32_t readBit = (mh.attr & kAttrRead) ? IndexEntry::kReadBit : 0;
  index_[std::size_t(pos) - 1] = {ofs, uid, nameHash(fieldView(record.to)) | readBit};
  // The old frame goes to the free chain only after the new one is fully linked.
  if (replace) return appendToFree(oldOfs, old);
  return 0;
}

bool MsgBaseSquish::writeMsg(int mode) {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  // Mode 1 replaces the current message; any other mode writes a new one.
  const bool replace = mode == 1;
  if (replace && (current < 1 || current > msgCount())) return fail(msgerr::kRange);
  const std::string ctl = controlBlock(record.controlLines);
  std::string text;
  // The text is the extra lines followed by the body lines, ended by one 0 byte.
  appendLineBytes(record.extraLines.head(), text);
  appendLineBytes(record.bodyLines.head(), text);
  text.push_back('\0');
  msg_.reset();
  // A replacement keeps its unique id, which is stored in the record after the write succeeds.
  const std::uint32_t uid = replace ? posToNumber(current) : 0;
  if (int rc = writeMessage(replace, ctl, text)) return failHeld(rc);
  if (int rc = endHold()) return fail(rc);
  if (replace) record.number = uid;
  return true;
}

bool MsgBaseSquish::rewriteHeader() {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  std::int32_t pos = 0;
  if (int rc = currentUnderHold(pos)) return failHeld(rc);
  IndexEntry& e = index_[std::size_t(pos) - 1];
  FrameHeader fh;
  // Unlike replace and remove, rewriting the header demands sound lengths.
  if (int rc = readMessageFrame(e.frame, fh, true)) return failHeld(rc);
  const MsgHeader mh = recordToHeader(e.uid);
  std::array<std::uint8_t, MsgHeader::kSize> buf{};
  mh.encode(buf);
  // Only the 238 header bytes are overwritten; the frame header, control block and text stay as
  // they are.
  if (!sqd_.writeAt(std::uint64_t(e.frame) + FrameHeader::kSize, buf)) return failHeld(msgerr::kWrite);
  const std::uint32_t readBit = (mh.attr & kAttrRead) ? IndexEntry::kReadBit : 0;
  e.hash = nameHash(fieldView(record.to)) | readBit;
  markIndex(std::size_t(pos) - 1, std::size_t(pos));
  msg_.reset();
  if (int rc = endHold()) return fail(rc);
  return true;
}

int MsgBaseSquish::changeStoredAttr(std::int32_t pos, bool protect) {
  // REQUIRES: pos is a valid 1-based position, taken under the hold.
  const std::uint32_t ofs = index_[std::size_t(pos) - 1].frame;
  FrameHeader fh;
  if (int rc = readMessageFrame(ofs, fh, true)) return rc;
  std::array<std::uint8_t, MsgHeader::kSize> buf{};
  const std::uint64_t at = std::uint64_t(ofs) + FrameHeader::kSize;
  if (!sqd_.readAt(at, buf)) return msgerr::kRead;
  MsgHeader mh;
  mh.decode(buf);
  if (protect) {
    // savedFlags keeps the original Local flag in bit 0 and Locked in bit 1, to be restored by the
    // unprotect branch.
    savedFlags = std::uint8_t(((mh.attr & kAttrLocal) ? 1 : 0) | ((mh.attr & kAttrLocked) ? 2 : 0));
    // Protecting clears Local and sets Locked.
    mh.attr = (mh.attr & ~kAttrLocal) | kAttrLocked;
  } else {
    mh.attr &= ~(kAttrLocal | kAttrLocked);
    if (savedFlags & 1) mh.attr |= kAttrLocal;
    if (savedFlags & 2) mh.attr |= kAttrLocked;
  }
  mh.encode(buf);
  return sqd_.writeAt(at, buf) ? 0 : msgerr::kWrite;
}

bool MsgBaseSquish::protectMsg() {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  if (current < 1 || current > msgCount()) return fail(msgerr::kRange);
  // Protecting twice would save the protection's own flags as the originals.
  if (protectedIndex >= 0) {
    // Protecting the message that is already protected changes nothing.
    if (protectedUid_ == posToNumber(current)) return true;
    if (!unprotectMsg()) return false;
  }
  std::int32_t pos = 0;
  if (int rc = currentUnderHold(pos)) return failHeld(rc);
  if (int rc = changeStoredAttr(pos, true)) return failHeld(rc);
  protectedIndex = pos - 1;
  protectedUid_ = index_[std::size_t(pos) - 1].uid;
  if (int rc = endHold()) return fail(rc);
  return true;
}

bool MsgBaseSquish::unprotectMsg() {
  if (protectedIndex < 0) return true;
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  if (int rc = beginHold()) return fail(rc);
  // A message deleted meanwhile has nothing left to restore.
  const std::int32_t pos = findUid(protectedUid_);
  // findUid returns 0 when no entry has the id.
  if (pos != 0) {
    if (int rc = changeStoredAttr(pos, false)) return failHeld(rc);
  }
  protectedIndex = -1;
  protectedUid_ = 0;
  if (int rc = endHold()) return fail(rc);
  return true;
}

bool MsgBaseSquish::removeMsg() {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  std::int32_t pos = 0;
  if (int rc = currentUnderHold(pos)) return failHeld(rc);
  // removeAt relinks the neighbours, shifts the index, adjusts current and the protected index,
  // and frees the frame.
  if (int rc = removeAt(pos)) return failHeld(rc);
  msg_.reset();
  if (int rc = endHold()) return fail(rc);
  return true;
}
