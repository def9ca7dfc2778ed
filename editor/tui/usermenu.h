// The user menu: the menu items of the key definition file for the window
// that asks, in a centred menu box; the chosen item's command sequence runs.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/tui/keybind.h"
#include "editor/tui/menubox.h"

namespace tui {

// Language text shown when no item fits the window.
constexpr int kTextNoUserMenu = 281;

// The menu items of bindings for a window: those for all bases or for
// baseKind (1 *.MSG, 2 Hudson, 3 JAM, 4 Squish) whose first command belongs
// to context, in table order, at most maxItems. Each item's command is its
// item number.
std::vector<TMenuItem> userMenuItems(const KeyBindings& bindings, std::int32_t baseKind, char context,
                                     std::int32_t maxItems);

// Shows the user menu of the program's key bindings (language text 281 when
// it has no items); a chosen item's sequence becomes the running one. True
// when an item was chosen.
bool userMenu(std::int32_t baseKind, char context);

}  // namespace tui
