/*
 * Builds the interactive search editor: a full-screen window that lists the search groups above a
 * summary of the settings. From that window the user opens a group window listing a group's
 * entries, an entry dialog for one entry's text and option bits, a settings dialog, a quick search
 * prompt, and saving or loading of numbered slots. All of these edit one MessageSearch in place.
 * Every dialog reads keys through nextKey, and a 0 from it is treated like Esc so each loop can
 * end. readerSearch links the window to the reader and calls startSearch only when the window
 * returns true.
 */
#include "editor/compose/search/searchwin.h"

#include <algorithm>
#include <memory>

#include "common/strutil.h"
#include "common/tlist.h"
#include "editor/compose/toolfiles.h"
#include "editor/config/arealist/areapick.h"
#include "editor/config/settings.h"
#include "editor/msgbase/search/searchfile.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/group.h"
#include "editor/tui/help.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/inputedit.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"

namespace {

// Language text numbers used by the dialogs. Each of the *First values begins a run that a setting
// value indexes, so searchSummaryRows adds the value to it: scope 2 shows text 201.
constexpr int kTextOptionsTitle = 178;
constexpr int kTextOptionFirst = 179;  // 179..196: text and right text of each item
constexpr int kTextListHelp = 197;
constexpr int kTextScope = 198;
constexpr int kTextScopeFirst = 199;
constexpr int kTextStart = 202;
constexpr int kTextStartFirst = 203;
constexpr int kTextDirectionFirst = 205;
constexpr int kTextMatch = 207;
constexpr int kTextEmpty = 214;
constexpr int kTextTitle = 215;
constexpr int kTextDirection = 220;
constexpr int kTextAction = 221;
constexpr int kTextNoPlace = 222;
constexpr int kTextNoText = 223;
constexpr int kTextWindowHelp = 224;
constexpr int kTextActionFirst = 229;  // 229..234 for the actions 0..5
constexpr int kTextEmptySlot = 235;
constexpr int kTextDescription = 236;
constexpr int kTextQuick = 252;
constexpr int kTextWindowHelp2 = 375;

constexpr int kKeyCtrlO = 0x180F;
constexpr int kKeyCtrlS = 0x1F13;
constexpr int kKeyAltF2 = 0x6900;
constexpr int kKeyAltF3 = 0x6A00;
// Menu command of slot 0. Slot u gets kSlotCommand + u, so slotMenu can turn the command the menu
// returns back into a slot number.
constexpr std::int32_t kSlotCommand = 1955;

// Palette entries of the dialogs.
constexpr std::uint32_t kNormal = 1;
constexpr std::uint32_t kCurrent = 5;

// Turns a palette entry into a one-byte attribute. The colour value is truncated to its low 8
// bits.
std::uint8_t pal(std::uint32_t entry) { return static_cast<std::uint8_t>(tui::colour(entry)); }

// Waits for a key; 0 when the keyboard went away.
int nextKey() {
  // Non-key events are skipped. An evNothing event ends the wait only when the keyboard is gone,
  // so every caller must treat 0 as a request to leave.
  for (;;) {
    TEvent event;
    tui::getDialogEvent(event);
    if (event.what == evKey) return event.code;
    if (event.what == evNothing && tui::keyboardGone()) return 0;
  }
}

// ---- option menu and entry dialog

std::uint32_t optionMenu(std::uint32_t bits) {
  // The menu rows in order. Each nonzero value is the check bit of an item that takes two language
  // texts from kTextOptionFirst on, and 0 is a separator that uses no text. The nine items use
  // texts 179..196; the item 31 covers bits 1, 2, 4, 8 and 16 together.
  static constexpr std::uint32_t kBits[] = {1, 2, 4, 8, 16, 31, 0, 32, 64, 128};
  std::vector<tui::TMenuItem> items;
  int t = kTextOptionFirst;
  for (std::uint32_t b : kBits) {
    if (b == 0) {
      items.push_back(tui::menuSeparator());
      continue;
    }
    tui::TMenuItem item;
    item.text = text(t);
    item.rightText = text(t + 1);
    item.checkBit = b;
    items.push_back(item);
    t += 2;
  }
  for (;;) {
    tui::TMenuBox menu(tui::TRect(55, 7, 55, 7), text(kTextOptionsTitle), 0, items);
    menu.checkMarks = bits;
    menu.run();
    bits = menu.checkMarks;
    // The menu reopens until some bit of searchbit::kPlaces is checked. Without a started screen
    // it returns at once with whatever bits came back, because no message box could be shown.
    if ((bits & searchbit::kPlaces) != 0 || !tui::screenStarted()) return bits;
    tui::messageBox(text(kTextNoPlace));
  }
}

// The entry dialog: the text and the option button. True when the entry is
// accepted; the text and the bits are left in e either way.
bool entryDialog(SearchEntry& e) {
  // Without a screen nothing can be typed, so the entry is refused and e is left untouched.
  if (!tui::screenStarted()) return false;
  for (;;) {
    tui::TFrame frame(tui::TRect(0, 0, 64, 3), tui::kCentreX | tui::kCentreY);
    frame.draw();
    tui::InputEdit edit(static_cast<std::int32_t>(SearchEntry::kMaxText), 49);
    edit.setText(e.text);
    edit.end();
    bool onButton = false;
    int key = 0;
    for (;;) {
      const std::uint8_t normal = pal(kNormal);
      const std::uint8_t current = pal(kCurrent);
      // The field and the option button swap highlights: whichever has the focus is drawn in
      // kCurrent and the other in kNormal.
      frame.fill(0, 49, ' ', onButton ? normal : current);
      // The field is 49 columns wide from frame column 3. It shows 48 characters from
      // edit.first(), the first visible character of the edit.
      frame.write(0, edit.text().substr(static_cast<std::size_t>(edit.first()), 48), onButton ? normal : current);
      frame.flush(3, 1, 49, 1);
      frame.write(0, bitsButton(e.bits), onButton ? current : normal);
      frame.flush(54, 1, 9, 1);
      if (onButton)
        frame.setCursor(54, 1, 0);
      else
        frame.setCursor(3 + edit.cursor(), 1, 1);
      key = nextKey();
      if (key == tui::kbTab || key == tui::kbShiftTab) {
        onButton = !onButton;
      } else if (onButton && (key == tui::kbEnter || key == tui::kbSpace)) {
        e.bits = optionMenu(e.bits);
      } else if (key == tui::kbEnter || key == tui::kbEsc || key == tui::kbF10 || key == tui::kbCtrlEnter ||
                 key == tui::kbF1 || key == 0) {
        break;
      } else if (!onButton) {
        switch (key) {
          case tui::kbBack: edit.backspace(); break;
          case tui::kbDel: edit.del(); break;
          case tui::kbLeft: edit.left(); break;
          case tui::kbRight: edit.right(); break;
          case tui::kbHome: edit.home(); break;
          case tui::kbEnd: edit.end(); break;
          default:
            // Only the low byte of the key is typed. Control characters below 0x20 and 0x7F are
            // ignored.
            if ((key & 0xFF) >= 0x20 && (key & 0xFF) != 0x7F) edit.type(static_cast<std::uint8_t>(key & 0xFF));
        }
      }
    }
    // The typed text is copied back on every exit, Esc included, so an edited entry keeps the
    // change even when the dialog returns false.
    e.text = edit.text();
    // F1 shows help and then rebuilds the frame and the edit from e.text, so what was typed so far
    // survives.
    if (key == tui::kbF1) {
      tui::showHelp(tui::kHelpSearchEntry);
      continue;
    }
    // A non-blank text is accepted on any exit key, Esc included. A blank text is refused on Esc
    // or a lost keyboard; on other exit keys the user is told and the dialog reopens.
    if (!isBlankText(e.text)) return true;
    if (key == tui::kbEsc || key == 0) return false;
    tui::messageBox(text(kTextNoText));
  }
}

// ---- group window

void groupWindow(SearchGroup& g) {
  const std::int32_t w = 50, h = 10;
  const std::int32_t left = (screenWidth - w) / 2;
  // The window is centred across and placed two rows above the vertical centre, but never above
  // row 0. For example, with 25 screen rows the top is (25-10)/2-2 = 5.
  const std::int32_t top = std::max(0, (screenHeight - h) / 2 - 2);
  tui::TFrame frame(tui::TRect(left, top, left + w - 1, top + h - 1));
  std::size_t cur = 0, first = 0;
  const std::size_t rows = static_cast<std::size_t>(h - 2);
  for (;;) {
    frame.draw();
    // The cursor is clamped after a deletion, and then the view scrolls to keep it visible. With 8
    // rows, cur 10 and first 0, first becomes 3.
    if (cur >= g.size() && !g.empty()) cur = g.size() - 1;
    if (cur < first) first = cur;
    if (cur >= first + rows) first = cur + 1 - rows;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t i = first + r;
      // Only a real entry row is highlighted. When the group is empty, the empty text appears in
      // the first row.
      const std::uint8_t attr = i == cur && i < g.size() ? pal(kCurrent) : pal(kNormal);
      frame.fill(0, w - 2, ' ', attr);
      if (i < g.size()) {
        // The entry text is cut to 33 columns, and its bits field starts at column 35.
        frame.write(1, g[i].text.substr(0, 33), attr);
        frame.write(35, bitsField(g[i].bits), attr);
      } else if (g.empty() && r == 0) {
        frame.write(1, text(kTextEmpty), attr);
      }
      frame.flush(1, 1 + static_cast<std::int32_t>(r), w - 2, 1);
    }
    frame.writeHighlightedAt(2, h - 1, text(kTextListHelp), frame.frameAttr);
    const int key = nextKey();
    // Enter edits the current entry in place. On an empty group Enter falls through to the next
    // branch and adds an entry instead.
    if (key == tui::kbEnter && !g.empty()) {
      entryDialog(g[cur]);
    } else if (key == tui::kbIns || key == tui::kbEnter) {
      SearchEntry e;
      // A new entry is appended only when the dialog accepts it, and the cursor moves onto it.
      if (entryDialog(e)) {
        g.push_back(e);
        cur = g.size() - 1;
      }
    } else if (key == tui::kbDel && !g.empty()) {
      g.erase(g.begin() + static_cast<std::ptrdiff_t>(cur));
      // After the last row is erased the cursor steps back one. Erasing the only row leaves cur 0
      // on an empty group, which runSearchWindow then removes.
      if (cur > 0 && cur >= g.size()) --cur;
    } else if (key == tui::kbUp && cur > 0) {
      --cur;
    } else if (key == tui::kbDown && cur + 1 < g.size()) {
      ++cur;
    } else if (key == tui::kbF1) {
      tui::showHelp(tui::kHelpSearchGroup);
    } else if (key == tui::kbEsc || key == tui::kbF10 || key == tui::kbCtrlEnter || key == 0) {
      return;
    }
  }
}

