// Screen size rules and what happens without a terminal.
#include "editor/tui/terminal.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

TEST(ScreenSize, CommandLineWinsAndLimitsHold) {
  struct Case {
    std::int32_t cmdW, cmdH, w, h;
    bool ok;
  };
  // fd -1 is no terminal: its size is unknown, so 80x25 unless given.
  static constexpr Case kCases[] = {
      {0, 0, 80, 25, true},     {132, 50, 132, 50, true}, {300, 300, 255, 255, true},
      {79, 0, 79, 25, false},   {0, 23, 80, 23, false},   {80, 24, 80, 24, true},
  };
  for (const auto& c : kCases) {
    std::int32_t w = 0, h = 0;
    std::string error;
    EXPECT_EQ(decideScreenSize(-1, c.cmdW, c.cmdH, w, h, error), c.ok) << c.cmdW << "x" << c.cmdH;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
}

TEST(Terminal, NoTerminalIsRefusedAndRestoreIsHarmless) {
  std::int32_t w = 0, h = 0;
  EXPECT_FALSE(terminalSize(-1, w, h));
  EXPECT_FALSE(ttyEnter(-1, -1));
  EXPECT_FALSE(ttyActive());
  ttyRestore();  // nothing taken over: nothing to give back, nothing written
  ttyRestore();
  present();
  EXPECT_FALSE(ttyActive());
}

}  // namespace
}  // namespace tui
