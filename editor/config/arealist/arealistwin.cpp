/*
 * Runs the area list window: a framed list of the current mode's rows under a heading line that
 * also shows the typed search text, with an optional page scroll bar and a status text passed to a
 * callback. run draws the window, then loops reading events for key set 'A'. handle splits each
 * event into a command or a typed key, and any nonzero command result ends the loop and is
 * returned. The window edits the caller's area vector in place (tags, scan and read results).
 * After changes it rebuilds its rows through chooseListMode, keeping the cursor on the same area
 * while that area is still listed.
 */
#include "editor/config/arealist/arealistwin.h"

#include <algorithm>

#include "common/strutil.h"
#include "editor/config/areacomplete.h"
#include "editor/config/areascan.h"
#include "editor/config/baseoptions.h"
#include "editor/config/arealist/arealistpalette.h"
#include "editor/config/arealist/scanbox.h"
#include "editor/config/tagfile.h"
#include "editor/tui/frame.h"
#include "editor/tui/help.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"
#include "editor/tui/usermenu.h"

namespace {

// Language texts.
constexpr int kTextQuit = 54;
constexpr int kTextStatus = 62;
constexpr int kTextNotYet = 6;
constexpr int kTextEmptySlot = 235;
constexpr int kTextDescription = 236;
constexpr int kTextTagPattern = 237;
constexpr int kTextMenuFirst = 238;  // 238-249: six items, each text and help
constexpr int kTextTagFileDescription = 254;

// Commands of the function menu.
enum : std::int32_t { kMenuTagAll = 1, kMenuUntagAll, kMenuTagPattern, kMenuLoad, kMenuSave, kMenuScan };

// Keys the window reads itself.
constexpr int kKeyF1 = 0x3B00;
constexpr int kKeyBackspace = 0x0E08;

// Where the typed search text starts in the heading line.
constexpr std::int32_t kSearchColumn = 55;

}  // namespace

void notAvailableYet() { tui::messageBox(text(kTextNotYet)); }

AreaListWindow::AreaListWindow(const tui::TRect& r, std::vector<AreaRecord>& areas, AreaListSetup setup)
    : TFrame(r, 0, arealist::kNormalColour, arealist::kBorderColour, arealist::kBorderStyle),
      areas_(areas),
      setup_(std::move(setup)) {
  // Default widths depend on the screen width, so the layout is parsed here and again in relayout.
  layout_ = parseAreaLayout(setup_.layout.empty() ? kDefaultAreaListLayout : setup_.layout, screenWidth);
  columnSwitch_ = false;
  // The start mode sits in the option bits under kDisplayMask, shifted down four bits; a mode that
  // lists nothing shows its text and starts in mode 1.
  const arealist::ModeChoice choice = arealist::chooseListMode(areas_, (setup_.options & arealistopt::kDisplayMask) >> 4);
  mode_ = choice.mode;
  rows_ = choice.rows;
  if (choice.emptyText != 0) tui::messageBox(text(choice.emptyText));
  // With no rows cur_ stays 0, which currentArea reports as no area.
  cur_ = arealist::firstArea(areas_, rows_, 0);
  keepVisible();
  placeBar();
  // Only a window that covered the whole screen above the last line follows size changes in
  // relayout.
  fillsScreen_ = a.x == 0 && a.y == 0 && b.x == screenWidth - 1 && b.y == screenHeight - 2;
}

void AreaListWindow::placeBar() {
  bar_.reset();
  // The bar needs at least six rows; it runs down the right border from below the heading to above
  // the bottom border.
  if ((setup_.options & arealistopt::kPageBar) && height >= 6)
    bar_ = std::make_unique<tui::TScrollBar>(tui::TRect(b.x, a.y + 2, b.x, b.y - 2), arealist::kBorderColour);
}

void AreaListWindow::relayout() {
  if (!fillsScreen_) {
    TFrame::relayout();
    return;
  }
  // A full-screen window takes the new size, leaving the last screen line free; any other window
  // uses the frame's own relayout.
  assign(0, 0, screenWidth - 1, screenHeight - 2);
  place(0);
  layout_ = parseAreaLayout(setup_.layout.empty() ? kDefaultAreaListLayout : setup_.layout, screenWidth);
  placeBar();
  // The current row may now lie below the page: keep it in view, and use
  // the room a larger page gives above it.
  if (rows_.size() <= pageRows()) top_ = 0;
  else top_ = std::min(top_, rows_.size() - pageRows());
  keepVisible();
  draw();
}