// ---- settings dialog

struct ChoiceField {
  // A language text number for the label, a pointer into SearchSettings so that cycling writes the
  // setting directly, and the allowed values, each with its display text.
  int label;
  std::int16_t* value;
  std::vector<std::pair<int, std::int16_t>> choices;  // language text, value
  // The index of the current choice: the first with the value, else 0.
  std::size_t index() const {
    // The first choice with the current value wins. An unknown value counts as index 0, so cycling
    // from it lands on the second choice.
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i].second == *value) return i;
    return 0;
  }
};

void settingsDialog(SearchSettings& s, const std::vector<AreaRecord>& areas) {
  // The action list offers the values 0, 2, 3, 4 and 5, each labelled kTextActionFirst + value.
  // The value 1 is not among the choices.
  std::vector<ChoiceField> fields = {
      {kTextScope, &s.scope, {{199, 0}, {200, 1}, {201, 2}}},
      {kTextStart, &s.start, {{203, 0}, {204, 1}}},
      {kTextDirection, &s.direction, {{205, 0}, {206, 1}}},
      {kTextAction, &s.action, {{229, 0}, {231, 2}, {232, 3}, {233, 4}, {234, 5}}},
      {kTextMatch, &s.matchMode, {{265, 1}, {266, 2}}},  // pattern, plain text
  };
  // Without a screen the editing is skipped, but the normalising of the values and the target area
  // step below still run.
  if (tui::screenStarted()) {
    tui::TFrame frame(tui::TRect(0, 0, 44, 7), tui::kCentreX | tui::kCentreY);
    std::size_t cur = 0;
    for (;;) {
      frame.draw();
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const ChoiceField& f = fields[i];
        // The label is padded or cut to 15 columns plus a space, so the value starts at frame
        // column 16.
        const std::string label = formatText("%-15.15s ", {text(f.label)});
        frame.fill(0, 41, ' ', pal(kNormal));
        frame.write(0, label, pal(kNormal));
        frame.write(16, text(f.choices[f.index()].first), i == cur ? pal(kCurrent) : pal(kNormal));
        frame.flush(2, 2 + static_cast<std::int32_t>(i), 41, 1);
      }
      const int key = nextKey();
      if (key == tui::kbEnter || key == tui::kbSpace) {
        // Enter or Space moves to the next choice and wraps around. For example, an action of 5 is
        // at index 4, (4+1)%5 = 0, so the action becomes 0.
        ChoiceField& f = fields[cur];
        *f.value = f.choices[(f.index() + 1) % f.choices.size()].second;
      } else if ((key == tui::kbDown || key == tui::kbTab) && cur + 1 < fields.size()) {
        ++cur;
      } else if ((key == tui::kbUp || key == tui::kbShiftTab) && cur > 0) {
        --cur;
      } else if (key == tui::kbF1) {
        tui::showHelp(tui::kHelpSearchSettings);
      } else if (key == tui::kbEsc || key == tui::kbF10 || key == tui::kbCtrlEnter || key == 0) {
        break;
      }
    }
  }
  // A value with no choice of its field becomes that field's first choice.
  for (ChoiceField& f : fields) *f.value = f.choices[f.index()].second;
  // Copy and move need a target area. The picker opens at the stored target, or at area 0 when the
  // target is out of range, and its result is stored narrowed to int16.
  if (s.action == searchaction::kCopy || s.action == searchaction::kMove) {
    const std::size_t pre = s.targetArea >= 0 && static_cast<std::size_t>(s.targetArea) < areas.size()
                                ? static_cast<std::size_t>(s.targetArea)
                                : 0;
    // The picker spans from row 3 down to screenHeight-8, but never ends above row 8.
    const tui::TRect where(1, 3, screenWidth - 2, std::max(screenHeight - 8, 8));
    s.targetArea = static_cast<std::int16_t>(pickArea(areas, pre, where));
  }
}

