#include "tools/mkdemo/demowrite.h"

#include <memory>
#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "editor/msgbase/msgbase.h"

namespace {

std::string failure(const DemoArea& area, const char* what, int code) {
  return area.tag + ": " + what + " failed (message base error " + std::to_string(code) + ")";
}

void fillRecord(const DemoMessage& m, std::uint32_t parentNumber, MsgRecord& rec) {
  rec.reset();
  setField(rec.from, m.from);
  setField(rec.to, m.to);
  setField(rec.subject, m.subject);
  setaddress(rec.orig, m.orig);
  setaddress(rec.dest, m.dest);
  rec.written = m.written;
  rec.arrived = m.written;
  rec.attr = m.attr;
  rec.replyTo = parentNumber;
  for (const std::string& c : m.control) rec.controlLines.append("\x01" + c + "\n");
  for (const std::string& line : m.body) rec.bodyLines.append(line + "\n");
}

// JAM keeps one reply per header (the first reply) and chains the others
// through the replies' next-reply links: the new reply goes to the end of
// the parent's chain, so that every reply of a thread can be reached.
bool linkJamReply(MsgBase& base, std::uint32_t parent, std::uint32_t child) {
  std::uint32_t at = parent;
  bool firstLink = true;  // at == parent: its first-reply entry is the one to fill
  // Each step moves to a later message, so the walk ends; the bound is a
  // guard against links that some other program made circular.
  for (int steps = 0; steps < 100000; ++steps) {
    const std::int32_t pos = base.numberToPos(at);
    if (pos == 0 || !base.selectMsg(pos)) return false;
    if (!base.readMsg(readflag::kHeader)) {
      base.releaseMsg();
      return false;
    }
    MsgRecord& r = base.record;
    const std::int32_t nextIndex = r.nextReplyIndex;
    const std::uint32_t first = nextIndex == 1 ? 0 : r.replies[0];
    const std::uint32_t next = nextIndex > 0 ? r.replies[nextIndex - 1] : 0;
    std::uint32_t follow = firstLink ? first : next;
    if (follow == 0) {
      if (firstLink) {
        r.replies[0] = child;
        r.replies[1] = next;
        r.nextReplyIndex = next != 0 ? 2 : 0;
      } else {
        const int n = first != 0 ? 1 : 0;
        r.replies[n] = child;
        r.nextReplyIndex = n + 1;
      }
      const bool ok = base.rewriteHeader();
      base.releaseMsg();
      return ok;
    }
    base.releaseMsg();
    at = follow;
    firstLink = false;
  }
  return false;
}

// Adds child to the reply list of the message numbered parent.
bool linkReply(MsgBase& base, std::uint32_t parent, std::uint32_t child) {
  const std::int32_t pos = base.numberToPos(parent);
  if (pos == 0 || !base.selectMsg(pos)) return false;
  bool ok = base.readMsg(readflag::kHeader);
  if (ok) {
    for (std::uint32_t& slot : base.record.replies) {
      if (slot == 0) {
        slot = child;
        break;
      }
    }
    ok = base.rewriteHeader();
  }
  base.releaseMsg();
  return ok;
}

}  // namespace

std::string writeDemoArea(const DemoArea& area, const DemoUser& user, const std::string& dir) {
  MsgBaseParams p;
  p.format = area.format;
  p.path = dir + "/" + area.path;
  p.board = area.board;
  p.jamUserKey = jam::nameCrc(user.name);
  if (area.format == baseformat::kHudson && !createHudsonBase(p.path))
    return area.tag + ": cannot create the Hudson base in " + p.path;
  std::unique_ptr<MsgBase> base = createMsgBase(p);
  if (!base) return area.tag + ": this base format is not built";
  base->setAreaKind(area.kind);
  if (!base->open()) return failure(area, "open", base->error());

  std::vector<std::uint32_t> numbers;
  for (const DemoMessage& m : area.messages) {
    const std::uint32_t parent = m.parent >= 0 ? numbers[static_cast<std::size_t>(m.parent)] : 0;
    fillRecord(m, parent, base->record);
    if (!base->writeMsg(0)) return failure(area, "writing a message", base->error());
    // Not every format reports the number of a new message; it is the last.
    const std::uint32_t number = base->posToNumber(base->msgCount());
    numbers.push_back(number);
    const bool linked = parent == 0 || (area.format == baseformat::kJam ? linkJamReply(*base, parent, number)
                                                                          : linkReply(*base, parent, number));
    if (!linked) return failure(area, "linking a reply", base->error());
  }
  if (area.lastread > 0 && !base->setLastRead(area.lastread)) return failure(area, "setting lastread", base->error());
  base->close();
  return {};
}
