// The key test mode: shows the code of every key pressed, so users can see
// what their terminal sends. Needs no configuration and no language file.
#pragma once

#include <cstdint>
#include <string>

namespace tui {

// "F1", "^Left", "@X", "a": a readable name of a key code (empty if none).
std::string describeKey(std::uint16_t code);

// Takes over the terminal and lists one line per key, "3B00  F1", until Esc
// is pressed twice in a row (Alt-Esc, which is Esc twice in quick
// succession, counts as both). Returns the exit code: 0, or 1 when there is
// no terminal.
int runKeyTest();

}  // namespace tui