// ---- search slots

// The slot menu: the chosen slot, or -1.
int slotMenu() {
  // One item per slot. Each label is the slot number followed by the description read from that
  // slot's file, or the empty-slot text when no description is found.
  std::vector<tui::TMenuItem> items;
  for (unsigned u = 0; u < kSearchSlots; ++u) {
    const auto d = searchSlotDescription(searchFilePath(config().dataDir, u));
    tui::TMenuItem item;
    item.text = formatText("\b%u\b, %-50.50s", {u, d ? *d : text(kTextEmptySlot)});
    item.command = kSlotCommand + static_cast<std::int32_t>(u);
    items.push_back(item);
  }
  // Both corners are the top-left of a 58x17 area centred on the screen.
  const std::int32_t x = (screenWidth - 58) / 2, y = (screenHeight - 17) / 2;
  tui::TMenuBox menu(tui::TRect(x, y, x, y), "", 0, items);
  const std::int32_t c = menu.run();
  // Any command outside the slot range, as on cancel, gives -1.
  if (c < kSlotCommand || c >= kSlotCommand + static_cast<std::int32_t>(kSearchSlots)) return -1;
  return c - kSlotCommand;
}

// Asks for a description, prefilled with the slot's current one with trailing blanks trimmed, or
// with the empty-slot text. Cancelling writes nothing. Otherwise the settings and the groups are
// saved together with hasSettings set.
void saveSlot(const MessageSearch& s) {
  const int slot = slotMenu();
  if (slot < 0) return;
  const std::string path = searchFilePath(config().dataDir, static_cast<unsigned>(slot));
  const auto d = searchSlotDescription(path);
  std::string description(trimRight(std::string_view(d ? *d : text(kTextEmptySlot))));
  if (!tui::inputBox(text(kTextDescription), description, kMaxSearchDescription, nullptr, 0)) return;
  SearchFile f{description, true, s.settings, s.groups};
  if (!saveSearchFile(path, f)) reportCannotWrite(path);
}

