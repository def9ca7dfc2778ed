// The key test screen.
#include "editor/tui/keytest.h"

#include <cstdio>
#include <string>

#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"
#include "editor/tui/terminal.h"

namespace tui {
namespace {

// Attributes for the title row, the hex code column and the key name text.
constexpr std::uint8_t kTitleAttr = 0x1F;
constexpr std::uint8_t kTextAttr = 0x07;
constexpr std::uint8_t kCodeAttr = 0x0E;

// Blanks the whole buffer row in attr before writing, so no text from an earlier, longer line is
// left behind, then flushes that single row to screen row y.
void writeRow(std::int32_t y, std::string_view text, std::uint8_t attr) {
  bufFill(0, screenWidth, ' ', attr);
  bufWrite(0, text, attr);
  bufFlush(0, y, screenWidth, 1);
}

}  // namespace

std::string describeKey(std::uint16_t code) {
  // Indexed by modifier; the loop tries the modifiers in increasing order and the first one that
  // yields a name decides the prefix, with none for the first index.
  static constexpr char kPrefix[] = {0, '@', '^', '#'};
  for (int mod = kModNone; mod <= kModShift; ++mod) {
    const std::string_view name = keyNameOf(code, mod);
    if (name.empty()) continue;
    std::string out;
    if (kPrefix[mod]) out += kPrefix[mod];
    out += name;
    return out;
  }
  // Without a named key, an Alt character is tried before a Ctrl letter, and only then the low
  // byte itself; e.g. code 0x0061 has no name and gives "a", while a low byte under 0x20 gives the
  // empty text.
  if (const std::uint8_t c = altCharOfKey(code)) return std::string{'@', static_cast<char>(c)};
  if (const std::uint8_t c = ctrlLetterOfKey(code)) return std::string{'^', static_cast<char>(c)};
  const auto ch = static_cast<std::uint8_t>(code & 0xFF);
  if (ch >= 0x20) return std::string(1, static_cast<char>(ch));
  return {};
}

int runKeyTest() {
  std::int32_t w = 80, h = 25;
  terminalSize(1, w, h);
  // Each side of the screen is capped at 255 cells, whatever size the terminal reports.
  screenInit(std::min<std::int32_t>(w, 255), std::min<std::int32_t>(h, 255));
  if (!ttyEnter(0, 1)) {
    std::fputs("The key test needs a terminal.\n", stderr);
    return 1;
  }
  keyboardInit();
  setCursorShape(kCursorHidden);
  writeRow(0, " Key test: press keys to see their codes. Esc twice ends.", kTitleAttr);
  const std::int32_t top = 2;
  std::int32_t row = top;
  bool lastWasEsc = false;
  for (;;) {
    const int key = waitKey(nullptr);
    if (key <= 0) break;  // the terminal is gone
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(key));
    // Once the rows are used up, everything from row top down scrolls up by one and the last row
    // is reused; the title row and the blank row 1 stay put.
    if (row >= screenHeight) {
      scrollUp(0, top, screenWidth, screenHeight - top);
      row = screenHeight - 1;
    }
    bufFill(0, screenWidth, ' ', kTextAttr);
    bufWrite(1, hex, kCodeAttr);
    bufWrite(7, describeKey(static_cast<std::uint16_t>(key)), kTextAttr);
    bufFlush(0, row++, screenWidth, 1);
    // The ending key is still listed first. Any other key clears lastWasEsc, so Esc, x, Esc does
    // not end the test.
    if (key == kbAltEsc || (key == kbEsc && lastWasEsc)) break;
    lastWasEsc = key == kbEsc;
  }
  present();
  ttyRestore();
  return 0;
}

}  // namespace tui
