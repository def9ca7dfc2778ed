// A pop-up menu with its own modal loop: items with hot letters, right-hand
// texts (key names), separators, items that cannot be chosen and check
// marks kept as bits of one 32-bit set.
//
// The box takes only the top-left corner of its rectangle (or is centred);
// its size follows from the title and the items. It saves the screen under
// it when made and gives it back when deleted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/frame.h"
#include "editor/tui/resize.h"
#include "editor/tui/screen.h"
#include "editor/tui/view.h"

namespace tui {

struct TMenuItem {
  std::string text;              // with 08h marks; empty for a separator
  std::string rightText;         // e.g. a key name; may be empty
  std::int32_t command = 0;
  std::uint16_t keyCode = 0;     // a key that chooses the item directly
  bool notSelectable = false;    // separators and items that cannot be chosen
  std::uint32_t checkBit = 0;    // 0, or the item's bit in the check-mark set
  bool separator() const { return text.empty(); }
};

// A separator line.
inline TMenuItem menuSeparator() { return TMenuItem{"", "", 0, 0, true, 0}; }

// The right edge m of a menu box (it spans columns 0 to m): the largest of
// the title's visible length + 6 and each item's visible length + 6, plus
// the right text's visible length + 1 where there is one; at least minWidth.
std::int32_t menuBoxWidth(std::string_view title, std::span<const TMenuItem> items, std::int32_t minWidth = 0);

class TMenuBox : public TView, public Resizable {
 public:
  // options: kCentreX and kCentreY of frame.h centre the box on the screen.
  TMenuBox(const TRect& r, std::string_view title, std::uint32_t options, std::vector<TMenuItem> items,
           std::int32_t minWidth = 0);
  // Gives the screen under the box back.
  ~TMenuBox() override;

  void draw() override;
  // Placed again for the new screen size as a frame is, and drawn.
  void relayout() override;
  void handleEvent(TEvent& event) override;
  // The data is the check-mark set (4 bytes, little-endian).
  void getData(std::span<std::uint8_t> dest) override;
  void setData(std::span<const std::uint8_t> src) override;
  std::int32_t dataSize() const override { return 4; }

  // Draws the menu and handles keys until one gives a command: an item's
  // command, CmdCancel for Esc, CmdOk for F10.
  std::int32_t run();

  std::string title;
  std::uint32_t checkMarks = 0;
  std::vector<TMenuItem> items;
  std::int32_t current = -1;  // the current item; -1 when none can be chosen

 private:
  void drawItem(std::int32_t index);
  // The next selectable item after (step 1) or before (step -1) from, wrapping.
  std::int32_t step(std::int32_t from, std::int32_t direction) const;
  std::int32_t findByKey(std::uint16_t key) const;
  // What Enter does on item index: toggle its check bit or give its command.
  void choose(std::int32_t index, TEvent& event);

  std::int32_t m_;
  std::vector<Cell> saved_;
  std::int32_t placedWidth_ = 0;  // the screen's size when it was placed
  std::int32_t placedHeight_ = 0;
};

}  // namespace tui
