/*
 * Builds a modal menu whose size comes from menuBoxWidth and whose place is the given corner or
 * the screen centre; it keeps the screen beneath it until it is deleted or placed again. step()
 * walks the selectable items with wrap-around, and findByKey() maps a key to an item. choose()
 * either toggles a check bit or turns the event into the item's command. run() feeds events to
 * handleEvent until one becomes a command.
 */
#include "editor/tui/menubox.h"

#include <algorithm>

#include "common/le.h"
#include "common/strutil.h"
#include "editor/tui/frame.h"
#include "editor/tui/group.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"

namespace tui {

namespace {
// Single cell codes for drawItem: the first goes in front of a checked item's text, the second
// fills a separator row.
constexpr std::uint8_t kCheckMark = 0xFB;
constexpr std::uint8_t kLine = 0xC4;
}  // namespace

// Example: a title of 4 visible characters needs 10; an item of 4 with a right text of 6 needs 4 +
// 6 + 6 + 1 = 17, so the result is 17 unless minWidth is larger.
std::int32_t menuBoxWidth(std::string_view title, std::span<const TMenuItem> items, std::int32_t minWidth) {
  std::int32_t m = std::max(visibleLength(title) + 6, minWidth);
  for (const TMenuItem& item : items) {
    std::int32_t need = 6;
    if (!item.separator()) {
      need = visibleLength(item.text) + 6;
      if (!item.rightText.empty()) need += visibleLength(item.rightText) + 1;
    }
    m = std::max(m, need);
  }
  return m;
}

TMenuBox::TMenuBox(const TRect& r, std::string_view t, std::uint32_t opts, std::vector<TMenuItem> list,
                   std::int32_t minWidth)
    : TView(r), title(t), items(std::move(list)) {
  options |= ofSelectable;
  eventMask = evKey;
  m_ = menuBoxWidth(title, items, minWidth);
  const auto rows = static_cast<std::int32_t>(items.size()) + 2;
  std::int32_t x = r.a.x, y = r.a.y;
  // The box is m_ + 1 columns wide: on 80 columns with m_ 17, x is (80 - 18) / 2 = 31.
  if ((opts & kCentreX) != 0) x = (screenWidth - (m_ + 1)) / 2;
  if ((opts & kCentreY) != 0) y = (screenHeight - rows) / 2;
  assign(x, y, x + m_, y + rows - 1);
  saved_ = saveRect(a.x, a.y, width, height);
  placedWidth_ = screenWidth;
  placedHeight_ = screenHeight;
  // The first selectable item from index 0 on, or -1 when there is none.
  current = step(-1, 1);
}

void TMenuBox::relayout() {
  const std::int32_t x = keepPlace(a.x, width, placedWidth_, screenWidth);
  const std::int32_t y = keepPlace(a.y, height, placedHeight_, screenHeight);
  assign(x, y, x + width - 1, y + height - 1);
  // The screen under the new place is saved anew, and the screen size is recorded so the next
  // resize starts from this placement.
  saved_ = saveRect(a.x, a.y, width, height);
  placedWidth_ = screenWidth;
  placedHeight_ = screenHeight;
  draw();
}

TMenuBox::~TMenuBox() { restoreRect(a.x, a.y, width, height, saved_); }

std::int32_t TMenuBox::step(std::int32_t from, std::int32_t direction) const {
  const auto n = static_cast<std::int32_t>(items.size());
  for (std::int32_t i = 1; i <= n; ++i) {
    // Adding n before the second modulo keeps the index non-negative: with n 5, from 0 and
    // direction -1, the first try is 4. With no items the loop never runs, so there is no modulo
    // by zero.
    const std::int32_t at = ((from + direction * i) % n + n) % n;
    if (!items[static_cast<std::size_t>(at)].notSelectable) return at;
  }
  return -1;
}

void TMenuBox::drawItem(std::int32_t index) {
  const TMenuItem& item = items[static_cast<std::size_t>(index)];
  const std::int32_t cells = m_ - 3;
  const bool isCurrent = index == current && focused();
  std::uint16_t pair;
  if (item.notSelectable) {
    const auto e45 = static_cast<std::uint8_t>(colour(45));
    // Both halves are the same, so the hot letters of an unselectable item do not stand out.
    pair = static_cast<std::uint16_t>(e45 | e45 << 8);
  } else if (isCurrent) {
    const auto e44 = static_cast<std::uint8_t>(colour(44));
    // The hot letter takes entry 46's foreground on entry 44's background: 0x70 and 0x14 give
    // 0x74.
    const auto hot = static_cast<std::uint8_t>((e44 & 0xF0) | (colour(46) & 0x0F));
    pair = static_cast<std::uint16_t>(e44 | hot << 8);
  } else {
    pair = colour(0x2E29);  // entry 41, hot letters in entry 46
  }
  const auto attr = static_cast<std::uint8_t>(pair & 0xFF);
  fill(0, cells, item.separator() ? kLine : ' ', attr);
  if (!item.separator()) {
    if (item.checkBit != 0 && (checkMarks & item.checkBit) != 0) fill(0, 1, kCheckMark, attr);
    writeHighlighted(1, item.text, pair);
    if (!item.rightText.empty())
      writeHighlighted(m_ - 5 - visibleLength(item.rightText) + 1, item.rightText, pair);
  }
  flush(2, index + 1, cells, 1);
  if (isCurrent) setCursor(2, index + 1, kCursorHidden);
}

void TMenuBox::draw() {
  const auto inside = static_cast<std::uint8_t>(colour(42));
  fill(0, width, ' ', inside);
  flush(0, 0, width, height);
  box(1, 0, m_ - 1, height, inside, static_cast<std::int32_t>(colour(47) & 0xFF));
  if (!title.empty()) {
    const auto c43 = colour(43);
    writeHighlightedAt((m_ + 1 - visibleLength(title)) / 2, 0, title,
                       static_cast<std::uint16_t>((c43 & 0xFF) | (c43 & 0xFF) << 8));
  }
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(items.size()); ++i) drawItem(i);
}