// An unreadable file leaves s unchanged. Otherwise the groups are always replaced, while the
// settings are replaced only when the file holds them.
void loadSlot(MessageSearch& s, std::size_t areaCount) {
  const int slot = slotMenu();
  if (slot < 0) return;
  auto f = loadSearchFile(searchFilePath(config().dataDir, static_cast<unsigned>(slot)), areaCount);
  if (!f) return;
  s.groups = std::move(f->groups);
  if (f->hasSettings) s.settings = f->settings;
}

// The quick search history is static for the program's lifetime. It is filled from the configured
// search history on the first call only.
TSTRLIST& quickHistory() {
  static TSTRLIST history(16, 8);
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (const std::string& h : config().searchHistory) history.insertText(h);
  }
  return history;
}

}  // namespace

// The row is built entry by entry, and the first entry is always included. Each text is cut so
// that the row stays within width-10 columns: for width 80 the cut is 70, so once the row is 65
// characters long the next text gets at most 5.
std::string searchGroupRow(const SearchGroup& g, std::int32_t width) {
  std::string row;
  const std::size_t cut = static_cast<std::size_t>(std::max(0, width - 10));
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (i > 0) {
      // This test counts only the next entry's text and its "& " separator, not its bits field,
      // against width-22.
      if (static_cast<std::int32_t>(row.size() + 2 + g[i].text.size()) > width - 22) {
        row += "& ...";
        break;
      }
      row += "& ";
    }
    row += g[i].text.substr(0, cut > row.size() ? cut - row.size() : 0);
    row += " " + bitsField(g[i].bits) + " ";
  }
  return row;
}

