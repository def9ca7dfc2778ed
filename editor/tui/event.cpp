/*
 * Turns the next pushed or typed key into a key event; a zero key leaves it empty.
 */
#include "editor/tui/event.h"

#include "editor/tui/keybind.h"
#include "editor/tui/keyboard.h"

void TEvent::read() {
  clear();
  int key = tui::keyBindings().popKey();
  if (key < 0) key = tui::waitKey(tui::IdleWork{});
  if (key > 0) {
    what = evKey;
    code = key;
  }
}
