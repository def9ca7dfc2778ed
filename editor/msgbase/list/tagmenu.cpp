// The tag menu of the message list: tag all, clear, tag a range, and the
// switch between all and tagged messages.
#include <charconv>
#include <string>

#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/msglist.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"

namespace {

// Language texts: the title, then label and help text of each choice.
constexpr int kTextTitle = 32, kTextTagAll = 33, kTextClear = 35, kTextClose = 37, kTextShowAll = 299,
              kTextShowTagged = 301, kTextRange = 332, kTextRangeFrom = 334, kTextRangeTo = 335,
              kTextBadRange = 336;

// Command codes of the menu choices. Any other value the menu returns, including a separator's,
// falls to the default case and does nothing.
enum : std::int32_t { kTagAll = 1, kClear, kRange, kShowAll, kShowTagged, kClose };

tui::TMenuItem item(int textNumber, std::int32_t command) {
  tui::TMenuItem i;
  i.text = text(textNumber);
  i.command = command;
  return i;
}

// A whole number typed into an input box; none for anything else.
bool askNumber(int title, std::int32_t& out) {
  std::string s;
  // A cancelled box returns false, and tagRange then stops without asking for the second number.
  if (!tui::inputBox(text(title), s, 10, nullptr, 0)) return false;
  const std::size_t b = s.find_first_not_of(' ');
  const std::size_t e = s.find_last_not_of(' ');
  // Blank input is not a cancel: it returns true with -1, and that value goes to the model like
  // any other.
  if (b == std::string::npos) {
    out = -1;
    return true;
  }
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  // from_chars must use up the whole trimmed text. " 42 " trims to "42" and gives 42, while "12x"
  // stops at 'x' so p != last and out becomes -1. "+5" also gives -1, since from_chars takes no
  // leading '+'.
  const auto [p, ec] = std::from_chars(first, last, out);
  if (ec != std::errc() || p != last) out = -1;
  return true;
}

}  // namespace

void MessageList::tagMenu() {
  std::vector<tui::TMenuItem> items{item(kTextTagAll, kTagAll),   item(kTextClear, kClear),
                                    item(kTextRange, kRange),     tui::menuSeparator(),
                                    item(kTextShowAll, kShowAll), item(kTextShowTagged, kShowTagged),
                                    tui::menuSeparator(),         item(kTextClose, kClose)};
  std::int32_t chosen = 0;
  {
    // The menu lives in its own block, so it is destroyed before the chosen action runs.
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextTitle), tui::kCentreX | tui::kCentreY, std::move(items));
    chosen = menu.run();
  }
  // The position is read after the menu closes. Each choice below re-enters a mode at it, so the
  // rebuilt list starts from the message the cursor was on.
  const std::int32_t pos = model_.cursorPosition();
  const auto reload = [&] { model_.enterMode(model_.mode(), pos); };
  switch (chosen) {
    case kTagAll:
      model_.tagAll();
      reload();
      break;
    case kClear:
      model_.clearAllTags();
      reload();
      break;
    // tagRange re-enters the mode itself, and only when the range was accepted.
    case kRange: tagRange(); break;
    case kShowAll: model_.enterMode(listmode::kAll, pos); break;
    case kShowTagged: model_.enterMode(listmode::kTagged, pos); break;
    default: break;
  }
}

void MessageList::tagRange() {
  std::int32_t from = 0, to = 0;
  if (!askNumber(kTextRangeFrom, from) || !askNumber(kTextRangeTo, to)) return;
  // When the model refuses the pair (which may be -1 from blank or non-numeric input), only the
  // bad-range text is shown and the mode is not re-entered.
  if (!model_.tagRange(from, to)) {
    tui::messageBox(text(kTextBadRange));
    return;
  }
  model_.enterMode(model_.mode(), model_.cursorPosition());
}
