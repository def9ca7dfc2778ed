#include "editor/arealoop.h"

#include "editor/config/arealistwin.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/tui/event.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/textformat.h"

namespace {
// "Area %s: %lu messages." with the tag and the count.
constexpr int kTextAreaVisit = 5;
}  // namespace

std::int32_t runAreaLoop(std::vector<AreaRecord>& areas, std::size_t& areaIndex, std::int32_t command,
                         const MsgBaseOptions& options) {
  (void)command;  // the message list and the reader will start from it
  if (areaIndex >= areas.size() || areas[areaIndex].isSeparator()) return 0;
  AreaRecord& area = areas[areaIndex];
  std::unique_ptr<MsgBase> base = openMsgBase(area, options);
  if (!base) {
    tui::messageBox(baseErrorMessage(area.tag, 1));
    return 0;
  }
  if (!base->open()) {
    tui::messageBox(baseErrorMessage(area.tag, base->error()));
    return 0;
  }
  // What the visit learnt is what the area list shows from now on.
  const std::int32_t count = base->msgCount();
  const std::int32_t lastread = base->getLastRead();
  area.count = count;
  area.lastread = lastread;
  area.flags |= areaflag::kScanned;
  if (count != 0 && lastread < count)
    area.flags |= areaflag::kUnread;
  else
    area.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
  tui::messageBox(formatText(text(kTextAreaVisit), {area.tag, static_cast<long>(count)}));
  base->close();
  return CmdBackToAreas;
}
