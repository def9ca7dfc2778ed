/*
 * Draws the simple views: static text as plain or centred lines, a separator that its owner draws,
 * an invisible view that turns one key into a command, and a yes/no prompt that turns single keys
 * into CmdOk or CmdCancel.
 */
#include "editor/tui/statictext.h"

#include <algorithm>

#include "editor/tui/group.h"
#include "editor/tui/keynames.h"

namespace tui {

TStaticText::TStaticText(const TRect& r, std::string_view t, std::uint32_t code)
    : TView(r), text(t), colourCode(code) {}

void TStaticText::draw() {
  const std::uint16_t pair = colour(colourCode);
  // Without a high byte the low byte is doubled, so highlighted text looks the same as plain text:
  // a pair of 1Eh gives 1E1Eh.
  const std::uint16_t attrs = (colourCode >> 8) != 0 ? pair : static_cast<std::uint16_t>((pair & 0xFF) * 0x101);
  // The rectangle is blanked first, so the cells that no line reaches are shown as spaces.
  fill(0, width, ' ', static_cast<std::uint8_t>(pair & 0xFF));
  flush(0, 0, width, height);
  std::string_view rest = text;
  for (std::int32_t row = 0; row < height; ++row) {
    const auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    std::int32_t x = 0;
    if (!line.empty() && line.front() == '\x03') {
      line.remove_prefix(1);
      x = std::max<std::int32_t>((width - visibleLength(line)) / 2, 0);
    }
    // A view never draws outside its rectangle.
    writeHighlighted(0, line, attrs);
    flush(x, row, std::min(visibleLength(line), width - x), 1);
    // A text with no further '\n' ends here, and the rows below keep their blanks.
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
}

void TSeparator::draw() {
  if (owner != nullptr) owner->drawSeparator(*this);
}

TKeyCommand::TKeyCommand(const TRect& r, std::uint16_t k, std::int32_t cmd) : TView(r), key(k), command(cmd) {
  eventMask = evKey;
  // Only a view made with key 0 and command 0 is focusable, so that a dialog of static texts has
  // something to hold the focus; handleEvent ignores key 0.
  if (k == 0 && cmd == 0) options |= ofSelectable;
}

void TKeyCommand::handleEvent(TEvent& event) {
  if (key != 0 && event.what == evKey && event.code == key) event.command(command);
}

TYesNoPrompt::TYesNoPrompt(const TRect& r, std::string_view t) : TView(r), text(t) {
  options |= ofSelectable;
  eventMask = evKey;
}

void TYesNoPrompt::draw() {
  const auto attr = static_cast<std::uint8_t>(colour(50));
  const std::int32_t len = visibleLength(text);
  fill(0, std::max(width, len), ' ', attr);
  write(0, text, attr);
  flush(0, 0, std::max(width, len), 1);
  setCursor(len, 0, kCursorUnderline);
}

void TYesNoPrompt::handleEvent(TEvent& event) {
  if (event.what != evKey) return;
  const auto ch = static_cast<char>(event.code & 0xFF);
  // Keys whose low byte is zero carry no character, so they can match only Enter or Esc.
  const bool charKey = (event.code & 0xFF) != 0;
  if (event.code == kbEnter || (charKey && std::string_view("jJyYzZ").find(ch) != std::string_view::npos))
    event.command(CmdOk);
  else if (event.code == kbEsc || (charKey && (ch == 'n' || ch == 'N')))
    event.command(CmdCancel);
}

}  // namespace tui
