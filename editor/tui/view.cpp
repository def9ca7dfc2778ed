/*
 * These TView helpers hand focus and neighbour requests to the owning group, doing nothing or
 * giving nullptr without an owner, and setCursor acts only while focused.
 */
#include "editor/tui/view.h"

#include "editor/tui/group.h"

namespace tui {

void TView::setCursor(std::int32_t x, std::int32_t y, std::int32_t shape) {
  if (focused()) TDrawBuffer::setCursor(x, y, shape);
}

void TView::focusMe() {
  if (owner != nullptr) owner->focus(this);
}

TView* TView::ownerNext() { return owner != nullptr ? owner->next(owner->current) : nullptr; }

TView* TView::ownerPrevious() { return owner != nullptr ? owner->previous(owner->current) : nullptr; }

}  // namespace tui