std::size_t AreaListWindow::pageRows() const {
  // Border, heading line, the rows, border.
  return static_cast<std::size_t>(std::max(1, height - 3));
}

std::size_t AreaListWindow::currentArea() const {
  // areas_.size() stands for no area; command and markRead test against it before acting.
  return cur_ < rows_.size() ? rows_[cur_] : areas_.size();
}

void AreaListWindow::selectArea(std::size_t areaIndex) {
  const std::size_t row = arealist::rowOfArea(rows_, areaIndex);
  // Not listed: the first row, or the first area when that row is a heading.
  cur_ = row < rows_.size() ? row : arealist::firstArea(areas_, rows_, 0);
  keepVisible();
}

void AreaListWindow::setListMode(int mode) {
  const std::size_t area = currentArea();
  const arealist::ModeChoice choice = arealist::chooseListMode(areas_, mode);
  if (choice.emptyText != 0) tui::messageBox(text(choice.emptyText));
  mode_ = choice.mode;
  rows_ = choice.rows;
  // The area under the cursor before the rebuild is looked up again, so switching modes keeps it
  // when it is still listed.
  const std::size_t row = arealist::rowOfArea(rows_, area);
  cur_ = row < rows_.size() ? row : arealist::firstArea(areas_, rows_, 0);
  // The new list is shown from its start unless keepVisible must scroll to reach the cursor.
  top_ = 0;
  keepVisible();
}

void AreaListWindow::refresh() {
  const std::size_t area = currentArea();
  const std::size_t oldRow = cur_;
  arealist::ModeChoice choice = arealist::chooseListMode(areas_, mode_);
  if (choice.emptyText != 0) tui::messageBox(text(choice.emptyText));
  mode_ = choice.mode;
  rows_ = std::move(choice.rows);
  const std::size_t row = arealist::rowOfArea(rows_, area);
  if (row < rows_.size()) {
    cur_ = row;
  } else {
    // When the old area has left the list, the cursor goes near its old row position, clamped to
    // the new list's end.
    const std::size_t near = std::min(oldRow, rows_.empty() ? 0 : rows_.size() - 1);
    cur_ = arealist::firstArea(areas_, rows_, 0);
    if (!rows_.empty()) cur_ = arealist::stepArea(areas_, rows_, near == 0 ? 0 : near - 1, 1, false);
    // stepArea returns its start row when nothing lies forward, and that row may be a separator;
    // the first area is used then.
    if (cur_ < rows_.size() && areas_[rows_[cur_]].isSeparator()) cur_ = arealist::firstArea(areas_, rows_, 0);
  }
  keepVisible();
}

void AreaListWindow::keepVisible() {
  const std::size_t page = pageRows();
  if (cur_ < top_) top_ = cur_;
  // E.g. a page of 22 with cur_ 30 gives top_ 9, putting the cursor on the last visible line.
  if (cur_ >= top_ + page) top_ = cur_ + 1 - page;
  // Show the separator just above the first area when the list starts there.
  if (top_ > 0 && top_ == cur_ && cur_ > 0 && areas_[rows_[cur_ - 1]].isSeparator()) --top_;
  // A list that fits on one page is always shown from the top.
  if (rows_.size() <= page) top_ = 0;
}

void AreaListWindow::moveTo(std::size_t row, int dir) {
  // Only real moves update lastDir_, which toggleTag follows. Search moves pass 0 and leave it
  // unchanged.
  if (row != cur_ && dir != 0) lastDir_ = dir;
  cur_ = row;
  keepVisible();
}

std::string AreaListWindow::statusText() const {
  // Empty for no area or a separator, so the status line is blanked there.
  if (cur_ >= rows_.size()) return {};
  const AreaRecord& a = areas_[rows_[cur_]];
  if (a.isSeparator()) return {};
  const bool scanned = (a.flags & areaflag::kScanned) != 0;
  // lastread is shown as 0 until the area has been scanned.
  return formatText(text(kTextStatus), {a.tag, static_cast<long>(scanned ? a.lastread : 0),
                                        static_cast<long>(a.count), static_cast<long>(a.personal)});
}

void AreaListWindow::showStatus() {
  if (status_) status_(statusText());
}

