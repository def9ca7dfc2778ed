/*
 * Builds the user menu from the key-binding table and runs what is chosen. userMenuItems keeps the
 * bindings that match the base kind and context letter, and userMenu shows them in a centred
 * TMenuBox, then starts the chosen binding's sequence by its kind.
 */
#include "editor/tui/usermenu.h"

#include "common/strutil.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"

namespace tui {

namespace {
constexpr std::int32_t kMinUserMenuWidth = 10;
}  // namespace

std::vector<TMenuItem> userMenuItems(const KeyBindings& bindings, std::int32_t baseKind, char context,
                                     std::int32_t maxItems) {
  std::vector<TMenuItem> out;
  const char letter = toUpperAscii(context);
  for (const KeyBinding& b : bindings.table()) {
    if (static_cast<std::int32_t>(out.size()) >= maxItems) break;
    // Kinds of zero or less are never offered, and a binding with baseKind 0 matches every base,
    // so one with baseKind 3 appears only when baseKind is 3.
    if (b.kind <= 0 || (b.baseKind != 0 && b.baseKind != baseKind)) continue;
    if (toUpperAscii(b.menuContext) != letter) continue;
    TMenuItem item;
    item.text = b.text;
    item.command = b.kind;
    out.push_back(std::move(item));
  }
  return out;
}

bool userMenu(std::int32_t baseKind, char context) {
  // Caps the list at screenHeight - 4, so a 25-row screen shows at most 21 items.
  std::vector<TMenuItem> items = userMenuItems(keyBindings(), baseKind, context, screenHeight - 4);
  if (items.empty()) {
    messageBox(::text(kTextNoUserMenu));
    return false;
  }
  // An item with an empty text would draw as a separator; keep it choosable.
  for (TMenuItem& item : items)
    if (item.text.empty()) item.text.assign(1, ' ');
  std::int32_t chosen;
  {
    TMenuBox menu(TRect(0, 0, 0, 0), "", kCentreX | kCentreY, std::move(items), kMinUserMenuWidth);
    chosen = menu.run();
  }
  if (chosen == CmdCancel || chosen == CmdOk || chosen <= 0) return false;
  return keyBindings().startByCommand(static_cast<std::uint32_t>(chosen), 0);
}

}  // namespace tui
