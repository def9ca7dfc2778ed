/*
 * Runs the nodelist lookup. nodelistLookup opens the configured backend, and LookupWindow runs a
 * key loop until Enter picks an entry or Esc ends it. LookupList keeps up to rows_ positions side
 * by side with their read entries, plus a cursor into them. Typed text finds the list again in
 * address order when it is a valid address, otherwise in name order. Movement keys step through
 * the backend from the first or last kept position, and draw shows the search text, the rows and
 * the cursor entry's details in the borders.
 */
#include "editor/nodelist/lookup.h"

#include <algorithm>
#include <cstdio>

#include "editor/config/settings.h"
#include "editor/nodelist/compiled/compiled.h"
#include "editor/nodelist/userlist/userlist.h"
#include "editor/nodelist/v7/v7nodelist.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/group.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"

namespace nodelist {

namespace {

constexpr int kTextPhone = 133;
constexpr int kTextNoNodelist = 173;
constexpr std::uint16_t kCtrlPgUp = 0x8400;
constexpr std::uint16_t kCtrlPgDn = 0x7600;

// The list viewer's colours: item, focused item, border, title, border style.
constexpr std::uint32_t kColourItem = 16;
constexpr std::uint32_t kColourBorder = 17;
constexpr std::uint32_t kColourTitle = 18;
constexpr std::uint32_t kColourStyle = 19;
constexpr std::uint32_t kColourFocused = 128;

bool printable(std::uint16_t code) {
  // Only the low byte is checked: bytes below 0x20 and 0x7F are not typed text.
  const std::uint8_t c = code & 0xFF;
  return c >= 0x20 && c != 0x7F;
}

std::string formatted(const char* format, std::string_view a, std::string_view b) {
  char buf[256];
  // The views are copied so that snprintf gets terminated strings; output beyond 255 bytes is cut.
  const std::string sa(a), sb(b);
  std::snprintf(buf, sizeof buf, format, sa.c_str(), sb.c_str());
  return buf;
}

}  // namespace

std::unique_ptr<NodelistBackend> openConfiguredNodelist(const Config& c) {
  // A kind not listed gives none, which nodelistLookup reports with a message box.
  switch (c.nodelistKind) {
    case nodelistkind::kCompiled: return CompiledNodelist::open(c.nodelistDir);
    case nodelistkind::kVersion7:
      return V7Nodelist::open(c.nodelistDir, c.nodelistNames[0], c.nodelistNames[1], c.nodelistFlags,
                              c.nodelistFlags2);
    case nodelistkind::kUserList: return UserList::open(c.nodelistDir);
    default: return nullptr;
  }
}

std::optional<LookupChoice> nodelistLookup(std::string_view startText) {
  std::unique_ptr<NodelistBackend> backend = openConfiguredNodelist(config());
  if (!backend) {
    tui::messageBox(text(kTextNoNodelist));
    return std::nullopt;
  }
  std::optional<LookupChoice> choice;
  {
    LookupWindow window(*backend);
    choice = window.run(startText);
  }
  return choice;
}

// ---- The list

LookupList::LookupList(NodelistBackend& backend, int rows) : backend_(backend), rows_(std::max(rows, 1)) {}

const NodeEntry* LookupList::current() const {
  // An empty list leaves cursor_ at 0 with no entries, so this gives null, which draw and run
  // treat as no entry.
  if (cursor_ < 0 || cursor_ >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(cursor_)];
}

void LookupList::setText(std::string_view text) {
  text_ = cut(text, kSearchMax);
  reposition();
}

void LookupList::setRows(int rows) {
  rows_ = std::max(rows, 1);
  if (positions_.empty()) return;
  // While positions_ is non-empty, cursor_ points into it, so the cursor entry is kept and the
  // rows are rebuilt around it for the new height.
  const NodePos at = positions_[static_cast<std::size_t>(cursor_)];
  showAround(at);
}

void LookupList::reposition() {
  // The order follows the text, so typing one more character can switch between the name and
  // address orders.
  byAddress_ = validaddr(text_);
  std::optional<NodePos> found = backend_.locate(text_, byAddress_);
  // Everything sorts before the text: the last entry is the nearest.
  if (!found) found = backend_.last(byAddress_);
  positions_.clear();
  entries_.clear();
  cursor_ = 0;
  // An empty backend leaves no rows and cursor 0.
  if (found) showAround(*found);
}

void LookupList::push_front(const NodePos& p) {
  positions_.insert(positions_.begin(), p);
  entries_.insert(entries_.begin(), backend_.entry(p));
}

void LookupList::push_back(const NodePos& p) {
  positions_.push_back(p);
  entries_.push_back(backend_.entry(p));
}

void LookupList::fill() {
  // Rows are added below first; only when the end of the order is hit are rows added above. Each
  // row added in front raises the cursor by one, keeping it on the same entry.
  while (static_cast<int>(positions_.size()) < rows_) {
    const std::optional<NodePos> n = backend_.next(positions_.back());
    if (!n) break;
    push_back(*n);
  }
  while (static_cast<int>(positions_.size()) < rows_) {
    const std::optional<NodePos> p = backend_.prev(positions_.front());
    if (!p) break;
    push_front(*p);
    ++cursor_;
  }
}

void LookupList::showAround(const NodePos& found) {
  positions_.clear();
  entries_.clear();
  push_back(found);
  cursor_ = 0;
  // Up to half the rows go above the found entry so it shows near the middle. With rows_ 5 and one
  // entry after it, two go above, one below, then fill adds one more above, and the cursor ends at
  // 3.
  for (int i = 0; i < rows_ / 2; ++i) {
    const std::optional<NodePos> p = backend_.prev(positions_.front());
    if (!p) break;
    push_front(*p);
    ++cursor_;
  }
  fill();
}

// The given entry becomes the top row, with the cursor on it.
void LookupList::showFrom(const NodePos& p) {
  positions_.clear();
  entries_.clear();
  push_back(p);
  cursor_ = 0;
  fill();
}

void LookupList::showUpTo(const NodePos& p) {
  positions_.clear();
  entries_.clear();
  push_back(p);
  cursor_ = 0;
  // The given entry becomes the bottom row, with the cursor on it; fill adds rows below only if
  // the order ran out above.
  while (static_cast<int>(positions_.size()) < rows_) {
    const std::optional<NodePos> q = backend_.prev(positions_.front());
    if (!q) break;
    push_front(*q);
    ++cursor_;
  }
  fill();
}

void LookupList::down() {
  if (positions_.empty()) return;
  // Within the kept rows only the cursor moves; on the last row the list scrolls by one entry.
  if (cursor_ + 1 < static_cast<int>(positions_.size())) {
    ++cursor_;
    return;
  }
  const std::optional<NodePos> n = backend_.next(positions_.back());
  if (!n) return;
  push_back(*n);
  // The top row is dropped to keep at most rows_ rows, and the cursor lands on the new last row.
  if (static_cast<int>(positions_.size()) > rows_) {
    positions_.erase(positions_.begin());
    entries_.erase(entries_.begin());
  }
  cursor_ = static_cast<int>(positions_.size()) - 1;
}

void LookupList::up() {
  if (positions_.empty()) return;
  if (cursor_ > 0) {
    --cursor_;
    return;
  }
  const std::optional<NodePos> p = backend_.prev(positions_.front());
  if (!p) return;
  push_front(*p);
  // Mirror of down: the bottom row is dropped and the cursor lands on the new first row.
  if (static_cast<int>(positions_.size()) > rows_) {
    positions_.pop_back();
    entries_.pop_back();
  }
  cursor_ = 0;
}

bool LookupList::key(std::uint16_t code) {
  switch (code) {
    case tui::kbUp: up(); return true;
    case tui::kbDown: down(); return true;
    case tui::kbPgUp:
      // PgUp and PgDn are rows_ single steps, so they just stop at either end of the order.
      for (int i = 0; i < rows_; ++i) up();
      return true;
    case tui::kbPgDn:
      for (int i = 0; i < rows_; ++i) down();
      return true;
    case tui::kbHome:
    case kCtrlPgUp:
      // Home and Ctrl+PgUp put the order's first entry on top; an empty order changes nothing.
      if (const auto p = backend_.first(byAddress_)) showFrom(*p);
      return true;
    case tui::kbEnd:
    case kCtrlPgDn:
      if (const auto p = backend_.last(byAddress_)) showUpTo(*p);
      return true;
    case tui::kbBack:
      // The shortened text is located again, which may also switch the order.
      if (!text_.empty()) {
        text_.pop_back();
        reposition();
      }
      return true;
    default: break;
  }
  // Unhandled keys that are not printable return false; printable keys past kSearchMax are taken
  // but ignored.
  if (!printable(code)) return false;
  if (text_.size() < kSearchMax) {
    text_ += static_cast<char>(code & 0xFF);
    reposition();
  }
  return true;
}

// ---- The window

std::string rowText(const NodeEntry& e) {
  char buf[128];
  const std::string address = getaka(e.address);
  // With the line read, the name, address and location fill three columns; otherwise the name and
  // address get two wider ones.
  if (e.lineRead)
    std::snprintf(buf, sizeof buf, " %-25.25s %-24.24s %-24.24s ", e.name.c_str(), address.c_str(),
                  e.location.c_str());
  else
    std::snprintf(buf, sizeof buf, " %-45.45s %-30.30s ", e.name.c_str(), address.c_str());
  return buf;
}

namespace {

// Rows 1 to the row above the status line; as wide as the rows need.
tui::TRect lookupRect() { return tui::TRect(0, 1, std::min(screenWidth, 80) - 2, screenHeight - 2); }

}  // namespace

// The list gets height - 4 rows: the top border, the search row, the separator and the bottom
// border take the rest.
LookupWindow::LookupWindow(NodelistBackend& backend)
    : tui::TFrame(lookupRect(), tui::kCentreX, kColourItem, kColourBorder, kColourStyle),
      list_(backend, height - 4) {}

void LookupWindow::relayout() {
  // The frame is resized to the current screen before the list gets its new row count.
  assign(lookupRect());
  place(tui::kCentreX);
  list_.setRows(height - 4);
  draw();
}

void LookupWindow::draw() {
  tui::TFrame::draw();
  const auto item = static_cast<std::uint8_t>(tui::colour(kColourItem));
  const auto focused = static_cast<std::uint8_t>(tui::colour(kColourFocused));
  const auto title = static_cast<std::uint8_t>(tui::colour(kColourTitle));
  const int inner = width - 2;
  // The separator sits below the search row, at frame row 2.
  drawSeparator(tui::TRect(a.x, a.y + 2, b.x, a.y + 2));

  fill(0, inner, ' ', item);
  write(1, list_.text(), item);
  flush(1, 1, inner, 1);

  const auto& entries = list_.entries();
  for (int row = 0; row < list_.rows(); ++row) {
    const bool isCursor = row == list_.cursor();
    const std::uint8_t attr = isCursor ? focused : item;
    fill(0, inner, ' ', attr);
    // Rows past the read entries are drawn blank; the cursor row uses the focused colour.
    if (row < static_cast<int>(entries.size())) write(0, rowText(entries[static_cast<std::size_t>(row)]), attr);
    flush(1, 3 + row, inner, 1);
  }

  // The details of the cursor entry in the borders: system and location,
  // phone above; sysop, baud rate and flags below.
  if (const NodeEntry* e = list_.current()) {
    auto put = [&](std::int32_t y, const std::string& left, const std::string& right) {
      const std::string l = " " + left + " ", r = " " + right + " ";
      const int room = inner - 2;
      // The left text gets the larger half of the room: with inner 76, room is 74, and the left
      // text gets at most 37 bytes, the right what the left leaves.
      const std::string ls = cut(l, static_cast<std::size_t>(room / 2 + room % 2));
      const std::string rs = cut(r, static_cast<std::size_t>(room - static_cast<int>(ls.size())));
      write(0, ls, title);
      flush(2, y, static_cast<std::int32_t>(ls.size()), 1);
      write(0, rs, title);
      // The right text is placed against the right border.
      flush(width - 2 - static_cast<std::int32_t>(rs.size()), y, static_cast<std::int32_t>(rs.size()), 1);
    };
    put(0, formatted("%s, %s", e->system, e->location), formatted("%s %s", text(kTextPhone), e->phone));
    put(height - 1, e->sysop, formatted("%s%s", e->baud, e->flags));
  }
  // The text cursor sits just after the typed search text.
  setCursor(2 + static_cast<std::int32_t>(list_.text().size()), 1, tui::kCursorUnderline);
}

std::optional<LookupChoice> LookupWindow::run(std::string_view startText) {
  tui::CursorRecord cursor;
  // The terminal cursor is saved here and restored after the loop, whichever way it ends.
  tui::saveCursor(cursor);
  list_.setText(startText);
  std::optional<LookupChoice> choice;
  for (;;) {
    draw();
    TEvent event;
    tui::getDialogEvent(event);
    // An empty event with the keyboard gone ends the loop like Esc, with no choice.
    if (event.what == evNothing && tui::keyboardGone()) break;
    if (event.what != evKey) continue;
    const auto code = static_cast<std::uint16_t>(event.code);
    if (code == tui::kbEsc) break;
    if (code == tui::kbEnter || code == tui::kbCtrlEnter) {
      // Enter on an empty list does nothing and the loop goes on.
      if (const NodeEntry* e = list_.current()) {
        choice = LookupChoice{e->chosenName(), e->address};
        break;
      }
      continue;
    }
    list_.key(code);
  }
  tui::restoreCursor(cursor);
  return choice;
}

}  // namespace nodelist
