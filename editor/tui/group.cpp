/*
 * A window of controls. views_ owns the views, and a singly linked chain from first through each
 * next gives the order for drawing, events and focus. current is the last view inserted while
 * building, and the focused view once execute runs. Each event goes to every view whose mask
 * matches; navigation keys left unhandled then move the focus, and Esc, F10, Ctrl-Enter or any
 * command end the loop. getData and setData lay the views' data end to end in chain order.
 */
#include "editor/tui/group.h"

#include <algorithm>

#include "editor/tui/keybind.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"

namespace tui {

void getDialogEvent(TEvent& event) {
  auto& keys = keyBindings();
  // The dialog-waiting mark is set only around the wait, so bound keys come back as keys.
  keys.setDialogWaiting(true);
  keys.getEvent(event, '*');
  keys.setDialogWaiting(false);
}

TGroup::~TGroup() {
  // The views go first to last, as the chain runs.
  for (auto& v : views_) v.reset();
  // The pointers are cleared so nothing reaches views that are gone.
  first = current = nullptr;
}

void TGroup::draw() {
  TFrame::draw();
  for (TView* v = first; v != nullptr; v = v->next) v->draw();
}

void TGroup::relayout() {
  const std::int32_t x = a.x, y = a.y;
  reposition();
  // The views move by the frame's own shift: a frame going from x 15 to 10 moves each view by -5.
  for (TView* v = first; v != nullptr; v = v->next) v->move(a.x - x, a.y - y);
  draw();
  // The focused view draws again after everything else, so its cursor is the one left on screen.
  if (current != nullptr && current->focused()) current->draw();  // puts its cursor back
}

TView* TGroup::next(TView* v) {
  // null or the last view wraps to first, so Tab goes round.
  if (v == nullptr || v->next == nullptr) return first;
  return v->next;
}

TView* TGroup::previous(TView* v) {
  if (first == nullptr) return nullptr;
  TView* p = first;
  if (v == first) {
    while (p->next != nullptr) p = p->next;
    return p;
  }
  while (p->next != nullptr && p->next != v) p = p->next;
  return p;
}

bool TGroup::hasSelectable() const {
  for (const TView* v = first; v != nullptr; v = v->next)
    if (v->selectable()) return true;
  return false;
}

TView* TGroup::firstSelectableFrom(TView* v) {
  if (v == nullptr) v = first;
  // One round of the chain at most: a chain without focusable views gives none.
  for (std::size_t i = 0; v != nullptr && i < views_.size(); ++i, v = next(v))
    if (v->selectable()) return v;
  return nullptr;
}

void TGroup::focus(TView* v) {
  TView* target = firstSelectableFrom(v);
  if (target == nullptr) return;
  TView* old = current;
  // The flags change before the labels draw, so both labels show the new state. The old view
  // redraws only if it is not the target, and current changes last.
  if (old != nullptr) old->state &= ~sfFocused;
  target->state |= sfFocused;
  if (old != nullptr && old->label != nullptr) old->label->draw();
  if (target->label != nullptr) target->label->draw();
  if (old != nullptr && old != target) old->draw();
  target->gotFocus();
  target->draw();
  current = target;
}

void TGroup::selectFirst(TView* v) {
  // Acts only when called without a view and the chain is not empty; the focus flag and drawing
  // wait for execute's focus call.
  if (v != nullptr || first == nullptr) return;
  current = first;
  first->gotFocus();
}

TView* TGroup::insert(std::unique_ptr<TView> v) {
  TView* raw = v.get();
  if (first == nullptr) first = raw;
  else if (current != nullptr) current->next = raw;
  current = raw;
  raw->next = nullptr;
  // Moving by the frame's corner makes the view's relative rectangle absolute.
  raw->move(a.x, a.y);
  raw->owner = this;
  views_.push_back(std::move(v));
  return raw;
}

std::int32_t TGroup::dataSize() const {
  std::int32_t n = 0;
  for (const TView* v = first; v != nullptr; v = v->next) n += v->dataSize();
  return n;
}

void TGroup::getData(std::span<std::uint8_t> dest) {
  std::size_t at = 0;
  for (TView* v = first; v != nullptr; v = v->next) {
    // A negative data size counts as 0.
    const auto size = static_cast<std::size_t>(std::max(v->dataSize(), 0));
    if (at >= dest.size()) break;
    // The last view that fits may get a shortened span: with 10 bytes and sizes 4 and 8, the
    // second view gets bytes 4 to 9.
    v->getData(dest.subspan(at, std::min(size, dest.size() - at)));
    // at advances by the full size even when the span was cut, which ends the walk at the next
    // check.
    at += size;
  }
}

void TGroup::setData(std::span<const std::uint8_t> src) {
  std::size_t at = 0;
  for (TView* v = first; v != nullptr; v = v->next) {
    const auto size = static_cast<std::size_t>(std::max(v->dataSize(), 0));
    if (at >= src.size()) break;
    v->setData(src.subspan(at, std::min(size, src.size() - at)));
    at += size;
  }
}

void TGroup::offerEvent(TEvent& event) {
  for (TView* v = first; v != nullptr; v = v->next)
    if ((v->eventMask & static_cast<std::uint32_t>(event.what)) != 0) v->handleEvent(event);
}

std::int32_t TGroup::execute() {
  // A dialog without a focusable control could never be left by its keys.
  if (!hasSelectable()) return CmdCancel;
  // After building, current is the last view inserted, so the focus goes to it or to the first
  // focusable view after it, wrapping round.
  focus(current);
  auto hideCursor = [this] { TFrame::setCursor(0, 0, kCursorHidden); };
  for (;;) {
    TEvent event;
    if (source_) source_(event);
    else getDialogEvent(event);
    // The terminal is gone and the hang-up handler let us go on: leave.
    if (event.what == evNothing && keyboardGone()) {
      hideCursor();
      return CmdCancel;
    }
    offerEvent(event);
    // A key still present here was handled by no view.
    if (event.what == evKey) {
      switch (event.code) {
        case kbTab: case kbRight: case kbDown:
          focus(next(current));
          break;
        case kbShiftTab: case kbLeft: case kbUp: {
          TView* p = previous(current);
          // Non-focusable views are skipped backwards, for one round at most.
          for (std::size_t i = 0; p != nullptr && !p->selectable() && i < views_.size(); ++i) p = previous(p);
          focus(p);
          break;
        }
        case kbEsc:
          hideCursor();
          return CmdCancel;
        case kbF10: case kbCtrlEnter:
          hideCursor();
          return CmdOk;
        default:
          break;
      }
    } else if (event.what == evCommand) {
      // Any command a view makes ends the loop with its number.
      hideCursor();
      return event.code;
    }
  }
}

}  // namespace tui
