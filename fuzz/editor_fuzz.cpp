// libFuzzer target: the internal editor on any text with any sequence of
// keys. Input: a width byte, the text (up to a 0xFF byte), then one byte
// per step: a character typed, or one of the editing and moving commands.
// Every step must keep the cursor on a line of the text within its length,
// and the leaving rules must leave no line with a line end inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/compose/editor/editorcmds.h"
#include "editor/compose/editor/texteditor.h"
#include "editor/msgbase/textlines.h"
#include "editor/tui/screen.h"

namespace {

using namespace editorcmd;

// The commands that need no dialog.
constexpr std::uint16_t kCommands[] = {
    kCharLeft,   kCharRight,  kWordLeft,     kWordRight,    kLineUp,       kLineDown,     kPageUp,
    kPageDown,   kLineStart,  kLineEnd,      kTextStart,    kTextEnd,      kToggleInsert, kNewLine,
    kTab,        kDeleteChar, kBackspace,    kDeleteToEnd,  kDeleteLine,   kUndelete,     kDeleteQuotes,
    kReformatQuote, kUpperLine, kLowerLine,  kSwapCaseLine, kRot13Line,    kMarkBlock,    kCutBlock,
    kPaste,      kDeleteBlock,
};
constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const bool screen = (tui::screenInit(80, 25), true);
  (void)screen;
  const std::int32_t width = 2 + data[0] % 120;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\xFF');
  const std::string_view body = rest.substr(0, split);
  const std::string_view keys = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

  LineList text = textToLines(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  EditorArea area;
  area.width = width;
  area.displayOptions = static_cast<std::uint8_t>(data[0] & 0x81);
  TextEditor ed(tui::TRect(0, 0, 79, 23), area, "korved.msg");
  ed.start(text, 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto k = static_cast<std::uint8_t>(keys[i]);
    if (k >= 0xC0) {
      ed.command(kCommands[(k - 0xC0) % kCommandCount]);
    } else if (k != 10 && k != 13) {
      ed.typeChar(k);
    }
    // The cursor is on a line of the text, within it.
    bool found = false;
    for (const LINE& l : text) found = found || &l == ed.current();
    check(found);
    const std::size_t len = ed.current()->text.size();
    check(ed.column() >= 1 && static_cast<std::size_t>(ed.column()) <= len + 1);
    ed.draw();
  }
  ed.finish();
  for (const LINE& l : text) {
    const std::size_t nl = l.text.find('\n');
    check(nl == std::string::npos || nl + 1 == l.text.size());
  }
  TextEditor::clipboard().reset();
  TextEditor::undoList().clear();
  return 0;
}