void AreaListWindow::drawHeading() {
  const std::int32_t inner = std::max(0, width - 2);
  const std::uint8_t attr = static_cast<std::uint8_t>(tui::colour(arealist::kHeadingColour));
  const std::string line =
      areaHeadingLine(layout_, [](int n) { return text(n); }, static_cast<std::size_t>(inner));
  write(0, line, attr);
  // The search text overwrites the heading from column 55 and is cut at the inner width; it is not
  // shown when the inside is 55 columns or narrower.
  if (!search_.empty() && kSearchColumn < inner)
    write(kSearchColumn, search_.substr(0, static_cast<std::size_t>(inner - kSearchColumn)),
          static_cast<std::uint8_t>(tui::colour(arealist::kSearchColour)));
  flush(1, 1, inner, 1);
}

void AreaListWindow::drawRow(std::size_t screenRow) {
  const std::int32_t inner = std::max(0, width - 2);
  const std::size_t row = top_ + screenRow;
  const std::uint8_t normal = static_cast<std::uint8_t>(tui::colour(arealist::kNormalColour));
  // Each line is blanked first, so lines past the list's end and shorter rows leave nothing from
  // the previous draw.
  fill(0, inner, ' ', normal);
  if (row < rows_.size()) {
    const AreaRecord& a = areas_[rows_[row]];
    if (a.isSeparator()) {
      const std::uint8_t attr = static_cast<std::uint8_t>(tui::colour(arealist::kSeparatorColour));
      // Separators fill the line with character 0xC4 in the separator colour, with the description
      // written from column 5.
      fill(0, inner, '\xC4', attr);
      if (inner > 5) {
        const std::string title = " " + a.description + " ";
        write(5, title.substr(0, static_cast<std::size_t>(inner - 5)), attr);
      }
    } else {
      const std::uint8_t attr =
          row == cur_ ? static_cast<std::uint8_t>(tui::colour(arealist::kCurrentColour)) : normal;
      if (row == cur_) fill(0, inner, ' ', attr);
      write(0, formatAreaRow(layout_, a, columnSwitch_, static_cast<std::size_t>(inner)), attr);
    }
  }
  flush(1, 2 + static_cast<std::int32_t>(screenRow), inner, 1);
}

void AreaListWindow::draw() {
  TFrame::draw();
  drawHeading();
  // Every page line is redrawn, including those past the list's end, which come out blank.
  for (std::size_t i = 0; i < pageRows(); ++i) drawRow(i);
  if (bar_) {
    bar_->draw();
    bar_->update(static_cast<std::int32_t>(cur_), static_cast<std::int32_t>(rows_.size()));
  }
  showStatus();
}

void AreaListWindow::toggleTag() {
  const std::size_t area = currentArea();
  if (area >= areas_.size() || areas_[area].isSeparator()) return;
  // XOR flips the tag, so the same command both tags and untags.
  areas_[area].flags ^= areaflag::kTagged;
  // In mode 1 the cursor then steps one area in the direction last travelled, so repeated tagging
  // works through the list.
  if (mode_ == arealist::kModeAll) {
    const bool wrap = (setup_.options & arealistopt::kWrap) != 0;
    moveTo(arealist::stepArea(areas_, rows_, cur_, lastDir_, wrap), lastDir_);
  }
}

