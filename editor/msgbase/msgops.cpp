#include "editor/msgbase/msgops.h"

#include <algorithm>
#include <string>

namespace {

// Sets one link field of the message with the given number; a number that
// names no message changes nothing.
bool relinkNeighbour(MsgBase& base, std::uint32_t number, bool parentSide, std::uint32_t value) {
  const std::int32_t pos = base.numberToPos(number);
  if (pos == 0) return true;
  bool ok = base.selectMsg(pos) && base.readMsg(readflag::kHeader);
  if (ok) {
    if (parentSide)
      base.record.replies[0] = value;
    else
      base.record.replyTo = value;
    ok = base.rewriteHeader();
  }
  base.releaseMsg();
  return ok;
}

bool linksFormat(int format) { return format == baseformat::kFido || format == baseformat::kHudson; }

// The two neighbours of a message in its chain.
struct ChainLinks {
  bool read = false;
  std::uint32_t parent = 0;
  std::uint32_t reply = 0;
};

ChainLinks chainLinks(MsgBase& base, std::int32_t pos) {
  ChainLinks c;
  c.read = base.selectMsg(pos) && base.readMsg(readflag::kHeader);
  if (c.read) {
    c.parent = base.record.replyTo;
    c.reply = base.record.replies[0];
  }
  base.releaseMsg();
  return c;
}

// Joins the two neighbours of a message to each other (or, with self set,
// to the message again).
bool joinNeighbours(MsgBase& base, const ChainLinks& c, std::uint32_t self) {
  bool ok = true;
  if (c.parent != 0) ok = relinkNeighbour(base, c.parent, true, self != 0 ? self : c.reply);
  if (c.reply != 0) ok = relinkNeighbour(base, c.reply, false, self != 0 ? self : c.parent) && ok;
  return ok;
}

}  // namespace

bool unlinkFromChain(MsgBase& base, int format, std::int32_t pos) {
  if (!linksFormat(format)) return true;
  const ChainLinks c = chainLinks(base, pos);
  return c.read && joinNeighbours(base, c, 0);
}

bool deleteMessage(MsgBase& base, int format, std::int32_t pos) {
  const std::uint32_t self = base.posToNumber(pos);
  const ChainLinks c = linksFormat(format) ? chainLinks(base, pos) : ChainLinks{};
  // A chain that cannot be mended must not stop the deletion: the message
  // goes, and its neighbours keep a link to a number that is gone, which
  // every reader treats as no link.
  if (c.read) joinNeighbours(base, c, 0);
  const bool ok = base.selectMsg(pos) && base.removeMsg();
  const int err = base.error();
  base.releaseMsg();
  if (!ok && c.read) joinNeighbours(base, c, self);
  base.lastError = err;
  return ok;
}

DeleteResult deleteMessages(MsgBase& base, int format, std::span<const std::uint32_t> numbers,
                            std::int32_t currentPos, const OpProgress& progress) {
  DeleteResult r;
  const std::uint32_t currentNumber = base.posToNumber(currentPos);
  bool currentRemoved = false;
  std::int32_t lastPos = currentPos;
  const std::int32_t total = static_cast<std::int32_t>(numbers.size());
  for (std::int32_t k = 0; k < total; ++k) {
    if (progress && progress(k + 1, total)) {
      r.stopped = true;
      break;
    }
    const std::uint32_t number = numbers[static_cast<std::size_t>(k)];
    const std::int32_t pos = base.numberToPos(number);
    if (pos == 0) continue;
    if (deleteMessage(base, format, pos)) {
      ++r.removed;
      if (number == currentNumber) currentRemoved = true;
      lastPos = pos;  // its follower now stands here
    } else {
      ++r.failures;
      r.lastError = base.error();
      lastPos = pos + 1;  // it stays: its follower is behind it
    }
  }
  const std::int32_t count = base.msgCount();
  if (currentRemoved || currentNumber == 0)
    r.current = std::min(lastPos, count);
  else
    r.current = base.numberToPos(currentNumber);
  if (r.current < 1) r.current = count > 0 ? 1 : 0;
  return r;
}

CopyStep copyMessage(MsgBase& source, MsgBase& target, std::uint32_t number, std::string_view areaTag) {
  const std::int32_t pos = source.numberToPos(number);
  if (pos == 0) {
    source.lastError = msgerr::kRange;
    return CopyStep::kRead;
  }
  const bool read = source.selectMsg(pos) && source.readMsg(readflag::kText);
  const int readError = source.error();
  source.releaseMsg();
  if (!read) {
    source.lastError = readError;
    return CopyStep::kRead;
  }
  if (&target != &source) {
    target.record.reset();
    target.record = std::move(source.record);
  }
  MsgRecord& r = target.record;
  r.replyTo = 0;
  r.nextReplyIndex = 0;
  std::fill(std::begin(r.replies), std::end(r.replies), 0u);
  if (!areaTag.empty()) {
    LineList lines;
    lines.append("\x01" "AREA:" + std::string(areaTag) + "\n");
    if (LINE* old = r.controlLines.release()) {
      LINE* head = lines.head();
      head->next = old;
      old->prev = head;
    }
    r.controlLines = std::move(lines);
  }
  r.number = 0;
  if (!target.writeMsg(0)) return CopyStep::kWrite;
  // Squish leaves the number alone on a new write; the copy is the last
  // message of the area.
  if (r.number == 0) r.number = target.posToNumber(target.msgCount());
  return CopyStep::kNone;
}

TransferResult transferMessages(MsgBase& source, int sourceFormat, MsgBase& target,
                                std::span<const std::uint32_t> numbers, bool move, std::string_view areaTag,
                                const std::function<void(MsgBase&)>& afterWrite, const OpProgress& progress) {
  TransferResult r;
  const std::int32_t total = static_cast<std::int32_t>(numbers.size());
  for (std::int32_t k = 0; k < total; ++k) {
    if (progress && progress(k + 1, total)) {
      r.stopped = true;
      break;
    }
    const std::uint32_t number = numbers[static_cast<std::size_t>(k)];
    const CopyStep step = copyMessage(source, target, number, areaTag);
    if (step != CopyStep::kNone) {
      r.failedStep = step;
      r.lastError = step == CopyStep::kRead ? source.error() : target.error();
      break;
    }
    ++r.copied;
    if (afterWrite) afterWrite(target);
    target.record.controlLines.reset();
    target.record.extraLines.reset();
    target.record.bodyLines.reset();
    if (!move) continue;
    // The copy is written: only now may the original go.
    const std::int32_t pos = source.numberToPos(number);
    if (pos == 0 || !deleteMessage(source, sourceFormat, pos)) {
      ++r.removeFailures;
      r.lastError = pos == 0 ? msgerr::kRange : source.error();
    }
  }
  return r;
}
