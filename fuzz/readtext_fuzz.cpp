// libFuzzer target: the reader's text path on any message text. Processing,
// display lines, ROT13, the hex dump and drawing must take every input
// without reading outside the text or the row, and ROT13 applied twice
// must give the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/displayline.h"
#include "editor/compose/readtext.h"
#include "editor/compose/reader/textdraw.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Hidden-line prefixes without letters, so that ROT13 cannot turn a text
// line into a hidden one.
const std::vector<std::string> kHidden{"##", "\x01" "1"};
const CharMaps kMaps;

bool inside(const DisplayLine& d, const LineList& text) {
  for (const LINE& l : text) {
    const char* b = l.text.data();
    if (d.text >= b && d.text + d.length <= b + l.text.size()) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t kind = data[0] % 6;
  const std::uint8_t show = data[1];
  const std::int32_t width = data[2] % 160;  // 0 and 1 included
  const std::uint8_t drawFlags = data[3];
  const std::string_view body(reinterpret_cast<const char*>(data + 4), size - 4);

  MsgRecord rec;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t nl = body.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? body.size() : nl + 1;
    rec.bodyLines.append(std::string(body.substr(start, end - start)));
    start = end;
  }
  ReadTextRules rules;
  rules.kind = kind;
  rules.format = baseformat::kJam;
  rules.showOptions = show;
  rules.hiddenPrefixes = &kHidden;
  rules.maps = &kMaps;
  ReadText text = processText(rec, rules);
  if (text.areaLabel.size() > kAreaLabelLimit) std::abort();

  std::vector<std::string> before;
  for (const LINE& l : text.text) before.push_back(l.text);
  rot13Text(text.text, kHidden);
  rot13Text(text.text, kHidden);
  std::size_t i = 0;
  for (const LINE& l : text.text) {
    if (l.text != before[i++]) std::abort();
  }

  const DisplayLines lines = buildDisplayLines(text.text, width, kHidden);
  TextDrawStyle style;
  style.showBlanks = (drawFlags & 1) != 0;
  style.emphasisMode = (drawFlags >> 1) & 3;
  style.search = (drawFlags & 8) != 0 ? std::string_view("e") : std::string_view();
  std::vector<tui::Cell> row(80);
  for (const DisplayLine& d : lines) {
    if (!inside(d, text.text)) std::abort();
    drawTextRow(row, drawFlags >> 4, d, style);
  }
  const DisplayLines dump = buildHexDump(text.text, "title", "heading");
  for (const DisplayLine& d : dump) drawTextRow(row, 0, d, style);

  ReaderStatus status;
  status.height = width;
  status.lineCount = static_cast<std::int32_t>(lines.size());
  status.top = static_cast<std::int32_t>(show);
  status.areaLabel = text.areaLabel;
  drawStatusRow(row, status);
  return 0;
}
