// Turning keys into commands: binding lookup, macro steps, typed keys.
#include "editor/tui/keybind.h"

#include <cstdlib>

#include "editor/tui/commands.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keydefaults.h"
#include "editor/tui/keynames.h"
#include "editor/tui/terminal.h"

namespace tui {
namespace {

// Display text of the keys bound to a command stops growing past this length.
constexpr std::size_t kKeysTextLimit = 70;

}  // namespace

// Builds the three-byte key argument: a 0 byte, then the low byte and the high byte of the code,
// so 0x4B00 becomes 0, 0x00, 0x4B; keyOfArgument reads it back, and any other text argument of
// exactly three bytes starting with 0 is read as a key too.
std::string keyArgument(std::uint16_t code) {
  return std::string{'\0', static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
}

std::optional<std::uint16_t> keyOfArgument(std::string_view arg) {
  if (arg.size() != 3 || arg[0] != '\0') return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(arg[1]) |
                                    static_cast<std::uint8_t>(arg[2]) << 8);
}

// The default reader captures this, which is why copying is deleted; the default hang-up gives the
// terminal back before exiting with code 0.
KeyBindings::KeyBindings()
    : reader_([this] { return waitKey(idle_); }),
      hangup_([] {
        ttyRestore();
        std::exit(0);
      }) {}

KeyBindings& keyBindings() {
  static KeyBindings bindings;
  return bindings;
}

// Drops all bindings, menu numbering, pushed keys and any running macro; the reader, idle work,
// hang-up handler and dialog-waiting flag stay as they were.
void KeyBindings::clear() {
  table_.clear();
  menuItems_ = 0;
  pushed_.clear();
  running_.clear();
  stepIndex_ = -1;
  argPos_ = 0;
}

int KeyBindings::popKey() {
  if (pushed_.empty()) return -1;
  const int key = pushed_.back();
  pushed_.pop_back();
  return key;
}

bool KeyBindings::hasNextStep() const {
  return stepIndex_ + 1 < static_cast<int>(running_.size());
}

// Only key bindings (kind 0) of the given context match. Each entry is tried in table order
// against the exact code and then by its nonzero low byte when it has no modifier, so an earlier
// character match beats a later exact one.
const KeyBinding* KeyBindings::findBinding(int key, char context) const {
  const auto ch = static_cast<std::uint8_t>(key & 0xFF);
  for (const auto& b : table_) {
    if (b.kind != 0 || b.context != context) continue;
    if (b.key == key) return &b;
    // A binding without modifier to a character matches that character from
    // any key (keypad, national layouts).
    if (b.modifier == kModNone && (b.key & 0xFF) != 0 && (b.key & 0xFF) == ch) return &b;
  }
  return nullptr;
}

// The pushed keys form a stack, so arguments {"ab", key K} are pushed as K, 'b', 'a' and pop as
// 'a', 'b', K.
void KeyBindings::pushArguments(const KeyStep& step) {
  // Pushed so that they come out in reading order: the last argument first,
  // each text from its end.
  for (auto arg = step.args.rbegin(); arg != step.args.rend(); ++arg) {
    if (const auto key = keyOfArgument(*arg)) {
      pushKey(*key);
      continue;
    }
    for (auto c = arg->rbegin(); c != arg->rend(); ++c) pushKey(static_cast<std::uint8_t>(*c));
  }
}

// Order of sources: pushed keys, then the running macro's next step, then a real key. While a
// dialog waits, a next step that is not type-keys is held back and the real key goes to the dialog
// unmapped.
void KeyBindings::getEvent(TEvent& event, char context) {
  if (const int key = popKey(); key >= 0) {
    event.what = evKey;
    event.code = key;
    return;
  }
  int key = -1;
  const bool next = hasNextStep();
  const bool blocked =
      dialogWaiting_ && next && !isTypeKeys(running_[static_cast<std::size_t>(stepIndex_ + 1)].command);
  if (!next || blocked) {
    key = reader_ ? reader_() : 0;
    // A reader result of 0 or less means the terminal is gone: the hang-up handler runs and, if it
    // returns, the window gets no event.
    if (key <= 0) {
      if (hangup_) hangup_();
      event.what = evNothing;
      return;
    }
    if (dialogWaiting_) {
      event.what = evKey;
      event.code = key;
      return;
    }
  }
  // With a step still pending and not held back, no key was read and no lookup happens: the step
  // below runs instead.
  if (!next) {
    const KeyBinding* b = findBinding(key, context);
    if (!b || b->steps.empty()) {
      event.what = evKey;
      event.code = key;
      return;
    }
    running_ = b->steps;
    stepIndex_ = -1;
  }
  // Resetting argPos_ lets nextArgument hand out this step's arguments from the first.
  ++stepIndex_;
  argPos_ = 0;
  const KeyStep& step = running_[static_cast<std::size_t>(stepIndex_)];
  event.what = evCommand;
  event.code = step.command;
  if (isTypeKeys(step.command)) {
    // A type-keys step is not delivered as a command: the event is emptied and its arguments come
    // out as keys on the following calls.
    event.clear();
    pushArguments(step);
  }
}

// Each call consumes one argument of the current step; none before the first step or after the
// last argument.
std::optional<std::string> KeyBindings::nextArgument() {
  if (stepIndex_ < 0 || stepIndex_ >= static_cast<int>(running_.size())) return std::nullopt;
  const KeyStep& step = running_[static_cast<std::size_t>(stepIndex_)];
  if (argPos_ >= step.args.size()) return std::nullopt;
  return step.args[argPos_++];
}

bool KeyBindings::startByCommand(std::uint32_t command, char context) {
  for (const auto& b : table_) {
    if (b.steps.empty()) continue;
    const bool hit = context == 0 ? b.kind != 0 && static_cast<std::uint32_t>(b.kind) == command
                                  : b.kind == 0 && b.context == context && b.steps[0].command == command;
    if (!hit) continue;
    // Replaces any running macro; stepIndex_ -1 makes the next getEvent deliver step 0.
    running_ = b.steps;
    stepIndex_ = -1;
    argPos_ = 0;
    return true;
  }
  return false;
}

std::string KeyBindings::keysOfCommand(std::string_view name) const {
  const CommandInfo* c = findCommand(name);
  return c ? keysOfCommand(c->code, c->context) : std::string("n/a");
}

// Lists only bindings whose first step is the command, marking multi-step ones with "(*)". The
// length check runs after appending, so the text can pass 70 characters by one key.
std::string KeyBindings::keysOfCommand(std::uint16_t command, char context) const {
  std::string out;
  for (const auto& b : table_) {
    if (b.kind != 0 || b.context != context || b.steps.empty() || b.steps[0].command != command) continue;
    if (!out.empty()) out += ", ";
    out += keyDisplay(b.key, b.modifier);
    if (b.steps.size() > 1) out += "(*)";
    if (out.size() > kKeysTextLimit) break;
  }
  return out.empty() ? std::string("n/a") : out;
}

// Defaults are appended, so bindings already in the table are found first. Each digit binding runs
// two steps: open the number prompt, then type that digit into it.
void KeyBindings::loadDefaults() {
  for (const auto& d : defaultBindings()) {
    KeyBinding b;
    b.key = d.key;
    b.context = d.context;
    b.modifier = d.modifier;
    b.steps.push_back({d.command, {}});
    table_.push_back(std::move(b));
  }
  // The reader's digits open the number prompt with the digit already typed.
  for (char digit = '1'; digit <= '9'; ++digit) {
    KeyBinding b;
    b.key = static_cast<std::uint8_t>(digit);
    b.context = 'R';
    b.steps.push_back({kReaderGotoNumber, {}});
    b.steps.push_back({kTypeKeysReader, {std::string(1, digit)}});
    table_.push_back(std::move(b));
  }
}

// A replaced binding keeps its position in the table, and so its lookup priority.
void KeyBindings::addBinding(KeyBinding binding) {
  binding.kind = 0;
  for (auto& b : table_) {
    if (b.kind == 0 && b.key == binding.key && b.context == binding.context &&
        b.modifier == binding.modifier) {
      b = std::move(binding);
      return;
    }
  }
  table_.push_back(std::move(binding));
}

void KeyBindings::addMenuItem(KeyBinding item) {
  // Items are numbered 1, 2, … in order of addition; clear restarts the count.
  item.kind = ++menuItems_;
  table_.push_back(std::move(item));
}

}  // namespace tui
