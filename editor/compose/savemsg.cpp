/*
 * Writes a composed message as a new record into an open base and then stores it as a reply in the
 * message it answers. saveComposed fills the base's shared record, moves the body into it,
 * translates it when a write charset is set, builds the control lines and writes. Only after the
 * write, the release and the after-write steps does it call linkReply, which reuses the same
 * record. linkReply walks the format's reply links with readHeaderOf and rewriteAndRelease, each
 * pairing a select with a release. removeByNumber finds its message by number, not by position.
 */
#include "editor/compose/savemsg.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "editor/config/charmaps.h"

namespace {

// Reads the header of the message numbered number; its position, or 0.
std::int32_t readHeaderOf(MsgBase& base, std::uint32_t number) {
  const std::int32_t pos = base.numberToPos(number);
  if (pos == 0 || !base.selectMsg(pos)) return 0;
  // A failed header read releases the selected message, so a 0 result never leaves one selected.
  if (!base.readMsg(readflag::kHeader)) {
    base.releaseMsg();
    return 0;
  }
  return pos;
}

// Releases even when the rewrite fails, and passes on the rewrite's result.
bool rewriteAndRelease(MsgBase& base) {
  const bool ok = base.rewriteHeader();
  base.releaseMsg();
  return ok;
}

}  // namespace

bool linkReply(MsgBase& base, int format, std::uint32_t parent, std::uint32_t newNumber) {
  if (parent == 0 || newNumber == 0 || parent == newNumber) return false;
  // Links written by other programs can loop: every message is visited at
  // most once and the walk never takes more steps than there are messages.
  std::set<std::uint32_t> visited{newNumber};
  // With at least 1, the loop runs limit + 1 times, so an area counting 0 messages still visits
  // the parent once.
  const std::int32_t limit = std::max<std::int32_t>(base.msgCount(), 1);
  std::uint32_t at = parent;
  bool sibling = false;  // JAM: walking the replies of the parent
  for (std::int32_t step = 0; step <= limit; ++step) {
    // newNumber is in visited from the start, so a chain leading back to the new message also ends
    // the walk.
    if (!visited.insert(at).second || readHeaderOf(base, at) == 0) return false;
    MsgRecord& r = base.record;
    std::uint32_t next = 0;
    switch (format) {
      case baseformat::kSquish: {
        for (int i = 0; i < 8; ++i)
          if (r.replies[i] == 0) {
            r.replies[i] = newNumber;
            return rewriteAndRelease(base);
          }
        base.releaseMsg();
        return false;
      }
      case baseformat::kJam: {
        const std::int32_t ni = r.nextReplyIndex;
        // With nextReplyIndex 1 no first reply is held and replies[0] is the sibling: for
        // replies[0] = 57 this gives first 0 and sib 57, and the write below keeps 57 in
        // replies[1].
        const std::uint32_t first = ni == 1 ? 0 : r.replies[0];
        const std::uint32_t sib = ni >= 1 && ni <= MsgRecord::kMaxReplies ? r.replies[ni - 1] : 0;
        // On the parent the new number takes the empty first-reply slot; otherwise the walk goes
        // to the first reply and then along its siblings.
        if (!sibling) {
          if (first == 0) {
            r.replies[0] = newNumber;
            r.replies[1] = sib;
            r.nextReplyIndex = 2;
            return rewriteAndRelease(base);
          }
          next = first;
          sibling = true;
        } else if (sib != 0) {
          next = sib;
        } else {
          r.replies[0] = first;
          r.replies[1] = newNumber;
          r.nextReplyIndex = 2;
          return rewriteAndRelease(base);
        }
        break;
      }
      default:
        if (r.replies[0] == 0) {
          r.replies[0] = newNumber;
          return rewriteAndRelease(base);
        }
        next = r.replies[0];
        break;
    }
    // Each header is released before the walk moves on.
    base.releaseMsg();
    at = next;
  }
  return false;
}

bool removeByNumber(MsgBase& base, std::uint32_t number) {
  if (number == 0) return false;
  const std::int32_t pos = base.numberToPos(number);
  if (pos == 0 || !base.selectMsg(pos)) return false;
  const bool ok = base.removeMsg();
  base.releaseMsg();
  return ok;
}

SaveResult saveComposed(MsgBase& base, const AreaRecord& area, const ComposedMessage& msg, LineList body,
                        const SaveOptions& options) {
  SaveResult result;
  MsgRecord& r = base.record;
  // The record is shared with earlier reads, so it is cleared before it is filled.
  r.reset();
  setField(r.from, msg.fromName);
  setField(r.to, msg.toName);
  setField(r.subject, msg.subject);
  r.orig = msg.from;
  r.dest = area.kind() == areakind::kNet ? msg.to : address{};
  r.attr = msg.attributes;
  r.timesRead = msg.markRead ? 1 : 0;
  r.replyTo = msg.replyNumber;
  r.written = msg.written;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &r.arrived);
  // tm_year counts from 1900 and is cut to two digits: 2024 gives 124, which becomes 24.
  r.arrived.tm_year %= 100;
  setField(r.replyId, msg.replyId);
  if (!msg.replyInetMsgId.empty() && (area.kind() == areakind::kNews || area.kind() == areakind::kEmail))
    r.headerList.push_back(msg.replyInetMsgId);

  if (area.kind() == areakind::kEcho) addOriginAddress(body, msg.origin, msg.from.this_aka);
  r.bodyLines = std::move(body);
  if (!options.writeCharset.empty()) {
    setField(r.charset, options.writeCharset);
    // When translateMsg returns 0, the charset field is emptied again and no charset is written.
    if (translateMsg(r, MapDirection::kWrite) == 0) setField(r.charset, "");
  }
  // Built after the charset is settled, so the control lines see the final charset field.
  r.controlLines = buildControlLines(r, options.control, options.serial);

  if (!base.writeMsg(0)) {
    result.error = base.error();
    return result;
  }
  result.written = true;
  // The new message is taken to be the one at the last position, msgCount().
  result.number = base.posToNumber(base.msgCount());
  r.number = result.number;
  // The line lists are dropped before the release because the record is reused by afterLocalWrite
  // and linkReply.
  r.controlLines.reset();
  r.bodyLines.reset();
  base.releaseMsg();
  if (options.after != nullptr)
    afterLocalWrite(area, base, *options.after);
  else
    afterLocalWrite(area, base);
  if (msg.replyNumber != 0) result.linked = linkReply(base, area.format(), msg.replyNumber, result.number);
  return result;
}
