// MsgBaseSquish: opening a message and reading it into the record.
#include <algorithm>
#include <array>

#include "common/le.h"
#include "editor/msgbase/msgdate.h"
#include "editor/msgbase/squish/squish.h"
#include "editor/msgbase/squish/squish_attr.h"
#include "editor/msgbase/squish/squish_chain.h"
#include "editor/msgbase/textlines.h"

using namespace squish;

namespace {

// Text is read in chunks of this size; a 0 byte ends the chunk it is in.
constexpr std::uint32_t kChunk = 2048;

template <std::size_t N, std::size_t M>
void copyName(char (&dst)[N], const std::array<char, M>& src) {
  std::size_t n = 0;
  while (n < M && n + 1 < N && src[n] != '\0') ++n;
  setField(dst, std::string_view(src.data(), n));
}

void toAddress(address& out, const HdrAddr& a) {
  out = address{};
  out.this_aka = {a.zone, a.net, a.node, a.point};
}

// Appends the control block as lines: a piece starts at every byte 1 (the
// first one at the start of the block) and gets "\n"; a 0 byte ends the block.
void appendControlLines(LineList& out, std::string_view block) {
  block = block.substr(0, block.find('\0'));
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find('\x01', start + 1);
    if (end == std::string_view::npos) end = block.size();
    out.append(std::string(block.substr(start, end - start)) + "\n");
    start = end;
  }
}

// Links the chain `tail` after the last node of `head`.
void splice(LineList& head, LineList&& tail) {
  if (head.empty()) {
    head = std::move(tail);
    return;
  }
  LINE* last = head.head();
  while (last->next) last = last->next;
  LINE* first = tail.release();
  last->next = first;
  if (first) first->prev = last;
}

}  // namespace

bool MsgBaseSquish::fileHolds(std::uint64_t end) {
  if (end <= sqdSize_) return true;
  // The file may have grown since we last looked.
  const std::int64_t size = sqd_.size();
  if (size < 0) return false;
  sqdSize_ = std::uint64_t(size);
  return end <= sqdSize_;
}

// Reads the frame header and the message header of position pos with one
// read, and checks that the frame holds a sound message that the file really
// contains: lengths of a damaged frame never decide how much we allocate.
int MsgBaseSquish::openForRead(std::int32_t pos, OpenMsg& out, MsgHeader& mh) {
  if (pos < 1 || std::size_t(pos) > index_.size()) return msgerr::kBase;
  out.pos = pos;
  out.uid = index_[std::size_t(pos) - 1].uid;
  out.frameOfs = index_[std::size_t(pos) - 1].frame;
  if (out.frameOfs < FrameHeader::kMinOffset) return msgerr::kRange;
  if (out.frameOfs >= bh_.endFrame) return msgerr::kRead;
  std::array<std::uint8_t, FrameHeader::kSize + MsgHeader::kSize> buf{};
  const std::int64_t got = sqd_.readSome(out.frameOfs, buf);
  if (got < std::int64_t(FrameHeader::kSize)) return msgerr::kRead;
  out.frame.decode(buf);
  if (out.frame.id != FrameHeader::kId) return msgerr::kRead;
  if (out.frame.type == FrameHeader::kFree) return msgerr::kFreeFrame;
  if (out.frame.type == FrameHeader::kUpdating) return msgerr::kBusy;
  if (out.frame.type != FrameHeader::kMessage) return msgerr::kRead;
  if (int rc = out.frame.checkMessageLengths()) return rc;
  if (!fileHolds(std::uint64_t(out.frame.msgLength) + out.frameOfs + FrameHeader::kSize)) return msgerr::kRead;
  if (got != std::int64_t(buf.size())) return msgerr::kRead;
  mh.decode(std::span(buf).subspan(FrameHeader::kSize));
  return 0;
}