std::int32_t AreaListWindow::command(std::uint16_t code) {
  using namespace areacmd;
  const bool wrap = (setup_.options & arealistopt::kWrap) != 0;
  // Every command ends a typed search, so the next typed key starts a new one.
  search_.clear();
  switch (code) {
    case kPrevious: moveTo(arealist::stepArea(areas_, rows_, cur_, -1, wrap), -1); break;
    case kNext: moveTo(arealist::stepArea(areas_, rows_, cur_, 1, wrap), 1); break;
    case kNextUnread: moveTo(arealist::nextUnreadArea(areas_, rows_, cur_), 1); break;
    case kNextGroup: moveTo(arealist::nextGroupArea(areas_, rows_, cur_), 1); break;
    case kPageDown: moveTo(arealist::pageArea(areas_, rows_, cur_, 1, pageRows()), 1); break;
    case kPageUp: moveTo(arealist::pageArea(areas_, rows_, cur_, -1, pageRows()), -1); break;
    case kFirst: moveTo(arealist::firstArea(areas_, rows_, cur_), -1); break;
    case kLast: moveTo(arealist::lastArea(areas_, rows_, cur_), 1); break;
    case kShowAll: setListMode(arealist::kModeAll); break;
    case kShowTagged: setListMode(arealist::kModeTagged); break;
    case kShowUnread: setListMode(arealist::kModeUnread); break;
    case kShowTaggedUnread: setListMode(arealist::kModeTaggedUnread); break;
    case kToggleTag: toggleTag(); break;
    case kToggleColumn: columnSwitch_ = !columnSwitch_; break;
    case kOpenReader:
      // The reader and the message list need a current area; with none the command does nothing.
      if (currentArea() < areas_.size()) return CmdShowReader;
      break;
    case kOpenList:
    case kMessageList:
      if (currentArea() < areas_.size()) return CmdShowList;
      break;
    case kQuitNow: return CmdQuit;
    case kQuit:
      // Only the main list asks before quitting; kQuitNow never asks.
      if (!setup_.mainList || tui::confirmationBox(text(kTextQuit))) return CmdQuit;
      break;
    case kScan: scan(kScanCounts); break;
    // kScanPersonal exists both in areacmd and at global scope, so each is named in full here.
    case areacmd::kScanPersonal: scan(::kScanPersonal); break;
    case kMarkRead: markRead(); break;
    case kLoadTags: loadTags(); break;
    case kSaveTags: saveTags(); break;
    case kFunctionMenu: functionMenu(); break;
    case kMacroMenu: tui::userMenu(0, 'A'); break;
    case kRunProgram:
    case kExport:
    case kShell:
      notAvailableYet();
      break;
    default: break;
  }
  return 0;
}

void AreaListWindow::key(int code) {
  if (code == kKeyF1) {
    tui::showHelp(tui::kHelpAreaList);
    return;
  }
  if (code == kKeyBackspace) {
    if (!search_.empty()) search_.pop_back();
  } else {
    // Only the low byte of the code is the character; control characters and DEL leave the search
    // as it is.
    const auto ch = static_cast<unsigned char>(code & 0xFF);
    if (ch < 0x20 || ch == 0x7F) return;  // not a character
    if (search_.size() >= arealist::kMaxSearch) return;
    search_.push_back(toUpperAscii(static_cast<char>(ch)));
  }
  // Each keystroke searches again with the whole text and passes direction 0, so lastDir_ is kept.
  // A backspace that empties the text leaves the cursor where it is.
  if (!search_.empty()) moveTo(arealist::searchArea(areas_, rows_, cur_, search_), 0);
}

std::int32_t AreaListWindow::handle(const TEvent& event) {
  std::int32_t result = 0;
  // Other kinds of event give 0, which keeps run's loop going.
  if (event.what == evCommand) result = command(static_cast<std::uint16_t>(event.code));
  else if (event.what == evKey) key(event.code);
  return result;
}

std::int32_t AreaListWindow::run() {
  draw();
  for (;;) {
    TEvent event;
    tui::keyBindings().getEvent(event, 'A');
    const std::int32_t result = handle(event);
    // The window is redrawn after every event that does not end the loop.
    if (result != 0) return result;
    draw();
  }
}

void AreaListWindow::scan(int mode) {
  std::vector<std::size_t> which;
  // Only the listed areas are scanned, separators skipped, so a filtered mode scans just what it
  // shows.
  for (const std::size_t i : rows_)
    if (!areas_[i].isSeparator()) which.push_back(i);
  ScanBox progress(status_);
  scanAreas(areas_, which, mode, scanSetup(), progress);
  // Scan results change counts and unread state, and so the rows of a filtered mode; refresh
  // rebuilds them.
  refresh();
}

void AreaListWindow::markRead() {
  const auto mark = [](AreaRecord& a) {
    if (const int code = markAreaRead(a, baseOptions()); code != 0)
      tui::messageBox(baseErrorMessage(a.tag, code));
  };
  // Arguments bound to the key come first. With none, only the current area is marked; otherwise
  // each argument picks areas through areasToMark.
  std::optional<std::string> spec = tui::keyBindings().nextArgument();
  if (!spec) {
    const std::size_t area = currentArea();
    if (area < areas_.size() && !areas_[area].isSeparator()) mark(areas_[area]);
  }
  for (; spec; spec = tui::keyBindings().nextArgument()) {
    for (const std::size_t i : areasToMark(areas_, *spec)) {
      // Escape stops marking between areas, and the list is still refreshed for the areas already
      // marked.
      if (tui::escapePressed()) return refresh();
      mark(areas_[i]);
    }
  }
  refresh();
}

