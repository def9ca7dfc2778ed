// Boxes for long operations: the progress box with a bar, the busy box and
// the Escape test polled between two items.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "editor/tui/frame.h"
#include "editor/tui/textformat.h"

namespace tui {

// A 61 x 4 box in the middle of the screen: a line of text and a bar that
// fills as the work proceeds. Deleting it gives the screen back.
class TProgressBox : public TFrame {
 public:
  TProgressBox();
  // Shows "format" filled with args in row 1 and done of total in the bar.
  void update(std::int64_t done, std::int64_t total, std::string_view format,
              std::initializer_list<FormatArg> args = {});
};

// "Please wait..." (language text 139) in a small centred box, for work
// that shows no count. Deleting it gives the screen back.
class TBusyBox : public TFrame {
 public:
  TBusyBox();
};

// Takes a waiting key, if any: true when it is Esc. Other keys taken this way
// are dropped; without a waiting key the answer is false at once.
bool escapePressed();

}  // namespace tui