std::int32_t TMenuBox::findByKey(std::uint16_t key) const {
  auto find = [this](auto&& match) -> std::int32_t {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!items[i].notSelectable && match(items[i])) return static_cast<std::int32_t>(i);
    return -1;
  };
  std::int32_t found = find([key](const TMenuItem& it) { return it.keyCode == key; });
  if (found >= 0) return found;
  // A zero low byte means an Alt key and gives its letter; printable codes are upper-cased;
  // control codes match no hot letter.
  const auto c = static_cast<std::uint8_t>(key & 0xFF);
  std::uint8_t letter = 0;
  if (c == 0)
    letter = altCharOfKey(key);
  else if (c >= 32)
    letter = static_cast<std::uint8_t>(toUpperAscii(static_cast<char>(c)));
  if (letter == 0) return -1;
  // When letters repeat, the first selectable item in list order wins.
  return find([letter](const TMenuItem& it) { return hotLetter(it.text) == letter; });
}

void TMenuBox::choose(std::int32_t index, TEvent& event) {
  TMenuItem& item = items[static_cast<std::size_t>(index)];
  if (item.checkBit != 0) {
    checkMarks ^= item.checkBit;
    drawItem(index);
    // Clearing the event keeps the menu open after a toggle, while a command ends run().
    event.clear();
  } else {
    event.command(item.command);
  }
}

void TMenuBox::handleEvent(TEvent& event) {
  if (event.what != evKey || !focused()) return;
  const auto key = static_cast<std::uint16_t>(event.code);
  if (key == kbEsc) {
    event.command(CmdCancel);
  } else if (key == kbF10) {
    event.command(CmdOk);
  } else if (key == kbEnter || key == kbSpace) {
    if (current >= 0)
      choose(current, event);
    else
      event.clear();
  } else if (key == kbUp || key == kbDown) {
    const std::int32_t old = current;
    current = step(current, key == kbUp ? -1 : 1);
    if (old >= 0) drawItem(old);
    if (current >= 0) drawItem(current);
    event.clear();
  } else if (const std::int32_t found = findByKey(key); found >= 0) {
    const std::int32_t old = current;
    current = found;
    // The old row is redrawn without the highlight unless it is the one being chosen.
    if (old >= 0 && old != found) drawItem(old);
    drawItem(found);
    choose(found, event);
  }
}

void TMenuBox::getData(std::span<std::uint8_t> dest) {
  if (dest.size() >= 4) le::put32(dest.data(), checkMarks);
}

void TMenuBox::setData(std::span<const std::uint8_t> src) {
  if (src.size() >= 4) checkMarks = le::get32(src.data());
}

std::int32_t TMenuBox::run() {
  state |= sfFocused;
  draw();
  for (;;) {
    TEvent event;
    getDialogEvent(event);
    if (event.what == evNothing && keyboardGone()) return CmdCancel;
    handleEvent(event);
    if (event.what == evCommand) {
      state &= ~sfFocused;
      return event.code;
    }
  }
}

}  // namespace tui
