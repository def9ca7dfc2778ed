/*
 * Wraps the kit's relink and delete operations in the list's dialogs. A status text is set before
 * the work and cleared after it. The progress box lives in an inner scope, so it is gone before
 * any error box appears. Base errors are reported with one message box per command.
 */
#include "editor/msgbase/list/areaops.h"

#include <algorithm>
#include <vector>

#include "editor/msgbase/list/tagset.h"
#include "editor/msgbase/msgops.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/textformat.h"

namespace {

// Language texts.
constexpr int kTextWorking = 83;
constexpr int kTextRelinkPass = 84;  // pass, position, count
constexpr int kTextDeleting = 85;
constexpr int kTextDeleteTitle = 39;
constexpr int kTextDeleteTagged = 40;
constexpr int kTextDeleteCurrent = 42;
constexpr int kTextDeleteCancel = 44;
constexpr int kTextDeleteAsk = 46;

// Any menu result other than the first two values is handled as cancel by deleteFromArea.
enum : std::int32_t { kChoiceTagged = 1, kChoiceCurrent, kChoiceCancel };

void say(const StatusSink& status, const std::string& t) {
  if (status) status(t);
}

// Tagged, current or cancel.
std::int32_t deleteMenu() {
  std::vector<tui::TMenuItem> items = {
      {text(kTextDeleteTagged), "", kChoiceTagged, 0, false, 0},
      {text(kTextDeleteCurrent), "", kChoiceCurrent, 0, false, 0},
      {text(kTextDeleteCancel), "", kChoiceCancel, 0, false, 0},
  };
  tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextDeleteTitle), tui::kCentreX | tui::kCentreY,
                     std::move(items));
  return menu.run();
}

}  // namespace

RelinkResult relinkAreaReplies(MsgBase& base, const AreaRecord& area, const StatusSink& status) {
  say(status, text(kTextWorking));
  RelinkResult r;
  {
    tui::TProgressBox progress;
    // The progress box is redrawn only at the first message, the last, and every 16th. For 100
    // messages that is 1, 16, 32, 48, 64, 80, 96 and 100.
    r = relinkReplies(base, area.format(), RelinkOptions{}, [&](int pass, std::int32_t pos, std::int32_t count) {
      // Redrawing for every message would cost more than the work itself.
      if (pos == 1 || pos == count || pos % 16 == 0)
        progress.update(pos, count, text(kTextRelinkPass),
                        {static_cast<unsigned>(pass), static_cast<long>(pos), static_cast<long>(count)});
    });
  }
  say(status, "");
  if (!r.ok()) tui::messageBox(baseErrorMessage(area.tag, r.lastError));
  return r;
}

std::int32_t deleteFromArea(MsgBase& base, AreaRecord& area, std::int32_t currentPos, const StatusSink& status) {
  const int format = area.format();
  bool tagged = false;
  if (!area.marks.empty()) {
    const std::int32_t choice = deleteMenu();
    if (choice != kChoiceTagged && choice != kChoiceCurrent) return currentPos;
    tagged = choice == kChoiceTagged;
  } else if (currentPos < 1 || !tui::confirmationBox(text(kTextDeleteAsk))) {
    return currentPos;
  }
  say(status, text(kTextWorking));
  std::int32_t next = currentPos;
  if (tagged) {
    // The kit works on a copy of the tag numbers. The area's own tag set is emptied afterwards,
    // even when Esc stopped the run or some deletions failed.
    const std::vector<std::uint32_t> numbers = area.marks;
    DeleteResult r;
    {
      tui::TProgressBox progress;
      r = deleteMessages(base, format, numbers, currentPos, [&](std::int32_t done, std::int32_t total) {
        progress.update(done, total, "%s %ld/%ld",
                        {text(kTextDeleting), static_cast<long>(done), static_cast<long>(total)});
        // After each step the callback tells deleteMessages whether Esc was pressed.
        return tui::escapePressed();
      });
    }
    clearTags(area);
    next = r.current;
    // One report for every removal that failed, not one box per message.
    if (r.failures != 0) tui::messageBox(baseErrorMessage(area.tag, r.lastError));
  } else {
    // The number is taken before deleting, because afterwards the position refers to another
    // message or to none.
    const std::uint32_t number = base.posToNumber(currentPos);
    if (deleteMessage(base, format, currentPos))
      untagNumber(area, number);
    else
      tui::messageBox(baseErrorMessage(area.tag, base.error()));
    // After one deletion the next message moves into currentPos. Clamping to the new count selects
    // the last message when the deleted one was last: deleting 10 of 10 shows 9.
    next = std::min(currentPos, base.msgCount());
  }
  say(status, "");
  // The area's count is refreshed from the base, so the list and the header show the new total.
  area.count = base.msgCount();
  return next;
}
