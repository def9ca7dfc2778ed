// Labels and check boxes: controls whose text carries a hot letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/tui/view.h"

namespace tui {

// The caption of a control: drawn in the focused or normal colours of its
// control; Alt and the hot letter focuses the control. Not focusable.
class TLabel : public TView {
 public:
  // Links itself to control (the control redraws its label on focus changes).
  TLabel(const TRect& r, std::string_view text, TView* control);
  void draw() override;
  void handleEvent(TEvent& event) override;

  // Palette entries: background, focused text and hot letter, normal text
  // and hot letter.
  std::uint8_t colourIndex[5] = {16, 20, 20, 16, 20};
  std::string text;
  TView* link;
};

// "[*] text": Space (while focused) or Alt and the hot letter toggles it;
// Enter moves on to the next field. Its data is the 16-bit value, 0 or 1.
class TCheckBox : public TView {
 public:
  TCheckBox(const TRect& r, std::string_view text);
  void draw() override;
  void handleEvent(TEvent& event) override;
  // Two bytes, low byte first.
  void getData(std::span<std::uint8_t> dest) override;
  void setData(std::span<const std::uint8_t> src) override;
  std::int32_t dataSize() const override { return 2; }

  std::uint16_t value = 0;
  std::string text;
};

}  // namespace tui
