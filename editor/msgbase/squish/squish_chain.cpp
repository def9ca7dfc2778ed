// Bounded walks over the Squish frame chains and the whole-base check.
#include "editor/msgbase/squish/squish_chain.h"

#include <algorithm>
#include <array>
#include <map>

#include "editor/msgbase/squish/squish_index.h"
#include "editor/msgbase/squish/squish_msghdr.h"

namespace squish {

// Only the fixed frame header is read here; a frame whose length runs past endFrame is caught by
// walkChain, not by this function.
int readFrame(const SqFile& sqd, const BaseHeader& bh, std::uint32_t ofs, FrameHeader& out) {
  if (ofs < FrameHeader::kMinOffset) return 6;
  if (ofs >= bh.endFrame) return 2;
  std::array<std::uint8_t, FrameHeader::kSize> buf{};
  if (!sqd.readAt(ofs, buf)) return 2;
  out.decode(buf);
  return out.id == FrameHeader::kId ? 0 : 2;
}

// Every frame takes at least kSize bytes. Example: endFrame = kMinOffset + 10 * kSize gives 10,
// the most distinct frames that fit. A walk that takes more steps than this must be revisiting
// frames.
std::uint64_t maxFrames(const BaseHeader& bh) {
  if (bh.endFrame <= FrameHeader::kMinOffset) return 0;
  return (std::uint64_t(bh.endFrame) - FrameHeader::kMinOffset) / FrameHeader::kSize;
}

// prev starts at 0, so the first frame must have a back link of 0. Each later frame must point
// back at the offset walked just before it.
int walkChain(const SqFile& sqd, const BaseHeader& bh, Chain which, std::vector<std::uint32_t>& out) {
  const bool messages = which == Chain::kMessages;
  const std::uint32_t first = messages ? bh.beginFrame : bh.freeFrame;
  const std::uint32_t last = messages ? bh.lastFrame : bh.lastFreeFrame;
  const std::uint64_t limit = maxFrames(bh);
  std::uint32_t prev = 0;
  std::uint64_t steps = 0;
  for (std::uint32_t ofs = first; ofs != 0;) {
    if (++steps > limit) return 2;  // more frames than fit: a loop
    FrameHeader fh;
    if (int rc = readFrame(sqd, bh, ofs, fh)) return rc;
    // A back link that disagrees means the chain forks or was spliced wrongly, so it is reported
    // as a broken link (code 2).
    if (fh.prev != prev) return 2;
    if (messages) {
      if (fh.type == FrameHeader::kFree) return 11;
      if (fh.type != FrameHeader::kMessage && fh.type != FrameHeader::kUpdating) return 2;
      if (int rc = fh.checkMessageLengths()) return rc;
    } else if (fh.type != FrameHeader::kFree) {
      return 2;
    }
    // The sum is done in 64 bits so that a huge frameLength cannot wrap past the check.
    if (std::uint64_t(ofs) + FrameHeader::kSize + fh.frameLength > bh.endFrame) return 12;
    out.push_back(ofs);
    prev = ofs;
    ofs = fh.next;
  }
  // For an empty chain the loop never runs, so prev stays 0 and the header's last offset must also
  // be 0.
  return prev == last ? 0 : 2;
}

namespace {

CheckResult fail(int code, std::string what) { return {code, std::move(what)}; }

// The caller must already have checked that frames holds bh.numMsg offsets, because frames[i] is
// indexed without a bounds check. checkBase does this just before calling here.
CheckResult checkIndex(const SqFile& sqd, const SqFile& sqi, const BaseHeader& bh,
                       const std::vector<std::uint32_t>& frames) {
  std::vector<std::uint8_t> raw(std::size_t(bh.numMsg) * IndexEntry::kSize);
  if (!sqi.readAt(0, raw)) return fail(2, "index shorter than the message count");
  std::uint32_t lastUid = 0;
  for (std::size_t i = 0; i < bh.numMsg; ++i) {
    IndexEntry e;
    e.decode(std::span(raw).subspan(i * IndexEntry::kSize));
    const std::string at = "index entry " + std::to_string(i + 1);
    if (e.frame != frames[i]) return fail(2, at + " does not match the frame chain");
    // Ids must rise strictly, so two entries with the same id fail here as well.
    if (i > 0 && e.uid <= lastUid) return fail(2, at + " breaks the ascending id order");
    lastUid = e.uid;
    std::array<std::uint8_t, MsgHeader::kSize> buf{};
    MsgHeader mh;
    if (!sqd.readAt(std::uint64_t(e.frame) + FrameHeader::kSize, buf)) return fail(2, at + ": short message header");
    mh.decode(buf);
    // The id in the message header is compared only when the unique-id-valid bit is set; without
    // that bit the header's id is not relied on.
    if ((mh.attr & 0x20000u) && mh.uid != e.uid) return fail(2, at + ": id differs from its message header");
    if (e.uid >= bh.uid) return fail(2, at + ": id not below the next unique id");
  }
  return {};
}

}  // namespace

// Steps run in order: header, both chains, count, index, then tiling. Each step relies on the one
// before it, for example checkIndex relies on the count check.
CheckResult checkBase(const SqFile& sqd, const SqFile& sqi) {
  std::array<std::uint8_t, BaseHeader::kSize> buf{};
  BaseHeader bh;
  if (!sqd.readAt(0, buf)) return fail(2, "short base header");
  bh.decode(buf);
  if (!bh.valid()) return fail(2, "invalid base header");
  std::vector<std::uint32_t> msgs, frees;
  if (int rc = walkChain(sqd, bh, Chain::kMessages, msgs)) return fail(rc, "message chain broken");
  if (int rc = walkChain(sqd, bh, Chain::kFree, frees)) return fail(rc, "free chain broken");
  if (msgs.size() != bh.numMsg) return fail(2, "message chain length differs from the message count");
  if (CheckResult r = checkIndex(sqd, sqi, bh, msgs); !r.ok()) return r;

  // Every frame from the base header to the end offset is in exactly one chain.
  std::map<std::uint32_t, int> owner;
  for (std::uint32_t f : msgs) owner[f] += 1;
  // Message frames add 1 and free frames add 2, so a sum of 3 marks an offset that appears in both
  // chains.
  for (std::uint32_t f : frees) owner[f] += 2;
  // The scan starts after the stored header length, or after kSize when that length is smaller.
  std::uint64_t ofs = bh.length < BaseHeader::kSize ? BaseHeader::kSize : bh.length;
  std::size_t seen = 0;
  while (ofs < bh.endFrame) {
    auto it = owner.find(std::uint32_t(ofs));
    if (it == owner.end()) return fail(2, "frame at " + std::to_string(ofs) + " is in no chain");
    if (it->second == 3) return fail(2, "frame at " + std::to_string(ofs) + " is in both chains");
    FrameHeader fh;
    if (readFrame(sqd, bh, std::uint32_t(ofs), fh) != 0) return fail(2, "unreadable frame");
    // Each frame occupies its header plus frameLength bytes, so the next frame begins straight
    // after it.
    ofs += FrameHeader::kSize + std::uint64_t(fh.frameLength);
    ++seen;
  }
  if (ofs != bh.endFrame) return fail(2, "last frame runs past the end offset");
  // Every chain frame the scan reached was counted once. A chain frame that starts inside another
  // frame is never reached, so the counts differ.
  if (seen != owner.size()) return fail(2, "chains hold frames that do not tile the file");
  return {};
}

}  // namespace squish
