// The reader's prompts, menus and boxes: go to a number, the replies list,
// the highlight text, the emphasis and default filter menus, the tag menu
// and the end-of-area box.
#include <algorithm>
#include <charconv>

#include "editor/compose/reader/reader.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/config/settings.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/group.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/listviewer.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/palette.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/screen.h"

namespace {

constexpr int kTextTagTitle = 32;       // 33/34 all, 35/36 clear, 37/38 close
constexpr int kTextHighlight = 71;
constexpr int kTextEndTitle = 140;      // 267 forward, 268 backward, 269, 270
constexpr int kTextBadNumber = 148;
constexpr int kTextGoto = 149;
constexpr int kTextNoUnreadArea = 158;
constexpr int kTextFilterTitle = 228;   // items 324-328
constexpr int kTextTagging = 288;
constexpr int kTextEmphasis = 292;      // items 292-295
constexpr int kTextTagRange = 332;
constexpr int kTextBadRange = 336;
constexpr int kTextRangeFirst = 370;
constexpr int kTextRangeLast = 371;
constexpr int kTextReplies = 376;
// The run() exit code that returns to the area list.
constexpr std::int32_t kExitAreas = 151;

// Key codes carry the scan code in the high byte and the character in the low byte; endOfArea
// reads the low byte for '+' and '-'.
constexpr int kKeyEnter = 0x1C0D;
constexpr int kKeyEsc = 0x011B;
constexpr int kKeyRight = 0x4D00;
constexpr int kKeyLeft = 0x4B00;

// Message box colours: fill, border, text, border style.
constexpr int kBoxFill = 48;
constexpr int kBoxBorder = 49;
constexpr int kBoxText = 50;
constexpr int kBoxStyle = 52;

// A prompt's text: the running macro's next parameter, else asked for
// (with a history when one is given).
bool askText(int title, std::string& value, std::int32_t maxLength, TSTRLIST* history = nullptr) {
  // A running macro's argument takes the place of the dialog, cut to maxLength.
  if (std::optional<std::string> arg = tui::keyBindings().nextArgument()) {
    value = arg->substr(0, static_cast<std::size_t>(maxLength));
    return true;
  }
  return tui::inputBox(text(title), value, maxLength, history, 0);
}

// The highlight texts entered during the run, offered again by the prompt.
TSTRLIST& highlightHistory() {
  // It is static, so the history lasts across readers for the whole run.
  static TSTRLIST history(8, 8);
  return history;
}

// A centred menu of consecutive language texts; the chosen index from 0, or
// -1 when it was closed.
int menuOf(std::string_view title, int firstText, int count, int current) {
  std::vector<tui::TMenuItem> items;
  // Item commands run from 1 to count and are mapped back to 0-based indexes; any other result,
  // such as the menu being closed, gives -1.
  for (int i = 0; i < count; ++i) items.push_back({text(firstText + i), "", i + 1, 0, false, 0});
  tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), title, tui::kCentreX | tui::kCentreY, std::move(items));
  menu.current = std::clamp(current, 0, count - 1);
  const std::int32_t chosen = menu.run();
  return chosen >= 1 && chosen <= count ? chosen - 1 : -1;
}

// The replies list: lines with the 08h highlight switch.
class ReplyList : public tui::TListViewer {
 public:
  using TListViewer::TListViewer;
  void drawItem(std::int32_t index, std::uint8_t attr) override {
    if (!items || index < 0 || index >= items->count()) return;
    // The item's attribute forms the low byte and palette entry 20 the high byte of the pair that
    // writeHighlighted switches between.
    const auto pair = static_cast<std::uint16_t>(attr | paletteEntry(20) << 8);
    writeHighlighted(1, static_cast<const char*>(items->getItem(index)), pair);
  }
  // A list in a dialog has its title on the row above the frame; popped up
  // over the message that row is message text, so the title goes into the
  // top border, centred as in the menus.
  void drawTitle() override {
    if (title.empty()) return;
    std::uint16_t pair = tui::colour(code(tui::kListTitle));
    // When the title colour has no high byte, the low byte is copied up, so the highlighted parts
    // look the same as the rest.
    if ((pair >> 8) == 0) pair = static_cast<std::uint16_t>(pair | (pair & 0xFF) << 8);
    // The title is centred on the top border and starts no further left than column 1.
    writeHighlightedAt(std::max((width - tui::visibleLength(title)) / 2, 1), 1, title, pair);
  }
};

