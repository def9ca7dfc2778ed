// Test driver for the screen and key layers, run in tmux by the end-to-end
// tests: "--keytest" runs the key test; "--demo" draws boxes, code page 437
// glyphs and colours and shows each decoded key on the bottom row until Esc
// twice; F5 then aborts, to check that a crash gives the terminal back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/tui/keyboard.h"
#include "editor/tui/keytest.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"
#include "editor/tui/terminal.h"

using namespace tui;

namespace {

int runDemo() {
  std::int32_t w, h;
  std::string error;
  if (!decideScreenSize(1, 0, 0, w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screenInit(w, h);
  if (!ttyEnter(0, 1)) return 1;
  keyboardInit();
  drawBox(0, 0, 40, 6, 0x1F, 2);
  bufFill(0, 38, ' ', 0x1F);
  bufWriteHighlighted(1, "Double \x08" "box\x08 on blue", 0x1E1F);
  bufFlush(1, 1, 38, 4);
  putCell(0, 3, makeCell(boxChar(14, 2), 0x1F));
  for (int x = 1; x < 39; ++x) putCell(x, 3, makeCell(boxChar(16, 2), 0x1F));
  putCell(39, 3, makeCell(boxChar(17, 2), 0x1F));
  drawBox(42, 0, 38, 6, 0x07, 1);
  std::string glyphs;
  for (int c = 1; c < 32; ++c) glyphs += static_cast<char>(c);
  glyphs += '\x7f';
  bufFill(0, 80, ' ', 0x07);
  bufWrite(0, glyphs, 0x07);
  bufFlush(43, 1, 32, 1);
  std::string high;
  for (int c = 0xB0; c <= 0xDF; ++c) high += static_cast<char>(c);
  bufWrite(0, high, 0x07);
  bufFlush(2, 7, 48, 1);
  for (int bg = 0; bg < 16; ++bg)
    for (int fg = 0; fg < 16; ++fg) putCell(2 + fg * 2, 9 + bg, makeCell('#', static_cast<std::uint8_t>(bg << 4 | fg)));
  setCursorPos(0, screenHeight - 1);
  setCursorShape(kCursorOverwrite);
  bool lastEsc = false;
  for (;;) {
    const int key = waitKey(nullptr);
    if (key <= 0) break;
    if (key == kbF1 + 0x400) std::abort();  // F5
    char line[80];
    std::snprintf(line, sizeof line, "key %04X %s", static_cast<unsigned>(key),
                  describeKey(static_cast<std::uint16_t>(key)).c_str());
    bufFill(0, screenWidth, ' ', 0x70);
    bufWrite(0, line, 0x70);
    bufFlush(40, screenHeight - 1, 40, 1);
    if (key == kbAltEsc || (key == kbEsc && lastEsc)) break;
    lastEsc = key == kbEsc;
  }
  ttyRestore();
  std::puts("demo done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--keytest") == 0) return runKeyTest();
  if (argc > 1 && std::strcmp(argv[1], "--demo") == 0) return runDemo();
  std::fprintf(stderr, "usage: termdrive --keytest | --demo\n");
  return 2;
}
