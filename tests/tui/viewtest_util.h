// Shared helpers of the view tests: a scripted key source and screen reading.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/palette.h"
#include "editor/tui/screen.h"

namespace tui::testing_support {

// The characters of row y, columns x .. x + n - 1.
inline std::string rowText(std::int32_t x, std::int32_t y, std::int32_t n) {
  std::string s;
  for (std::int32_t i = 0; i < n; ++i) s += static_cast<char>(screenCell(x + i, y) & 0xFF);
  return s;
}

inline std::uint8_t attrAt(std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(screenCell(x, y) >> 8); }

// Loads the built language file as the program's language. The loader
// stamps the file it reads, so it reads a private copy, removed afterwards.
inline LanguageStatus loadBuiltLanguage(std::uint32_t now = 0) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::temp_directory_path() / ("kvlng-" + std::to_string(::getpid()));
  fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", copy, fs::copy_options::overwrite_existing);
  const LanguageStatus status = programLanguage().loadFile(copy.string(), now);
  fs::remove(copy);
  return status;
}

// Palette entry n holds n (so attributes on screen name their entry), except
// frame style entries, which hold the double style.
inline void numberedPalette() {
  for (int i = 1; i <= kPaletteEntries; ++i) setPaletteEntry(i, static_cast<std::uint8_t>(i));
  for (int i : {19, 47, 52, 63}) setPaletteEntry(i, 2);
}

// Feeds the program's key bindings from a list; before each key the hook
// runs (tests look at the screen there). An exhausted script answers Esc so
// a faulty loop ends instead of hanging the test.
struct ScriptedKeys {
  std::deque<int> keys;
  std::function<void()> beforeKey;
  int reads = 0;

  void install() {
    keyBindings().setKeyReader([this] {
      ++reads;
      if (beforeKey) beforeKey();
      if (keys.empty()) return static_cast<int>(kbEsc);
      const int k = keys.front();
      keys.pop_front();
      return k;
    });
  }
};

}  // namespace tui::testing_support
