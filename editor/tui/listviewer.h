// A framed, scrolled list with a focused item, and its pop-up run.
//
// The viewer uses its rectangle as: row 0 the title, row 1 the top border,
// rows 2 to height - 1 the items (height - 2 of them); the bottom border is
// drawn in the row below the rectangle. The items come from a TLIST of texts
// by default; views over other data override itemCount() and drawItem().
// Enter turns into CmdFileChosen with the focused index as infoIndex.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/tlist.h"
#include "editor/tui/listnav.h"
#include "editor/tui/scrollbar.h"
#include "editor/tui/view.h"

namespace tui {

// Indexes into TListViewer::colours.
enum : std::size_t { kListTitle = 0, kListBorder, kListItem, kListFocused, kListSpare, kListStyle };

class TListViewer : public TView {
 public:
  // items (texts) and bar are not owned; bar may be none. An inserted
  // scroll indicator belongs to the same group as the viewer.
  TListViewer(const TRect& r, std::string_view title, TLIST* items, TScrollBar* bar);
  ~TListViewer() override;

  // The first time also the border and the indicator's arrows; then the
  // indicator, every item row and the title.
  void draw() override;
  // While focused: Enter chooses, the navigation keys move the focus.
  void handleEvent(TEvent& event) override;
  // The data is the focused index (4 bytes, little-endian).
  void getData(std::span<std::uint8_t> dest) override;
  void setData(std::span<const std::uint8_t> src) override;
  std::int32_t dataSize() const override { return 4; }

  // Number of items shown.
  virtual std::int32_t itemCount() const;
  // Composes item index in the row buffer, whose cell 0 is column 1 of the
  // viewer (default: the item's text from cell 1).
  virtual void drawItem(std::int32_t index, std::uint8_t attr);
  // Writes the title row.
  virtual void drawTitle();

  // Focuses item index (clamped) and keeps it visible; no redraw.
  void focusItem(std::int32_t index);
  // Rows of items shown.
  std::int32_t rows() const { return height - 2; }

  // Runs the viewer on its own, outside a group (its rectangle is then in
  // screen coordinates): the screen under it comes back afterwards. Returns
  // the chosen index, or -1 on Esc.
  std::int32_t popup();

  std::string title;
  TLIST* items;
  TScrollBar* scrollBar;
  std::int32_t focusIndex = 0;  // the focused item
  std::int32_t top = 0;         // the item in the first row

 protected:
  // Palette code i of colours.
  std::uint32_t code(std::size_t i) const { return i < colours.size() ? colours[i] : 0; }

 private:
  std::unique_ptr<TScrollBar> popupBar_;
};

}  // namespace tui
