// Simple views: static text, separator, key command and yes/no prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/tui/view.h"

namespace tui {

// Lines of text (split at '\n') in a palette code; a line that begins with
// 03h is centred. 08h switches to the highlight (a code with a high part
// gives the pair). Lines are cut at the right edge. Not focusable.
class TStaticText : public TView {
 public:
  TStaticText(const TRect& r, std::string_view text, std::uint32_t colourCode);
  void draw() override;

  std::string text;
  std::uint32_t colourCode;
};

// A line across the owner's frame, joined to its border where it touches it.
class TSeparator : public TView {
 public:
  explicit TSeparator(const TRect& r) : TView(r) {}
  void draw() override;
};

// Invisible: turns its key into its command. Made with key and command 0 it
// only gives a dialog of static texts something to focus.
class TKeyCommand : public TView {
 public:
  TKeyCommand(const TRect& r, std::uint16_t key, std::int32_t command);
  void handleEvent(TEvent& event) override;

  std::uint16_t key;
  std::int32_t command;
};

// A prompt answered with a key: j, J, y, Y, z, Z or Enter give CmdOk; n, N
// or Esc give CmdCancel.
class TYesNoPrompt : public TView {
 public:
  TYesNoPrompt(const TRect& r, std::string_view text);
  void draw() override;
  void handleEvent(TEvent& event) override;

  std::string text;
};

}  // namespace tui
