#include "tools/mkdemo/demowrite.h"

#include <memory>
#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson.h"
#include "editor/msgbase/jam_crc.h"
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
    if (parent != 0 && !linkReply(*base, parent, number)) return failure(area, "linking a reply", base->error());
  }
  if (area.lastread > 0 && !base->setLastRead(area.lastread)) return failure(area, "setting lastread", base->error());
  base->close();
  return {};
}
