// The area pick list: a window over the areas of the area list in which the
// user chooses one area, as copying, moving, forwarding and the search do.
//
// It shows the rows of the area list (every area and separator, in list
// order, each area in the configured column layout) under the heading line,
// the given area preselected. Up, Down, PgUp, PgDn, Home and End move over
// the areas; typing searches the tags as the area list does (Backspace takes
// a character back); Enter chooses, Esc cancels.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/config/area.h"
#include "editor/config/arealist/arealayout.h"
#include "editor/config/arealist/arealistmode.h"
#include "editor/tui/frame.h"

class AreaPickList : public tui::TFrame {
 public:
  // The window over r (screen coordinates) for areas, with the area of
  // index preselected (the first area when index names none, or a
  // separator). The areas must outlive the window. layout: the column
  // layout text; empty for the built-in one.
  AreaPickList(const tui::TRect& r, std::span<const AreaRecord> areas, std::size_t preselected,
               const std::string& layout = {});

  // What a key did.
  enum class Result { kGoOn, kChosen, kCancelled };
  Result key(int code);

  // Runs the window until Enter or Esc: the chosen area's index, or -1.
  std::int32_t run();

  void draw() override;

  // Index of the area under the cursor (areas.size() when there is none).
  std::size_t currentArea() const;
  const std::string& searchText() const { return search_; }
  std::size_t topRow() const { return top_; }
  // Rows of areas shown at once.
  std::size_t pageRows() const;

 private:
  void moveTo(std::size_t row);
  void drawRow(std::size_t screenRow);

  std::span<const AreaRecord> areas_;
  AreaLayout layout_;
  arealist::Rows rows_;
  std::size_t cur_ = 0;
  std::size_t top_ = 0;
  std::string search_;
};

// Shows the pick list over r with the area of index preselected and
// returns the index of the chosen area, or -1 when it was cancelled (or
// there is no area to choose). Uses the configured column layout.
std::int32_t pickArea(std::span<const AreaRecord> areas, std::size_t preselected, const tui::TRect& r);
