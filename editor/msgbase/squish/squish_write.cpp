// MsgBaseSquish: writing, replacing, rewriting, protecting and removing
// messages. Every function here runs inside the header hold.
//
// Order of a write: the new frame is found (free chain or end of file) and
// the whole message is written into it before any chain points at it; only
// then is it linked in, and a replaced message's old frame goes to the free
// chain last. A crash or a full disk part way therefore leaves the old
// message or the new one readable, never a chain through a half-written
// frame.
#include <algorithm>
#include <array>

#include "editor/msgbase/msgdate.h"
#include "editor/msgbase/squish/squish.h"
#include "editor/msgbase/squish/squish_attr.h"
#include "editor/msgbase/squish/squish_chain.h"
#include "editor/msgbase/textlines.h"

using namespace squish;

namespace {

HdrAddr fromAddress(const address& a) {
  return {a.this_aka.zone, a.this_aka.net, a.this_aka.node, a.this_aka.point};
}

}  // namespace

MsgHeader MsgBaseSquish::recordToHeader(std::uint32_t uid) const {
  const MsgRecord& r = record;
  MsgHeader mh;
  mh.attr = attrToStored(r.attr, r.timesRead) | kAttrUidValid;
  setField(mh.from, std::string(fieldView(r.from)).c_str());
  setField(mh.to, std::string(fieldView(r.to)).c_str());
  setField(mh.subject, std::string(fieldView(r.subject)).c_str());
  mh.orig = fromAddress(r.orig);
  mh.dest = fromAddress(r.dest);
  mh.written = {packDosDate(r.written), packDosTime(r.written)};
  mh.arrived = {packDosDate(r.arrived), packDosTime(r.arrived)};
  mh.replyTo = r.replyTo;
  for (std::size_t i = 0; i < MsgHeader::kReplies && r.replies[i] != 0; ++i) mh.replies[i] = r.replies[i];
  mh.uid = uid;
  return mh;
}

int MsgBaseSquish::readFrameAt(std::uint32_t ofs, FrameHeader& fh) { return readFrame(sqd_, bh_, ofs, fh); }

// Reads a frame that must hold a message of this base: a message frame
// lying inside the used file, and with needLengths also sound lengths (a
// message whose lengths are damaged may still be deleted or replaced, as
// its frame can be reused safely).
int MsgBaseSquish::readMessageFrame(std::uint32_t ofs, FrameHeader& fh, bool needLengths) {
  if (int rc = readFrameAt(ofs, fh)) return rc;
  if (fh.type == FrameHeader::kFree) return msgerr::kFreeFrame;
  if (fh.type == FrameHeader::kUpdating) return msgerr::kBusy;
  if (fh.type != FrameHeader::kMessage) return msgerr::kRead;
  if (std::uint64_t(ofs) + FrameHeader::kSize + fh.frameLength > bh_.endFrame) return msgerr::kLength;
  return needLengths ? fh.checkMessageLengths() : 0;
}

int MsgBaseSquish::writeFrameAt(std::uint32_t ofs, const FrameHeader& fh) {
  std::array<std::uint8_t, FrameHeader::kSize> buf{};
  fh.encode(buf);
  return sqd_.writeAt(ofs, buf) ? 0 : msgerr::kWrite;
}

int MsgBaseSquish::currentUnderHold(std::int32_t& pos) {
  // Positions may have moved since we looked; the unique id has not.
  if (current < 1 || current > msgCount()) return msgerr::kRange;
  const std::uint32_t uid = index_[std::size_t(current) - 1].uid;
  if (int rc = beginHold()) return rc;
  pos = findUid(uid);
  if (pos == 0) return msgerr::kRead;
  current = pos;
  return 0;
}

int MsgBaseSquish::appendToFree(std::uint32_t ofs, FrameHeader& fh) {
  FrameHeader last;
  if (bh_.lastFreeFrame != 0) {
    if (int rc = readFrameAt(bh_.lastFreeFrame, last)) return rc;
    if (last.type != FrameHeader::kFree || last.next != 0) return msgerr::kRead;
  }
  fh.type = FrameHeader::kFree;
  fh.prev = bh_.lastFreeFrame;
  fh.next = 0;
  if (int rc = writeFrameAt(ofs, fh)) return rc;
  if (bh_.lastFreeFrame != 0) {
    last.next = ofs;
    if (int rc = writeFrameAt(bh_.lastFreeFrame, last)) return rc;
  } else {
    bh_.freeFrame = ofs;
  }
  bh_.lastFreeFrame = ofs;
  return 0;
}

