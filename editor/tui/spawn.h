// Running other programs (the external editor, tools, the command shell)
// with the screen given to them and taken back afterwards.
//
// No shell is involved: the program is looked up along PATH by execvp and
// gets the words of its argument text (cmdwords.h). The terminal is given
// back before the child runs and taken again afterwards with a full
// repaint; the screen's cells and the cursor are restored. The child starts
// with every signal at its default action and an empty signal mask, and it
// inherits no descriptor but 0, 1 and 2 (ours are all close-on-exec; any
// others the program was started with are closed in the child). A
// program that cannot be started is told to the parent through a
// close-on-exec pipe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// Spawn options: bits that add themselves; a value with any of the bits
// F000h removes the option given by its low 12 bits.
inline constexpr std::uint32_t kSpawnCls = 0x0001;           // clear the screen first
inline constexpr std::uint32_t kSpawnPause = 0x0002;         // wait for a key after the program
inline constexpr std::uint32_t kSpawnPauseOnError = 0x0004;  // wait for a key when it did not start
inline constexpr std::uint32_t kSpawnSwap = 0x0008;          // accepted, no effect
inline constexpr std::uint32_t kSpawnDefault = 13;           // CLS, PAUSEONERROR, SWAP

// The options after applying one option value.
constexpr std::uint32_t applySpawnOption(std::uint32_t options, std::uint32_t value) {
  return (value & 0xF000) != 0 ? options & ~(value & 0x0FFF) : options | value;
}

struct SpawnResult {
  bool started = false;  // the program was found and executed
  int error = 0;         // errno of the failed start
  int status = -1;       // wait status of the finished program
};

// Runs argv[0] (searched along PATH) with argv, waits for it and returns how
// it went. Nothing is done with the terminal.
SpawnResult runProgram(const std::vector<std::string>& argv);

// The pause line of a program that could not be started:
// "spawnlp: %-52.52s press any key..." with the system's error text.
std::string spawnErrorLine(int error);

// The spawn of the editor: the screen shown, the terminal given back (the
// screen cleared with CLS, else the cursor put at the top left corner), the
// program run with the words of args, the pause lines of PAUSE and
// PAUSEONERROR (pending keys discarded, then a key awaited), the terminal
// taken again and the screen and cursor restored. Without a terminal the
// program is only run.
SpawnResult spawn(std::string_view program, std::string_view args, std::uint32_t options);

}  // namespace tui