std::vector<std::string> searchSummaryRows(const SearchSettings& s, const std::vector<AreaRecord>& areas,
                                           std::int32_t width) {
  // cell pads or cuts the label to 14 columns and wraps the value in \b marks. choice shows the
  // first text of a run when a value is out of range, so scope 7 shows text 199.
  const auto cell = [](int label, const std::string& value) {
    return formatText("%-14.14s \b%s\b", {text(label), value});
  };
  const auto choice = [](int first, std::int16_t v, int count) {
    return text(first + (v >= 0 && v < count ? v : 0));
  };
  std::string action = choice(kTextActionFirst, s.action, 6);
  // The count action shows its action text. Copy and move show the target area's tag, or "(-)"
  // when the target is out of range.
  if (s.action == searchaction::kCount) action += " (" + s.actionText + ")";
  if (s.action == searchaction::kCopy || s.action == searchaction::kMove) {
    if (s.targetArea < 0 || static_cast<std::size_t>(s.targetArea) >= areas.size())
      action += " (-)";
    else
      action += " (" + areas[static_cast<std::size_t>(s.targetArea)].tag + ")";
  }
  std::vector<std::string> rows;
  // The left cell starts after two spaces, and spaces are added until tui::visibleLength of the
  // row reaches 37, where the right cell begins.
  const auto twoCells = [&](const std::string& l, const std::string& r) {
    std::string row(2, ' ');
    row += l;
    while (tui::visibleLength(row) < 37) row += ' ';
    row += r;
    (void)width;
    return row;
  };
  rows.push_back(twoCells(cell(kTextScope, choice(kTextScopeFirst, s.scope, 3)),
                          cell(kTextStart, choice(kTextStartFirst, s.start, 2))));
  rows.push_back(twoCells(cell(kTextDirection, choice(kTextDirectionFirst, s.direction, 2)), cell(kTextAction, action)));
  return rows;
}

bool quickSearchPrompt(MessageSearch& s) {
  std::string line;
  // The prompt starts empty and takes up to 250 characters with the quick search history.
  // Cancelling returns false and leaves s untouched.
  if (!tui::inputBox(text(kTextQuick), line, 250, &quickHistory(), tui::kHelpQuickSearch)) return false;
  applyQuickSearch(parseQuickSearch(line), s.groups, s.settings);
  return true;
}