int MsgBaseSquish::removeAt(std::int32_t pos) {
  // Every later entry moves up and is written back: take them as they are
  // on disk now, with any read marks another program set meanwhile.
  if (int rc = refreshIndexFrom(std::size_t(pos) - 1)) return rc;
  const std::uint32_t ofs = index_[std::size_t(pos) - 1].frame;
  FrameHeader fh, pf, nf;
  if (int rc = readMessageFrame(ofs, fh, false)) return rc;
  // Both neighbours must point at this frame, or the chain is damaged and
  // relinking would cut messages off.
  if (fh.prev != 0) {
    if (int rc = readFrameAt(fh.prev, pf)) return rc;
    if (pf.next != ofs) return msgerr::kRead;
  } else if (bh_.beginFrame != ofs) {
    return msgerr::kRead;
  }
  if (fh.next != 0) {
    if (int rc = readFrameAt(fh.next, nf)) return rc;
    if (nf.prev != ofs) return msgerr::kRead;
  } else if (bh_.lastFrame != ofs) {
    return msgerr::kRead;
  }
  if (fh.prev != 0) {
    pf.next = fh.next;
    if (int rc = writeFrameAt(fh.prev, pf)) return rc;
  } else {
    bh_.beginFrame = fh.next;
  }
  if (fh.next != 0) {
    nf.prev = fh.prev;
    if (int rc = writeFrameAt(fh.next, nf)) return rc;
  } else {
    bh_.lastFrame = fh.prev;
  }
  index_.erase(index_.begin() + (pos - 1));
  markIndex(std::size_t(pos) - 1, index_.size());
  --bh_.numMsg;
  --bh_.highMsg;
  if (current > pos) --current;
  if (current > msgCount()) current = msgCount();
  if (protectedIndex == pos - 1) {
    protectedIndex = -1;
    protectedUid_ = 0;
  } else if (protectedIndex > pos - 1) {
    --protectedIndex;
  }
  return appendToFree(ofs, fh);
}

int MsgBaseSquish::applyMaximum() {
  // Only messages beyond the skip count may go, so with a skip count at or
  // above the maximum the rule stops instead of looping.
  const std::uint32_t skip = bh_.skipCount();
  while (bh_.maxMsg != 0 && bh_.numMsg >= bh_.maxMsg && bh_.numMsg > skip)
    if (int rc = removeAt(std::int32_t(skip) + 1)) return rc;
  return 0;
}

int MsgBaseSquish::takeFrame(std::uint32_t need, std::uint32_t& ofs, FrameHeader& fh, bool& fromFree) {
  const std::uint64_t limit = maxFrames(bh_);
  std::uint32_t prev = 0;
  std::uint64_t steps = 0;
  for (std::uint32_t at = bh_.freeFrame; at != 0; at = fh.next) {
    if (++steps > limit) return msgerr::kRead;  // the free chain loops
    if (int rc = readFrameAt(at, fh)) return rc;
    if (fh.type != FrameHeader::kFree || fh.prev != prev) return msgerr::kRead;
    if (std::uint64_t(at) + FrameHeader::kSize + fh.frameLength > bh_.endFrame) return msgerr::kRead;
    if (fh.frameLength >= need) {
      ofs = at;
      fromFree = true;
      return 0;
    }
    prev = at;
  }
  if (bh_.endFrame < BaseHeader::kSize || bh_.endFrame < bh_.length) return msgerr::kRead;
  if (std::uint64_t(bh_.endFrame) + FrameHeader::kSize + need > 0xFFFFFFFFu) return msgerr::kWrite;
  ofs = bh_.endFrame;
  fh = FrameHeader{};
  fh.frameLength = need;
  fromFree = false;
  return 0;
}

int MsgBaseSquish::unlinkFree(std::uint32_t ofs, const FrameHeader& fh) {
  FrameHeader pf, nf;
  if (fh.prev != 0) {
    if (int rc = readFrameAt(fh.prev, pf)) return rc;
    if (pf.next != ofs) return msgerr::kRead;
  }
  if (fh.next != 0) {
    if (int rc = readFrameAt(fh.next, nf)) return rc;
    if (nf.type != FrameHeader::kFree || nf.prev != ofs) return msgerr::kRead;
  } else if (bh_.lastFreeFrame != ofs) {
    return msgerr::kRead;
  }
  if (fh.prev != 0) {
    pf.next = fh.next;
    if (int rc = writeFrameAt(fh.prev, pf)) return rc;
  } else {
    bh_.freeFrame = fh.next;
  }
  if (fh.next != 0) {
    nf.prev = fh.prev;
    if (int rc = writeFrameAt(fh.next, nf)) return rc;
  } else {
    bh_.lastFreeFrame = fh.prev;
  }
  return 0;
}
