/*
 * Builds two frames centred on the screen in the message box colours, each drawn as soon as it is
 * made. The progress box starts with an empty bar, and update() rewrites its text row and then
 * adds the filled cells. escapePressed() polls the keyboard without waiting.
 */
#include "editor/tui/progressbox.h"

#include <algorithm>
#include <string>

#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"

namespace tui {

namespace {
constexpr std::int32_t kProgressWidth = 61;

TRect progressRect() {
  const std::int32_t x = (screenWidth - 60) / 2;
  const std::int32_t y = (screenHeight - 5) / 2;
  // On 80 columns x is 10, so the box covers columns 10 to 70 and four rows.
  return TRect(x, y, x + kProgressWidth - 1, y + 3);
}

TRect busyRect() {
  const auto len = static_cast<std::int32_t>(::text(139).size());
  const std::int32_t x = std::max<std::int32_t>((screenWidth - len - 3) / 2, 0);
  const std::int32_t y = (screenHeight - 3) / 2;
  return TRect(x, y, x + len + 3, y + 2);
}
}  // namespace

TProgressBox::TProgressBox() : TFrame(progressRect(), 0, 48, 49, 52) {
  draw();
  fill(0, width - 4, 0xB0, static_cast<std::uint8_t>(colour(51)));
  flush(2, 2, width - 4, 1);
}

void TProgressBox::update(std::int64_t done, std::int64_t total, std::string_view format,
                          std::initializer_list<FormatArg> args) {
  const std::int32_t inner = width - 4;
  fill(0, inner, ' ', static_cast<std::uint8_t>(colour(50)));
  const std::string line = formatText(format, args);
  write(0, std::string_view(line).substr(0, static_cast<std::size_t>(inner)), static_cast<std::uint8_t>(colour(50)));
  flush(2, 1, inner, 1);
  // Counts from the caller may be off (a base that grew meanwhile): the bar
  // never runs past its end, and a total of 0 shows nothing done.
  const std::int64_t cells = total > 0 ? std::clamp<std::int64_t>(done, 0, total) * inner / total : 0;
  if (cells > 0) {
    fill(0, static_cast<std::int32_t>(cells), 0xB2, static_cast<std::uint8_t>(colour(51)));
    flush(2, 2, static_cast<std::int32_t>(cells), 1);
  }
}

TBusyBox::TBusyBox() : TFrame(busyRect(), 0, 48, 49, 52) {
  draw();
  const std::uint8_t attr = static_cast<std::uint8_t>(colour(51));
  // The attribute in both bytes keeps marked letters in the same colour.
  writeHighlightedAt(2, 1, ::text(139), static_cast<std::uint16_t>(attr * 0x101));
}

bool escapePressed() {
  if (!keyAvailable()) return false;
  return readKey() == kbEsc;
}

}  // namespace tui
