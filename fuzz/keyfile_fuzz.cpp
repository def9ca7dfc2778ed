// Fuzzes the key definition file reader: any file must load without
// crashing, and every binding it makes must be usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/tui/keyfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tui::KeyBindings kb;
  const auto errors = tui::parseKeyFile(std::string_view(reinterpret_cast<const char*>(data), size), kb);
  for (const auto& b : kb.table()) {
    if (b.steps.empty()) std::abort();
    if (b.kind == 0 && b.context != 'A' && b.context != 'L' && b.context != 'R' && b.context != 'E')
      std::abort();
    (void)kb.keysOfCommand(b.steps[0].command, b.context);
  }
  for (const auto& e : errors)
    if (e.line <= 0) std::abort();
  return 0;
}
