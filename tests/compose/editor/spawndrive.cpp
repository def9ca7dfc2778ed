// Test program: spawn in a real terminal. Shows a screen with "BEFORE" on
// it, runs the program with the options given, then writes "AFTER" on the
// bottom row and waits for a key.
//
// Usage: spawndrive <options (decimal)> <program> [argument text]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/tui/keyboard.h"
#include "editor/tui/screen.h"
#include "editor/tui/spawn.h"
#include "editor/tui/terminal.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spawndrive <options> <program> [arguments]\n");
    return 2;
  }
  std::int32_t w, h;
  std::string error;
  if (!tui::decideScreenSize(1, 0, 0, w, h, error)) return 1;
  tui::screenInit(w, h);
  if (!tui::ttyEnter(0, 1)) return 1;
  tui::keyboardInit();
  tui::bufFill(0, w, ' ', 0x1F);
  tui::bufWrite(2, "BEFORE", 0x1F);
  tui::bufFlush(0, 2, w, 1);
  tui::present();
  const auto options = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const tui::SpawnResult r = tui::spawn(argv[2], argc > 3 ? argv[3] : "", options);
  tui::bufFill(0, w, ' ', 0x70);
  tui::bufWrite(0, r.started ? "AFTER started" : "AFTER failed", 0x70);
  tui::bufFlush(0, h - 1, w, 1);
  tui::waitKey([] { return -1; });
  tui::ttyRestore();
  return 0;
}