// Surrounding spaces are trimmed. Empty input, any other character or an overflow gives 0, which
// tagRange rejects: " 12 " gives 12 and "12a" gives 0.
std::int32_t parsePosition(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

}  // namespace

void MessageReader::gotoNumber() {
  std::string input;
  if (!askText(kTextGoto, input, 40)) return;
  // gotoTarget gives 0 for input it cannot turn into a position.
  const std::int32_t pos = nav_.gotoTarget(input);
  if (pos == 0) {
    tui::messageBox(text(kTextBadNumber));
    return;
  }
  load(pos);
}

void MessageReader::gotoReply() {
  const std::vector<ReaderReply> replies = nav_.replies();
  // With no replies nothing happens; a single reply is loaded at once without the list.
  if (replies.empty()) return;
  if (replies.size() == 1) {
    load(replies.front().position);
    return;
  }
  TSTRLIST lines(static_cast<int>(replies.size()), 4);
  std::int32_t widest = 0;
  for (const ReaderReply& r : replies) {
    const std::string line = ReaderNav::replyLine(r);
    widest = std::max(widest, tui::visibleLength(line));
    lines.insertText(line);
  }
  // The list is four columns wider than the widest line and three rows taller than the replies,
  // capped by the screen, and centred.
  const std::int32_t w = std::min(widest + 4, screenWidth);
  const std::int32_t h = std::min(static_cast<std::int32_t>(replies.size()) + 3, screenHeight - 4);
  const std::int32_t x = (screenWidth - w) / 2, y = (screenHeight - h) / 2;
  ReplyList list(tui::TRect(x, y, x + w - 1, y + h - 2), text(kTextReplies), &lines, nullptr);
  const std::int32_t chosen = list.popup();
  // An index out of range, as when the list is closed, loads nothing.
  if (chosen >= 0 && chosen < static_cast<std::int32_t>(replies.size()))
    load(replies[static_cast<std::size_t>(chosen)].position);
}

void MessageReader::searchHighlight() {
  std::string value = search_;
  if (!askText(kTextHighlight, value, 44, &highlightHistory())) return;
  // The highlight text changes only when the prompt was accepted.
  search_ = value;
}

void MessageReader::emphasisMenu() {
  Config& cfg = config();
  const int chosen = menuOf("", kTextEmphasis, 4, cfg.emphasisMode());
  if (chosen < 0) return;
  // The emphasis mode lives in bits 3 to 5 of the display switches; for example, choice 2 sets
  // them to 0x10.
  cfg.displaySwitches = static_cast<std::uint8_t>((cfg.displaySwitches & ~0x38) | chosen << 3);
}

void MessageReader::filterMenu() {
  const int chosen = menuOf(text(kTextFilterTitle), 324, 5, readerDefaultFilterAction(nav_.area()));
  if (chosen < 0) return;
  setReaderDefaultFilterAction(nav_.area(), chosen);
  // The display is reloaded with the top kept, since the new default can change the current
  // message's verdict.
  reload(true);
}

void MessageReader::tagMenu() {
  std::vector<tui::TMenuItem> items = {
      {text(33), "", 1, 0, false, 0},
      {text(35), "", 2, 0, false, 0},
      {text(kTextTagRange), "", 3, 0, false, 0},
      tui::menuSeparator(),
      {text(37), "", 4, 0, false, 0},
  };
  std::int32_t chosen = 0;
  {
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextTagTitle), tui::kCentreX | tui::kCentreY,
                       std::move(items));
    chosen = menu.run();
  }
  if (chosen == 1) tagAll();
  if (chosen == 2) clearTags(nav_.area());
  if (chosen == 3) tagRange();
  // The header box is refreshed whatever was chosen, since tags may have changed.
  header_->setMessage(nav_.current(), &nav_.base(), nav_.area());
}

