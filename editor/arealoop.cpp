#include "editor/arealoop.h"

#include <string>

#include "editor/config/arealistwin.h"
#include "editor/config/personalmail.h"
#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/msglist.h"
#include "editor/tui/event.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"

namespace {

// The reader window is not part of the program yet: say so and go back to
// the list.
std::int32_t runReader(MsgBase& base, AreaRecord& area) {
  (void)base;
  (void)area;
  notAvailableYet();
  return CmdShowList;
}

// Alternates between the list and the reader until one of them ends the
// visit; returns CmdBackToAreas or CmdQuit.
std::int32_t visit(MsgBase& base, AreaRecord& area, std::int32_t command) {
  MessageList list(base, area);
  std::int32_t code = command;
  for (;;) {
    if (code == CmdShowReader) {
      code = runReader(base, area);
      continue;
    }
    if (code == CmdShowThreads) {
      setListModeOf(area, listmode::kThread);
      area.listState[1] |= liststate::kShownBefore;
    }
    code = list.run();
    if (code == CmdBackToAreas || code == CmdQuit) return code;
  }
}

}  // namespace

std::int32_t runAreaLoop(std::vector<AreaRecord>& areas, std::size_t& areaIndex, std::int32_t command,
                         const MsgBaseOptions& options) {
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
  // The list (and with it the lastread write) ends before the base closes.
  const std::int32_t result = visit(*base, area, command);
  if (personalOnLeave(area)) {
    std::vector<std::string> names;
    for (const AreaIdentity& id : config().identities) names.push_back(id.name);
    countPersonalMail(area, *base, makePersonalKeys(names));
  }
  base->close();
  return result;
}
