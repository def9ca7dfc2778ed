#include "editor/arealoop.h"

#include <string>

#include "editor/compose/reader/reader.h"
#include "editor/compose/reader/readercmds.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/msglist.h"
#include "editor/tui/event.h"
#include "editor/tui/language.h"
#include "editor/lifetime.h"
#include "editor/tui/msgbox.h"

namespace {

// Runs a window. A hang-up leaves it through its own quit command instead,
// so that it ends the normal way (its position kept, and with the list the
// lastread stored), and ends the program.
template <class Window>
std::int32_t runWindow(Window& window, std::uint16_t quitCommand) {
  try {
    return window.run();
  } catch (const TerminalGone&) {
    TEvent quit;
    quit.command(quitCommand);
    window.handle(quit);
    return CmdQuit;
  }
}

// The report of a base that cannot be opened: the area's tag and where its
// base is (after the path substitutions), so the user knows which files to
// look at.
std::string openError(const AreaRecord& area, const MsgBase* base, int code, const MsgBaseOptions& options) {
  const std::string where = base != nullptr ? base->path : translatePath(area.path, options);
  return baseErrorMessage(area.tag + " (" + where + ")", code);
}

// Alternates between the list and the reader until one of them ends the
// visit; returns CmdBackToAreas or CmdQuit. The reader may move to another
// area: base and areaIndex then follow it, and listArea is the area the
// area list is to show as current.
std::int32_t visit(std::unique_ptr<MsgBase>& base, std::vector<AreaRecord>& areas, std::size_t& areaIndex,
                   std::size_t& listArea, std::int32_t command, const MsgBaseOptions& options) {
  auto list = std::make_unique<MessageList>(*base, areas[areaIndex]);
  std::int32_t code = command;
  for (;;) {
    if (code == CmdShowReader) {
      MessageReader reader(std::move(base), areas, areaIndex, options);
      reader.setStatusSink(setStatusText);
      code = runWindow(reader, readercmd::kQuitNow);
      listArea = reader.listAreaIndex();
      const std::size_t now = reader.areaIndex();
      base = reader.takeBase();
      if (now != areaIndex) {
        // The old list still refers to the old base, which the reader keeps
        // (closed) until it goes: the list goes first. The new list starts
        // at the message the reader showed, not at the stored lastread.
        list.reset();
        areaIndex = now;
        const std::int32_t position = areas[now].lastread;
        list = std::make_unique<MessageList>(*base, areas[now]);
        areas[now].lastread = position;
      }
      if (code != CmdShowList && code != CmdShowThreads) return code;
      continue;
    }
    if (code == CmdShowThreads) {
      AreaRecord& area = areas[areaIndex];
      setListModeOf(area, listmode::kThread);
      area.listState[1] |= liststate::kShownBefore;
    }
    code = runWindow(*list, listcmd::kQuit);
    listArea = areaIndex;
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
    tui::messageBox(openError(area, nullptr, 1, options));
    return 0;
  }
  if (!base->open()) {
    tui::messageBox(openError(area, base.get(), base->error(), options));
    return 0;
  }
  // The list (and with it the lastread write) ends before the base closes.
  std::size_t listArea = areaIndex;
  const std::int32_t result = visit(base, areas, areaIndex, listArea, command, options);
  countPersonalOnLeave(areas[areaIndex], *base, options.identities);
  base->close();
  areaIndex = listArea;
  return result;
}
