// The leaf view: a rectangle of a window that draws itself and handles events.
//
// A view is made with its rectangle relative to its group; the group's insert
// turns it into screen coordinates. All drawing (TDrawBuffer) is relative to
// the view's own top-left corner. Every control derives from TView.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/tui/drawbuffer.h"
#include "editor/tui/event.h"

namespace tui {

class TGroup;

// TView::state bits.
enum : std::uint32_t { sfVisible = 0x01, sfFocused = 0x02 };
// TView::options bits.
enum : std::uint32_t { ofSelectable = 0x10 };

class TView : public TDrawBuffer {
 public:
  explicit TView(const TRect& r) : TDrawBuffer(r) {}
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Moves the hardware cursor, only while the view has the focus.
  void setCursor(std::int32_t x, std::int32_t y, std::int32_t shape) override;
  // Called when the view receives the focus (before it is drawn).
  virtual void gotFocus() {}
  // Asks the owner to focus this view.
  virtual void focusMe();
  // The view after the owner's current one (none without owner).
  virtual TView* ownerNext();
  // The view before the owner's current one (none without owner).
  virtual TView* ownerPrevious();
  // Draws the view.
  virtual void draw() {}
  // Handles an event the owner offers (see eventMask).
  virtual void handleEvent(TEvent& event) { (void)event; }
  // Writes the view's part of a dialog record; at most dest.size() bytes.
  virtual void getData(std::span<std::uint8_t> dest) { (void)dest; }
  // Reads the view's part of a dialog record; at most src.size() bytes.
  virtual void setData(std::span<const std::uint8_t> src) { (void)src; }
  // Bytes the view contributes to a dialog record.
  virtual std::int32_t dataSize() const { return 0; }

  bool focused() const { return (state & sfFocused) != 0; }
  bool selectable() const { return (options & ofSelectable) != 0; }

  std::uint32_t state = sfVisible;
  std::uint32_t options = 0;
  std::uint32_t eventMask = 0;      // values of TEvent::what the view wants
  std::int32_t firstDraw = 1;       // 1 until fixed decoration was drawn once
  std::vector<std::uint32_t> colours;  // palette codes, for views that use a list
  TGroup* owner = nullptr;          // set by the group's insert
  TView* next = nullptr;            // next view of the owner's chain
  TView* label = nullptr;           // label linked to this control, redrawn with it
};

}  // namespace tui
