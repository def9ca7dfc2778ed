/*
 * Shows items as rows inside a frame and keeps focusIndex and top in step, so the focused item
 * stays among the rows(). draw() paints the frame and the scroll indicator only while firstDraw is
 * set, then every row and the title. popup() runs the same view modally with a temporary
 * indicator, and afterwards puts back the screen, the cursor and the caller's indicator.
 */
#include "editor/tui/listviewer.h"

#include "common/le.h"
#include "editor/tui/group.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"

namespace tui {

TListViewer::TListViewer(const TRect& r, std::string_view t, TLIST* list, TScrollBar* bar)
    : TView(r), title(t), items(list), scrollBar(bar) {
  colours = {18, 17, 16, 128, 17, 19};
  options |= ofSelectable;
  eventMask = evKey;
}

TListViewer::~TListViewer() = default;

std::int32_t TListViewer::itemCount() const { return items != nullptr ? items->count() : 0; }

void TListViewer::drawItem(std::int32_t index, std::uint8_t attr) {
  if (items == nullptr || index < 0 || index >= items->count()) return;
  const auto* text = static_cast<const char*>(items->getItem(index));
  if (text != nullptr) write(1, text, attr);
}

void TListViewer::drawTitle() {
  if (title.empty()) return;
  // A plain colour code gives no highlight: marked letters keep the colour.
  std::uint16_t pair = colour(code(kListTitle));
  // Example: a code of 0x0017 becomes 0x1717.
  if ((pair >> 8) == 0) pair = static_cast<std::uint16_t>(pair | (pair & 0xFF) << 8);
  writeHighlightedAt(2, 0, title, pair);
}

void TListViewer::focusItem(std::int32_t index) {
  ListPosition pos{index, top};
  keepFocusVisible(itemCount(), rows(), pos);
  focusIndex = pos.focus;
  top = pos.top;
}

void TListViewer::draw() {
  const std::int32_t count = itemCount();
  if (firstDraw != 0) {
    // The frame starts at row 1 and is height rows tall, so its bottom edge falls one row below
    // the rectangle.
    box(0, 1, width, height, static_cast<std::uint8_t>(colour(code(kListBorder))),
        static_cast<std::int32_t>(colour(code(kListStyle)) & 0xFF));
    if (scrollBar != nullptr) scrollBar->draw();
    firstDraw = 0;
  }
  if (scrollBar != nullptr) scrollBar->update(focusIndex, count);
  const auto itemAttr = static_cast<std::uint8_t>(colour(code(kListItem)));
  const auto focusAttr = static_cast<std::uint8_t>(colour(code(kListFocused)));
  for (std::int32_t row = 0; row < rows(); ++row) {
    const std::int32_t index = top + row;
    // Without focus, the focused row is drawn like any other row.
    const std::uint8_t attr = index == focusIndex && focused() ? focusAttr : itemAttr;
    // With width 20, the row buffer's cells 0 to 17 are flushed to columns 1 to 18, between the
    // borders at columns 0 and 19.
    fill(0, width - 2, ' ', attr);
    if (index < count) drawItem(index, attr);
    flush(1, row + 2, width - 2, 1);
  }
  drawTitle();
  setCursor(2, focusIndex - top + 2, kCursorUnderline);
}

void TListViewer::handleEvent(TEvent& event) {
  if (event.what != evKey || !focused()) return;
  const auto key = static_cast<std::uint16_t>(event.code);
  if (key == kbEnter) {
    event.command(CmdFileChosen);
    event.infoIndex = focusIndex;
    return;
  }
  ListPosition pos{focusIndex, top};
  // Keys that moveListFocus does not take leave the event untouched for other views.
  if (!moveListFocus(key, itemCount(), rows(), rows(), pos)) return;
  focusIndex = pos.focus;
  top = pos.top;
  draw();
  event.clear();
}

void TListViewer::getData(std::span<std::uint8_t> dest) {
  if (dest.size() >= 4) le::put32(dest.data(), static_cast<std::uint32_t>(focusIndex));
}

void TListViewer::setData(std::span<const std::uint8_t> src) {
  // Going through focusItem clamps the stored index; nothing is redrawn.
  if (src.size() >= 4) focusItem(static_cast<std::int32_t>(le::get32(src.data())));
}

std::int32_t TListViewer::popup() {
  // One row more than the rectangle, to cover the bottom border drawn below it.
  const std::vector<Cell> saved = saveRect(a.x, a.y, width, height + 1);
  CursorRecord cursor;
  saveCursor(cursor);
  TScrollBar* const oldBar = scrollBar;
  popupBar_ = std::make_unique<TScrollBar>(TRect(b.x, a.y + 2, b.x, a.y + height - 2), code(kListBorder));
  scrollBar = popupBar_.get();
  state |= sfFocused;
  firstDraw = 1;
  focusItem(focusIndex);
  draw();
  std::int32_t result = -1;
  for (;;) {
    TEvent event;
    getDialogEvent(event);
    // A closed keyboard ends the run as Esc does, with -1.
    if (event.what == evNothing && keyboardGone()) break;
    if (event.what == evKey && event.code == kbEsc) break;
    handleEvent(event);
    if (event.what == evCommand && event.code == CmdFileChosen) {
      result = focusIndex;
      break;
    }
  }
  state &= ~sfFocused;
  // The caller's indicator comes back before the temporary one is freed, so scrollBar never points
  // to a deleted object.
  scrollBar = oldBar;
  popupBar_.reset();
  restoreRect(a.x, a.y, width, height + 1, saved);
  restoreCursor(cursor);
  return result;
}

}  // namespace tui