int MsgBaseSquish::readBytes(std::uint64_t ofs, std::uint32_t len, std::string& out) {
  out.assign(len, '\0');
  std::span<std::uint8_t> dst(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
  return sqd_.readAt(ofs, dst) ? 0 : msgerr::kRead;
}

void MsgBaseSquish::headerToRecord(const MsgHeader& mh) {
  MsgRecord& r = record;
  copyName(r.from, mh.from);
  copyName(r.to, mh.to);
  copyName(r.subject, mh.subject);
  toAddress(r.orig, mh.orig);
  toAddress(r.dest, mh.dest);
  unpackDosDateTime(mh.written.date, mh.written.time, r.written);
  unpackDosDateTime(mh.arrived.date, mh.arrived.time, r.arrived);
  r.arrivedValid = 1;
  // The unique-id bit describes the header, not the message.
  const std::uint32_t stored = mh.attr & ~kAttrUidValid;
  r.attr = attrFromStored(stored);
  r.timesRead = timesReadFromStored(stored);
  r.replyTo = mh.replyTo;
  std::fill(std::begin(r.replies), std::end(r.replies), 0u);
  std::copy(mh.replies.begin(), mh.replies.end(), r.replies);
}

bool MsgBaseSquish::readMsg(int flags) {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  if (current < 1 || current > msgCount()) return fail(msgerr::kBase);
  if (flags == readflag::kKey) {
    record.toKey = index_[std::size_t(current) - 1].hash;
    return true;
  }
  msg_.reset();
  OpenMsg m;
  MsgHeader mh;
  if (int rc = openForRead(current, m, mh)) return fail(rc);
  record.reset();
  headerToRecord(mh);
  record.number = m.uid;
  record.position = current;
  msg_ = m;
  if (readsHeaderOnly(flags)) return true;

  // Control block and text in one read; the text is then fed in chunks,
  // a 0 byte ending the chunk it is in.
  const std::uint64_t ctlAt = std::uint64_t(m.frameOfs) + FrameHeader::kSize + MsgHeader::kSize;
  std::string all;
  if (int rc = readBytes(ctlAt, m.frame.ctlLength + m.frame.textLength(), all)) return fail(rc);
  LineList lines;
  appendControlLines(lines, std::string_view(all).substr(0, m.frame.ctlLength));

  LineBuilder builder;
  const std::uint32_t textLen = m.frame.textLength();
  const auto* text0 = reinterpret_cast<const std::uint8_t*>(all.data()) + m.frame.ctlLength;
  for (std::uint32_t done = 0; done < textLen;) {
    const std::uint32_t n = std::min(kChunk, textLen - done);
    std::span<const std::uint8_t> part(text0 + done, n);
    const auto nul = std::find(part.begin(), part.end(), std::uint8_t{0});
    builder.feed(part.first(std::size_t(nul - part.begin())));
    done += n;
  }
  LineList text = builder.finish(lines.head());  // the control block may name the charset
  // A message with control lines but no text has no empty filler line.
  if (!lines.empty() && text.head() && !text.head()->next && text.head()->text.empty()) text.reset();
  splice(lines, std::move(text));
  record.bodyLines = std::move(lines);
  record.textLength = std::int32_t(m.frame.ctlLength + textLen);
  return true;
}

int MsgBaseSquish::readRaw(int mode) {
  if (!sqd_.isOpen()) return fail(msgerr::kRead);
  msg_.reset();
  OpenMsg m;
  MsgHeader mh;
  if (int rc = openForRead(current, m, mh)) return fail(rc);
  record.reset();
  headerToRecord(mh);
  record.number = m.uid;
  record.position = current;
  msg_ = m;
  if (mode == 1) return 1;
  const std::uint64_t ctlAt = std::uint64_t(m.frameOfs) + FrameHeader::kSize + MsgHeader::kSize;
  if (int rc = readBytes(ctlAt, m.frame.ctlLength, record.rawControl)) return fail(rc);
  if (int rc = readBytes(ctlAt + m.frame.ctlLength, m.frame.textLength(), record.rawText)) return fail(rc);
  return 1;
}