void MessageReader::tagAll() {
  AreaRecord& a = nav_.area();
  MsgBase& base = nav_.base();
  clearTags(a);
  const std::int32_t count = base.msgCount();
  tui::TProgressBox progress;
  for (std::int32_t pos = 1; pos <= count; ++pos) {
    // The progress box is updated, and Escape checked, at positions 1, 11, 21 and so on. After
    // Escape, the tags set so far stay.
    if ((pos - 1) % 10 == 0) {
      progress.update(pos - 1, count, text(kTextTagging));
      if (tui::escapePressed()) break;
    }
    // Tags are kept by message number, not by position.
    tagNumber(a, base.posToNumber(pos));
  }
}

void MessageReader::tagRange() {
  std::string first, last;
  if (!askText(kTextRangeFirst, first, 10) || !askText(kTextRangeLast, last, 10)) return;
  const std::int32_t from = parsePosition(first), to = parsePosition(last);
  MsgBase& base = nav_.base();
  // The first position must be at least 1 and below the last, so a one-message range is rejected,
  // and the last may not pass the count.
  if (from < 1 || from >= to || to > base.msgCount()) {
    tui::messageBox(text(kTextBadRange));
    return;
  }
  for (std::int32_t pos = from; pos <= to; ++pos) tagNumber(nav_.area(), base.posToNumber(pos));
}

void MessageReader::endOfArea(int dir) {
  // With behaviour 0, the reader simply stays at the end of the area.
  if (nav_.endOfAreaBehaviour() == 0) return;
  int key = 0;
  {
    tui::TFrame box(tui::TRect(0, 0, 59, 6), tui::kCentreX | tui::kCentreY, kBoxFill, kBoxBorder, kBoxStyle);
    box.draw();
    const std::uint8_t attr = paletteEntry(kBoxText);
    const std::string& title = text(kTextEndTitle);
    const std::string t = " " + title + " ";
    box.write(0, t, box.frameAttr);
    box.flush(std::max((box.width - static_cast<std::int32_t>(t.size())) / 2, 0), 0,
              static_cast<std::int32_t>(t.size()), 1);
    // The first line depends on the direction; the other two are the same either way.
    const int lines[] = {dir > 0 ? 267 : 268, 269, 270};
    for (int i = 0; i < 3; ++i) {
      box.fill(0, box.width - 4, ' ', attr);
      box.write(0, text(lines[i]), attr);
      box.flush(2, 2 + i, box.width - 4, 1);
    }
    TEvent event;
    tui::getDialogEvent(event);
    // Any event other than a key counts as 0, which neither walks nor leaves.
    key = event.what == evKey ? event.code : 0;
  }
  const int ch = key & 0xFF;
  // Enter goes either way; '+' or Right only going forward, and '-' or Left only going backward.
  const bool go = key == kKeyEnter || (dir > 0 && (ch == '+' || key == kKeyRight)) ||
                  (dir < 0 && (ch == '-' || key == kKeyLeft));
  if (go) {
    walkToUnreadArea(dir);
  } else if (key == kKeyEsc) {
    // On Escape, the area list opens with the neighbour area current, and leave_ makes the command
    // loop return 151.
    listArea_ = nav_.neighbourArea(dir);
    leave_ = kExitAreas;
  }
}

void MessageReader::walkToUnreadArea(int dir) {
  // The hooks connect the navigator's walk to the keyboard and to message boxes.
  class Hooks : public AreaWalkHooks {
   public:
    bool escapePressed() override { return tui::escapePressed(); }
    void scanFailed(const AreaRecord& a, int error) override {
      tui::messageBox(baseErrorMessage(a.tag, error));
    }
  } hooks;
  std::size_t found = 0;
  switch (nav_.findUnreadArea(dir, found, hooks)) {
    case AreaWalk::kFound: break;
    // Coming back to the start is reported, while a walk stopped by Escape returns silently.
    case AreaWalk::kBackHere: tui::messageBox(text(kTextNoUnreadArea)); return;
    case AreaWalk::kStopped: return;
  }
  enterArea(found);
}