bool runSearchWindow(MessageSearch& s, const std::vector<AreaRecord>& areas) {
  if (!tui::screenStarted()) return false;
  // The frame covers the whole screen except the last row.
  tui::TFrame frame(tui::TRect(0, 0, screenWidth - 1, screenHeight - 2));
  std::size_t cur = 0, first = 0;
  for (;;) {
    const std::int32_t w = frame.width, h = frame.height;
    const std::int32_t inner = w - 2;
    // Layout: the title is on row 1 and a separator on row 2. The list starts at row 3, with a
    // separator at bottom = 3+rows, two summary rows, another separator at bottom+3 and two help
    // rows. For example, h=24 gives 14 list rows with bottom at 17.
    const std::size_t rows = static_cast<std::size_t>(std::max(1, h - 10));
    frame.draw();
    const std::string& title = text(kTextTitle);
    frame.writeHighlightedAt(std::max(0, (w - tui::visibleLength(title)) / 2), 1, title, pal(kNormal));
    frame.drawSeparator(tui::TRect(0, 2, w - 1, 2));
    if (!s.groups.empty() && cur >= s.groups.size()) cur = s.groups.size() - 1;
    if (cur < first) first = cur;
    if (cur >= first + rows) first = cur + 1 - rows;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t i = first + r;
      const std::uint8_t attr = i == cur && i < s.groups.size() ? pal(kCurrent) : pal(kNormal);
      frame.fill(0, inner, ' ', attr);
      if (i < s.groups.size())
        frame.write(1, searchGroupRow(s.groups[i], w).substr(0, static_cast<std::size_t>(inner - 2)), attr);
      else if (s.groups.empty() && r == 0)
        frame.write(1, text(kTextEmpty), attr);
      frame.flush(1, 3 + static_cast<std::int32_t>(r), inner, 1);
    }
    const std::int32_t bottom = 3 + static_cast<std::int32_t>(rows);
    frame.drawSeparator(tui::TRect(0, bottom, w - 1, bottom));
    frame.writeHighlightedAt(2, bottom, text(kTextListHelp), frame.frameAttr);
    const std::vector<std::string> summary = searchSummaryRows(s.settings, areas, w);
    for (std::size_t r = 0; r < summary.size(); ++r) {
      frame.fill(0, inner, ' ', pal(kNormal));
      frame.writeHighlighted(0, summary[r], tui::colour(kNormal | 2u << 8));
      frame.flush(1, bottom + 1 + static_cast<std::int32_t>(r), inner, 1);
    }
    frame.drawSeparator(tui::TRect(0, bottom + 3, w - 1, bottom + 3));
    for (int r = 0; r < 2; ++r) {
      frame.fill(0, inner, ' ', pal(kNormal));
      frame.writeHighlighted(0, text(r == 0 ? kTextWindowHelp : kTextWindowHelp2), tui::colour(kNormal | 2u << 8));
      frame.flush(1, bottom + 4 + r, inner, 1);
    }
    const int key = nextKey();
    switch (key) {
      case tui::kbEnter:
        // Enter opens the current group, and a group left empty is removed. With no groups at all,
        // Enter falls through to Ins and creates one.
        if (!s.groups.empty()) {
          groupWindow(s.groups[cur]);
          if (s.groups[cur].empty()) s.groups.erase(s.groups.begin() + static_cast<std::ptrdiff_t>(cur));
          break;
        }
        [[fallthrough]];
      case tui::kbIns:
        // A new group is appended and opened at once. If it is left without entries it is erased
        // again, and the now too-large cursor is clamped on the next redraw.
        s.groups.emplace_back();
        cur = s.groups.size() - 1;
        groupWindow(s.groups[cur]);
        if (s.groups[cur].empty()) s.groups.erase(s.groups.begin() + static_cast<std::ptrdiff_t>(cur));
        break;
      case tui::kbDel:
        if (!s.groups.empty()) {
          s.groups.erase(s.groups.begin() + static_cast<std::ptrdiff_t>(cur));
          if (cur > 0 && cur >= s.groups.size()) --cur;
        }
        break;
      case tui::kbUp:
        if (cur > 0) --cur;
        break;
      case tui::kbDown:
        if (cur + 1 < s.groups.size()) ++cur;
        break;
      case tui::kbHome: cur = 0; break;
      case tui::kbEnd: cur = s.groups.empty() ? 0 : s.groups.size() - 1; break;
      case kKeyCtrlO: settingsDialog(s.settings, areas); break;
      case kKeyCtrlS: quickSearchPrompt(s); break;
      case kKeyAltF2: saveSlot(s); break;
      // A load replaces the group list, so the cursor goes back to the top.
      case kKeyAltF3: loadSlot(s, areas.size()); cur = 0; break;
      case tui::kbF1: tui::showHelp(tui::kHelpSearch); break;
      case tui::kbF10:
      // F10 and Ctrl+Enter start the search only when at least one group exists. Esc or a lost
      // keyboard always cancels.
      case tui::kbCtrlEnter: return !s.groups.empty();
      case tui::kbEsc:
      case 0: return false;
      default: break;
    }
  }
}

void readerSearch(MessageSearch& s, SearchHost& host) {
  host.searchMode = false;
  // The direction is forced forwards before the window opens, so the summary shows it and
  // startSearch uses it unless the settings dialog changes it.
  s.settings.direction = 0;
  if (runSearchWindow(s, *host.areas)) startSearch(s, host);
}
