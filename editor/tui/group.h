// A window of controls: a frame with a chain of views, keyboard focus and
// the modal loop that runs a dialog.
//
// Controls are inserted in the order the focus is to visit them; the group
// owns them and deletes them (first to last) before its frame gives the
// screen back. Groups are not nested: a prompt opened from a control is a
// group of its own, executed from inside the outer one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "editor/tui/frame.h"
#include "editor/tui/view.h"

namespace tui {

// Where a modal loop takes its events from.
using EventSource = std::function<void(TEvent&)>;

// The next event of a dialog: key context '*', with the dialog-waiting mark
// set so that bound keys stay keys.
void getDialogEvent(TEvent& event);

class TGroup : public TFrame {
 public:
  using TFrame::TFrame;
  // Deletes the views, first to last; then the frame restores the screen.
  ~TGroup() override;

  // Draws the frame, then every view in chain order.
  void draw() override;
  // Places the window again as a frame does, its views moving with it, and
  // draws it with the focused view's cursor.
  void relayout() override;
  // The view after v, or first when v is the last (none for an empty chain).
  virtual TView* next(TView* v);
  // The view before v; for first, the last one.
  virtual TView* previous(TView* v);
  // Gives the focus to v, or to the first focusable view after it; does
  // nothing when the chain has no focusable view.
  virtual void focus(TView* v);
  // With no argument: current = first, and first's got focus.
  virtual void selectFirst(TView* v = nullptr);
  // Appends v to the chain and makes its rectangle absolute; returns it.
  virtual TView* insert(std::unique_ptr<TView> v);
  // Each view's data at the destination in chain order, then the next view's
  // right after it; a view never writes past the end of dest.
  virtual void getData(std::span<std::uint8_t> dest);
  // The same, reading.
  virtual void setData(std::span<const std::uint8_t> src);
  // Gives the event to every view whose event mask shares a bit with what.
  virtual void offerEvent(TEvent& event);
  // The modal loop: returns the command that ends it (CmdCancel at once when
  // no view can take the focus).
  virtual std::int32_t execute();

  // Inserts a view made here and returns it with its own type.
  template <class V, class... Args>
  V* add(Args&&... args) {
    auto v = std::make_unique<V>(std::forward<Args>(args)...);
    V* raw = v.get();
    insert(std::move(v));
    return raw;
  }

  // Bytes of the dialog record: the sum of the views' data sizes.
  std::int32_t dataSize() const;
  // Where execute takes its events (default: getDialogEvent).
  void setEventSource(EventSource source) { source_ = std::move(source); }
  // True when some view can take the focus.
  bool hasSelectable() const;

  TView* first = nullptr;
  TView* current = nullptr;  // the focused view; while building, the last inserted

 private:
  TView* firstSelectableFrom(TView* v);
  std::vector<std::unique_ptr<TView>> views_;
  EventSource source_;
};

}  // namespace tui
