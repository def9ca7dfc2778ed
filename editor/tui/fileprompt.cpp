/*
 * Builds a centred 50-column dialog with a caption, a scroll bar, the file list and an F1 key
 * command, then runs it. The result is the list's chosen path only when the dialog ends with
 * CmdFileChosen. The dialog is a local group, so the screen under it comes back on return.
 */
#include "editor/tui/fileprompt.h"

#include <algorithm>

#include "editor/tui/filelist.h"
#include "editor/tui/group.h"
#include "editor/tui/help.h"
#include "editor/tui/keynames.h"
#include "editor/tui/scrollbar.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"

namespace tui {

std::optional<std::string> filePrompt(std::string_view title, std::string_view path) {
  const std::int32_t w = 50;
  // With 25 screen rows the height is 18; with 10 rows it is 8.
  const std::int32_t h = std::max<std::int32_t>(8, std::min<std::int32_t>(18, screenHeight - 4));
  TGroup dialog(TRect(0, 0, w - 1, h - 1), kCentreX | kCentreY, 48, 49, 52);
  const std::string caption = " " + std::string(title) + " ";
  dialog.add<TStaticText>(TRect(2, 0, std::min<std::int32_t>(visibleLength(caption) + 1, w - 3), 0), caption, 50);
  // The list's rectangle: title row, top border, items; its bottom border
  // is drawn in the row below it.
  auto* bar = dialog.add<TScrollBar>(TRect(w - 3, 3, w - 3, h - 4));
  auto* list = dialog.add<TFileList>(TRect(2, 1, w - 3, h - 3), path, bar);
  dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1, CmdHelp);
  dialog.selectFirst(list);
  dialog.draw();
  std::int32_t result = dialog.execute();
  // Help runs in between, and the same dialog then runs again, keeping the list's directory and
  // focus.
  while (result == CmdHelp) {
    showHelp(kHelpFileLists);
    result = dialog.execute();
  }
  if (result != CmdFileChosen || list->chosen.empty()) return std::nullopt;
  return list->chosen;
}

}  // namespace tui
