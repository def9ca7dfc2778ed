/*
 * Runs the modal input box: a centred dialog with a caption, one input line and, when a help topic
 * is given, an F1 key command. The caller's buffer is copied into a byte record sized by the
 * dialog. The dialog is executed until it returns something other than the help command. On OK,
 * the record up to its first NUL replaces buffer.
 */
#include "editor/tui/inputbox.h"

#include <algorithm>
#include <vector>

#include "editor/tui/group.h"
#include "editor/tui/help.h"
#include "editor/tui/inputline.h"
#include "editor/tui/keynames.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"

namespace tui {

namespace {
std::function<void(int)>& helpHandler() {
  // A function-local static, so the handler exists before its first use, whichever side reaches it
  // first.
  static std::function<void(int)> handler;
  return handler;
}
}  // namespace

void setHelpHandler(std::function<void(int topic)> handler) { helpHandler() = std::move(handler); }

bool inputBox(std::string_view title, std::string& buffer, std::int32_t maxLength, TSTRLIST* history,
              int helpTopic) {
  if (!screenStarted() || maxLength <= 0) return false;
  const std::int32_t w = std::min(maxLength, kInputBoxMaxField);
  // The box is w + 10 columns wide: an 80-column screen with maxLength 100 gives w 60 and x = (80
  // - 70) / 2 = 5.
  const std::int32_t x = (screenWidth - w - 10) / 2;
  const std::int32_t y = (screenHeight - 4) / 2;
  TGroup dialog(TRect(x, y, x + w + 10, y + 4), 0, 48, 49, 52);

  // The title sits on the top border; a long one stops before the corner.
  const std::string caption = " " + std::string(title) + " ";
  const std::int32_t captionEnd = std::min(visibleLength(caption) + 1, w + 8);
  dialog.add<TStaticText>(TRect(2, 0, captionEnd, 0), caption, 50);
  auto* const line = dialog.add<TInputLine>(TRect(5, 2, w + 5, 2), maxLength, history);
  line->enterAccepts = true;
  if (helpTopic != 0) dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1, CmdHelp);

  // The dialog record is sized from the views, so no field can overrun it.
  std::vector<std::uint8_t> record(static_cast<std::size_t>(std::max(dialog.dataSize(), 0)));
  std::copy_n(buffer.begin(), std::min(buffer.size(), record.size()), record.begin());
  dialog.selectFirst();
  dialog.setData(record);
  dialog.draw();
  std::int32_t result = dialog.execute();
  // F1 runs the help handler or the help window and then executes the same dialog again, without
  // closing it.
  while (result == CmdHelp) {
    if (helpHandler()) helpHandler()(helpTopic);
    else showHelp(helpTopic);
    result = dialog.execute();
  }
  if (result != CmdOk) return false;
  dialog.getData(record);
  // The text ends at the first NUL of the record, or at the record's end when it is full.
  buffer.assign(record.begin(), std::find(record.begin(), record.end(), std::uint8_t{0}));
  return true;
}

}  // namespace tui
