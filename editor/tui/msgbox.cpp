#include "editor/tui/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/tui/group.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"

namespace tui {

namespace {

// Line count minus one and the visible length of the longest line.
struct TextSize {
  std::int32_t n = 0;
  std::int32_t w = 0;
};

TextSize measure(std::string_view text) {
  TextSize s;
  std::size_t start = 0;
  for (;;) {
    const auto nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.front() == '\x03') line.remove_prefix(1);
    s.w = std::max(s.w, visibleLength(line));
    if (nl == std::string_view::npos) break;
    ++s.n;
    start = nl + 1;
  }
  return s;
}

// Appends line broken into rows of at most width visible characters: after
// the last blank that fits (the blank goes), else at width. A centring mark
// starts every row, and a highlight that runs on at a break is switched on
// again at the start of the next row (each row starts plain).
void wrapLine(std::string_view line, std::int32_t width, std::string& out) {
  std::string_view centre;
  if (!line.empty() && line.front() == '\x03') {
    centre = line.substr(0, 1);
    line.remove_prefix(1);
  }
  bool high = false;  // highlight at the start of the row
  for (;;) {
    std::int32_t seen = 0;
    std::size_t i = 0;
    std::size_t blank = std::string_view::npos;
    bool on = high, onAtBlank = high;
    for (; i < line.size(); ++i) {
      if (line[i] == '\x08') {
        on = !on;
        continue;
      }
      if (seen == width) break;
      if (line[i] == ' ' && seen > 0) blank = i, onAtBlank = on;
      ++seen;
    }
    out += centre;
    if (high) out += '\x08';
    if (i >= line.size()) {
      out += line;
      return;
    }
    std::size_t cut = i, next = i;
    if (line[i] == ' ') {
      next = i + 1;
    } else if (blank != std::string_view::npos) {
      cut = blank;
      next = blank + 1;
      on = onAtBlank;
    }
    out += line.substr(0, cut);
    out += '\n';
    line.remove_prefix(next);
    high = on;
  }
}

// The text with every line longer than width broken over several rows.
std::string wrapText(std::string_view text, std::int32_t width) {
  std::string out;
  for (;;) {
    const auto nl = text.find('\n');
    wrapLine(text.substr(0, nl), std::max<std::int32_t>(width, 1), out);
    if (nl == std::string_view::npos) return out;
    out += '\n';
    text.remove_prefix(nl + 1);
  }
}

void printHeadless(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\x08' && c != '\x03') out += c;
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

// Keeps a box of rows rows starting at row y on the screen: moved up when it
// would run past the bottom; taller boxes start at row 0 and are cut there.
std::int32_t fitRow(std::int32_t y, std::int32_t rows) {
  if (y + rows > screenHeight) y = screenHeight - rows;
  return std::max<std::int32_t>(y, 0);
}

}  // namespace

bool screenStarted() { return !rowBuffer().empty(); }

void messageBox(std::string_view text) {
  if (!screenStarted()) {
    printHeadless(text);
    return;
  }
  // The box is w + 7 columns wide: never wider than the screen. Longer
  // lines go on over more rows rather than lose their ends.
  const std::string rows = wrapText(text, screenWidth - 7);
  auto [n, w] = measure(rows);
  w = std::clamp<std::int32_t>(w, 0, std::max<std::int32_t>(screenWidth - 7, 0));
  const std::int32_t x = std::max<std::int32_t>((screenWidth - w - 6) / 2, 0);
  const std::int32_t y = fitRow((screenHeight - 5) / 2, n + 5);
  TGroup box(TRect(x, y, x + w + 6, y + n + 4), 0, 48, 49, 52);
  box.add<TStaticText>(TRect(3, 2, w + 2, n + 2), rows, 50);
  for (const std::uint16_t key : {kbSpace, kbF10, kbEnter, kbEsc}) box.add<TKeyCommand>(TRect(0, 0, 0, 0), key, CmdOk);
  box.add<TKeyCommand>(TRect(0, 0, 0, 0), 0, 0);
  box.draw();
  box.execute();
}

bool confirmationBox(std::string_view text) {
  if (!screenStarted()) {
    printHeadless(text);
    return false;
  }
  const std::string& prompt = ::text(1);
  // The prompt sits after the last line in at least four columns; a longer
  // answer text widens the box instead of running over its border.
  const std::int32_t pw = std::max<std::int32_t>(visibleLength(prompt), 4);
  const std::string rows = wrapText(text, screenWidth - pw - 7);
  auto [n, w] = measure(rows);
  w = std::clamp<std::int32_t>(w, 0, std::max<std::int32_t>(screenWidth - pw - 7, 0));
  const std::int32_t right = w + pw + 6;  // w + 10 with a four-column prompt
  const std::int32_t x = std::max<std::int32_t>((screenWidth - right) / 2, 0);
  const std::int32_t y = fitRow((screenHeight - 4) / 2, n + 5);
  TGroup box(TRect(x, y, x + right, y + n + 4), 0, 48, 49, 52);
  box.add<TStaticText>(TRect(3, 2, w + 3, n + 3), rows, 50);
  box.add<TYesNoPrompt>(TRect(w + 4, n + 2, w + 3 + pw, n + 3), prompt);
  box.selectFirst();
  box.draw();
  return box.execute() == CmdOk;
}

}  // namespace tui
