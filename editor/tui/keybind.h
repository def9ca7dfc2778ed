// Key bindings, keyboard macros and the pushed-key stack.
//
// Windows never look at keys themselves: they ask for their next event in a
// key context ('A' area list, 'L' message list, 'R' reader, 'E' editor, '*'
// dialogs) and a key bound in that context becomes a command. A binding runs
// a sequence of steps, each a command with optional arguments (texts, or keys
// stored as three bytes: 0 and the 16-bit code, low byte first), so one key
// can run a small macro. The type-keys commands push their arguments as keys,
// which is how a macro types into the dialog that its previous step opened.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/event.h"

namespace tui {

// One step of a sequence: a command and its arguments.
struct KeyStep {
  std::uint16_t command = 0;
  std::vector<std::string> args;
};

// A key binding (kind 0) or a menu item (kind = its number, from 1).
struct KeyBinding {
  std::int32_t kind = 0;
  std::uint16_t key = 0;          // key binding: the key code
  std::string text;               // menu item: the item text (08h marks the hot letter)
  char context = 0;               // key binding: context letter, upper case
  std::uint8_t modifier = 0;      // key binding: 0 none, 1 Alt, 2 Ctrl, 3 Shift
  std::int32_t baseKind = 0;      // menu item: 0 all, 1 *.MSG, 2 Hudson, 3 JAM, 4 Squish
  char menuContext = 0;           // menu item: context letter of its first command
  std::vector<KeyStep> steps;
};

// The text of a key argument.
std::string keyArgument(std::uint16_t code);
// The key code of a key argument; none for a text argument.
std::optional<std::uint16_t> keyOfArgument(std::string_view arg);

// Produces the next real key, doing the idle work while none waits; 0 when
// the terminal is gone.
using KeyReader = std::function<int()>;

class KeyBindings {
 public:
  KeyBindings();
  // The default key reader refers to this object: no copies.
  KeyBindings(const KeyBindings&) = delete;
  KeyBindings& operator=(const KeyBindings&) = delete;

  // Where real keys come from (default: the terminal's keyboard, running the
  // idle work while no key waits).
  void setKeyReader(KeyReader reader) { reader_ = std::move(reader); }
  // The idle work of the default key reader (area polling, status line clock):
  // it returns how many milliseconds may pass before it wants to run again.
  void setIdleWork(std::function<int()> idle) { idle_ = std::move(idle); }
  // Called when the key reader reports that the terminal is gone; the
  // default gives the terminal back and ends the program with code 0.
  void setHangupHandler(std::function<void()> handler) { hangup_ = std::move(handler); }

  // The next event for a window in key context: a pushed key, the next step
  // of the running macro, a bound command, or the key itself.
  void getEvent(TEvent& event, char context);
  // The next argument of the step being executed, or none.
  std::optional<std::string> nextArgument();
  // Runs the binding of context whose first command is command; with context
  // 0, the menu item whose number is command. False when there is none.
  bool startByCommand(std::uint32_t command, char context);

  // The pushed-key stack: last in, first out; pop gives -1 when empty.
  void pushKey(std::uint16_t code) { pushed_.push_back(code); }
  int popKey();

  // Set by a dialog's execute loop while it waits: keys then stay keys.
  void setDialogWaiting(bool on) { dialogWaiting_ = on; }
  bool dialogWaiting() const { return dialogWaiting_; }

  // "@C, ^PgUp, Home(*)": the keys bound to a command, for the help viewer;
  // "n/a" when none is.
  std::string keysOfCommand(std::string_view name) const;
  std::string keysOfCommand(std::uint16_t command, char context) const;

  // Installs the built-in bindings (after anything already there).
  void loadDefaults();
  // Adds a key binding, replacing one with the same key, context and modifier.
  void addBinding(KeyBinding binding);
  // Appends a menu item with the next item number.
  void addMenuItem(KeyBinding item);

  const std::vector<KeyBinding>& table() const { return table_; }
  bool empty() const { return table_.empty(); }
  void clear();

 private:
  bool hasNextStep() const;
  const KeyBinding* findBinding(int key, char context) const;
  void pushArguments(const KeyStep& step);

  std::vector<KeyBinding> table_;
  std::int32_t menuItems_ = 0;
  std::vector<std::uint16_t> pushed_;
  std::vector<KeyStep> running_;
  int stepIndex_ = -1;
  std::size_t argPos_ = 0;
  bool dialogWaiting_ = false;
  KeyReader reader_;
  std::function<int()> idle_;
  std::function<void()> hangup_;
};

// The program's key bindings.
KeyBindings& keyBindings();

}  // namespace tui
