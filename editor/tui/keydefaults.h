// The table of built-in key bindings.
#pragma once

#include <cstdint>
#include <span>

#include "editor/tui/keynames.h"

namespace tui {

struct DefaultBinding {
  char context;
  KeyModifier modifier;
  std::uint16_t key;
  std::uint16_t command;
};

// The 244 single-step built-in bindings in table order (the first match wins).
std::span<const DefaultBinding> defaultBindings();

// The reader's digit keys: '1'..'9' go to a message number with the digit typed.
constexpr std::uint16_t kReaderGotoNumber = 0xEAFE;

}  // namespace tui