void AreaListWindow::loadTags() {
  if (const auto file = tui::keyBindings().nextArgument()) {
    // A bound argument names the tag file directly; without one the slot dialog opens.
    loadTagFile(*file, areas_);
    return;
  }
  tagFileDialog(false);
}

void AreaListWindow::saveTags() {
  if (const auto file = tui::keyBindings().nextArgument()) {
    if (!saveTagFile(*file, text(kTextTagFileDescription), areas_))
      tui::messageBox(formatText(text(172), {*file}));
    return;
  }
  tagFileDialog(true);
}

void AreaListWindow::tagFileDialog(bool save) {
  const std::string& dir = config().dataDir;
  std::vector<tui::TMenuItem> items;
  std::vector<std::string> descriptions;
  for (unsigned slot = 0; slot < kTagFileSlots; ++slot) {
    // A slot without a description shows the empty-slot text, and its stored description stays
    // blank.
    const std::optional<std::string> d = tagFileDescription(tagFilePath(dir, slot));
    descriptions.push_back(d ? *d : std::string());
    tui::TMenuItem item;
    // "\b%u\b, %-50.50s": the digit is the item's hot letter. The
    // description comes from a file, so it is never a format.
    item.text = formatText("\b%u\b, %-50.50s", {slot, d ? *d : text(kTextEmptySlot)});
    // Commands are slot + 1, so that 0 can mean no choice; the range check below maps them back.
    item.command = static_cast<std::int32_t>(slot + 1);
    items.push_back(std::move(item));
  }
  std::int32_t chosen = 0;
  {
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), save ? text(246) : text(244), tui::kCentreX | tui::kCentreY,
                       std::move(items));
    chosen = menu.run();
  }
  if (chosen < 1 || chosen > static_cast<std::int32_t>(kTagFileSlots)) return;
  const unsigned slot = static_cast<unsigned>(chosen - 1);
  const std::string path = tagFilePath(dir, slot);
  if (!save) {
    loadTagFile(path, areas_);
    return;
  }
  // Saving offers the slot's current description for editing; cancelling the input saves nothing.
  std::string description = descriptions[slot];
  if (!tui::inputBox(text(kTextDescription), description, 56, nullptr, 0)) return;
  if (!saveTagFile(path, description, areas_)) tui::messageBox(formatText(text(172), {path}));
}

void AreaListWindow::setListedTags(bool on) {
  // Tagging all acts only on listed areas, while untagging all in functionMenu clears every area.
  for (const std::size_t i : rows_) {
    AreaRecord& a = areas_[i];
    if (a.isSeparator()) continue;
    if (on)
      a.flags |= areaflag::kTagged;
    else
      a.flags &= static_cast<std::uint8_t>(~areaflag::kTagged);
  }
}

void AreaListWindow::tagByPattern() {
  std::string pattern = "*";
  // Pattern tagging only adds tags, and only among listed areas; a cancelled input changes
  // nothing.
  if (!tui::inputBox(text(kTextTagPattern), pattern, 60, nullptr, 0)) return;
  for (const std::size_t i : rows_) {
    AreaRecord& a = areas_[i];
    if (!a.isSeparator() && strimatch(a.tag, pattern)) a.flags |= areaflag::kTagged;
  }
}

void AreaListWindow::functionMenu() {
  std::vector<tui::TMenuItem> items;
  for (std::int32_t i = 0; i < 6; ++i) {
    tui::TMenuItem item;
    // Texts 238 to 249 alternate item text and help, so item i takes 238 + 2i; e.g. item 3, the
    // load command, takes 244.
    item.text = text(kTextMenuFirst + 2 * i);
    // Commands run 1 to 6 in the enum's order, which the switch below relies on.
    item.command = kMenuTagAll + i;
    items.push_back(std::move(item));
  }
  std::int32_t chosen = 0;
  {
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), "", tui::kCentreX | tui::kCentreY, std::move(items));
    chosen = menu.run();
  }
  switch (chosen) {
    case kMenuTagAll: setListedTags(true); break;
    case kMenuUntagAll:
      for (AreaRecord& a : areas_) a.flags &= static_cast<std::uint8_t>(~areaflag::kTagged);
      break;
    case kMenuTagPattern: tagByPattern(); break;
    case kMenuLoad: tagFileDialog(false); break;
    case kMenuSave: tagFileDialog(true); break;
    case kMenuScan: scan(kScanCounts); break;
    default: break;
  }
}
