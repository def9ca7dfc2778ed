// Key bindings: defaults, lookup, macros typed into a waiting dialog, the
// pushed-key stack and the display of bound keys.
#include "editor/tui/keybind.h"

#include <gtest/gtest.h>

#include <deque>

#include "editor/tui/commands.h"
#include "editor/tui/keydecode.h"
#include "editor/tui/keydefaults.h"

namespace tui {
namespace {

// Key bindings reading keys from a script instead of the terminal.
class KeyBindTest : public testing::Test {
 protected:
  void SetUp() override {
    kb.setKeyReader([this] {
      reads++;
      if (keys.empty()) return 0;
      const int k = keys.front();
      keys.pop_front();
      return k;
    });
    kb.setHangupHandler([this] { hungUp = true; });
  }
  TEvent next(char context) {
    TEvent e;
    kb.getEvent(e, context);
    return e;
  }

  KeyBindings kb;
  std::deque<int> keys;
  int reads = 0;
  bool hungUp = false;
};

TEST(KeyDefaults, TableHasEveryEntryWithAKnownCommand) {
  std::size_t perContext[4] = {};
  for (const auto& d : defaultBindings()) {
    ASSERT_NE(commandByCode(d.command, d.context), nullptr) << std::hex << d.command;
    perContext[std::string_view("ALER").find(d.context)]++;
  }
  EXPECT_EQ(perContext[0], 31u);
  EXPECT_EQ(perContext[1], 41u);
  EXPECT_EQ(perContext[2], 46u);
  EXPECT_EQ(perContext[3], 126u);
  KeyBindings kb;
  kb.loadDefaults();
  EXPECT_EQ(kb.table().size(), 253u);
}

TEST_F(KeyBindTest, BoundKeysBecomeCommandsAndOthersStayKeys) {
  kb.loadDefaults();
  keys = {0x1C0D, 0x2E63, 0x4E63, 0x1E61, 0x5300, 0x011B};
  TEvent e = next('A');
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, 0xF5A2);
  e = next('R');  // 'c'
  EXPECT_EQ(e.code, 0xF303);
  e = next('R');  // 'c' with another scan code matches by character
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, 0xF303);
  e = next('E');  // 'a' is not bound in the editor
  EXPECT_EQ(e.what, evKey);
  EXPECT_EQ(e.code, 0x1E61);
  e = next('*');  // dialogs never map keys
  EXPECT_EQ(e.what, evKey);
  EXPECT_EQ(e.code, 0x5300);
  kb.setDialogWaiting(true);
  e = next('R');
  EXPECT_EQ(e.what, evKey);
  EXPECT_EQ(e.code, 0x011B);
}

TEST_F(KeyBindTest, FirstMatchWinsForShadowedBindings) {
  kb.loadDefaults();
  keys = {0x9B00, 0x9D00, 0x260C};
  EXPECT_EQ(next('L').code, 0x6CBB);  // Alt-Left: the unread move
  EXPECT_EQ(next('L').code, 0x28BF);
  EXPECT_EQ(next('L').code, 0xFE9E);
}

// Alt-Left and Alt-Right are the list's unread moves, so the sideways
// scroll of thread mode needs keys of its own that a terminal can send.
TEST_F(KeyBindTest, ListScrollsSidewaysWithCtrlLeftAndRight) {
  kb.loadDefaults();
  for (std::string_view bytes : {"\x1b[1;5D", "\x1b[1;5C", "\x1b[1;3D", "\x1b[1;3C"}) {
    StringByteSource src(bytes);
    keys.push_back(KeyDecoder(src).next(0));
  }
  EXPECT_EQ(next('L').code, findCommand("ListScrollLeft")->code);
  EXPECT_EQ(next('L').code, findCommand("ListScrollRight")->code);
  EXPECT_EQ(next('L').code, findCommand("ListPrevUnread")->code);
  EXPECT_EQ(next('L').code, findCommand("ListNextUnread")->code);
  EXPECT_EQ(kb.keysOfCommand("ListScrollLeft"), "^Left");
  EXPECT_EQ(kb.keysOfCommand("ListScrollRight"), "^Right");
}

TEST_F(KeyBindTest, ReaderDigitOpensNumberPromptWithDigitTyped) {
  kb.loadDefaults();
  keys = {0x0635, 0x1C0D};  // '5', Enter
  TEvent e = next('R');
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, 0xEAFE);
  // The reader opens its prompt: a dialog now waits and gets the typed 5.
  kb.setDialogWaiting(true);
  e = next('*');
  EXPECT_EQ(e.what, evNothing);  // the type-keys step pushed the digit
  e = next('*');
  EXPECT_EQ(e.what, evKey);
  EXPECT_EQ(e.code, '5');
  e = next('*');
  EXPECT_EQ(e.what, evKey);
  EXPECT_EQ(e.code, 0x1C0D);
  kb.setDialogWaiting(false);
  EXPECT_EQ(reads, 2);
}

TEST_F(KeyBindTest, MacroWaitsForDialogToCloseBeforeItsNextCommand) {
  KeyBinding b;
  b.key = 0x3B00;
  b.context = 'R';
  b.steps = {{0x5DA7, {}}, {kTypeKeysReader, {"ab", keyArgument(0x1C0D)}}, {0x3684, {"x"}}};
  kb.addBinding(b);
  keys = {0x3B00, 0x011B};
  EXPECT_EQ(next('R').code, 0x5DA7);  // opens the search prompt
  kb.setDialogWaiting(true);
  EXPECT_EQ(next('*').what, evNothing);
  std::vector<int> typed;
  for (TEvent e = next('*'); e.what == evKey && typed.size() < 3; e = next('*')) typed.push_back(e.code);
  EXPECT_EQ(typed, (std::vector<int>{'a', 'b', 0x1C0D}));
  // Still waiting in the dialog: the next command needs a real key first,
  // which the dialog gets unmapped.
  EXPECT_EQ(reads, 2);
  kb.setDialogWaiting(false);
  TEvent e = next('R');
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, 0x3684);
  EXPECT_EQ(kb.nextArgument(), "x");
  EXPECT_EQ(kb.nextArgument(), std::nullopt);
}

TEST_F(KeyBindTest, PushedKeysComeFirstLastInFirstOut) {
  keys = {0x1E61};
  kb.pushKey(1);
  kb.pushKey(2);
  EXPECT_EQ(next('E').code, 2);
  EXPECT_EQ(next('E').code, 1);
  EXPECT_EQ(next('E').code, 0x1E61);
  EXPECT_EQ(kb.popKey(), -1);
  for (int i = 0; i < 100; ++i) kb.pushKey(static_cast<std::uint16_t>(i));
  EXPECT_EQ(kb.popKey(), 99);
}

TEST_F(KeyBindTest, GoneTerminalCallsHangupInsteadOfSpinning) {
  EXPECT_EQ(next('A').what, evNothing);
  EXPECT_TRUE(hungUp);
}

TEST_F(KeyBindTest, StartByCommandAndMenuItems) {
  kb.loadDefaults();
  EXPECT_TRUE(kb.startByCommand(0xEAFE, 'R'));
  EXPECT_EQ(next('R').code, 0xEAFE);
  EXPECT_FALSE(kb.startByCommand(0xEAFE, 'E'));
  KeyBinding item;
  item.text = "Hello";
  item.steps = {{0x9CAA, {}}};
  kb.addMenuItem(item);
  kb.addMenuItem(item);
  EXPECT_EQ(kb.table().back().kind, 2);
  EXPECT_TRUE(kb.startByCommand(2, 0));
  EXPECT_EQ(next('R').code, 0x9CAA);
  EXPECT_FALSE(kb.startByCommand(3, 0));
}

TEST_F(KeyBindTest, KeysOfCommandForHelp) {
  KeyBinding b;
  b.context = 'L';
  b.steps = {{0xEE0A, {}}};
  b.key = 0x8400;
  b.modifier = 2;
  kb.addBinding(b);
  b.key = 0x4700;
  b.modifier = 0;
  kb.addBinding(b);
  EXPECT_EQ(kb.keysOfCommand("ListFirst"), "^PgUp, Home");
  kb.loadDefaults();
  EXPECT_EQ(kb.keysOfCommand("ReaderGotoNumber"), "^G, 1(*), 2(*), 3(*), 4(*), 5(*), 6(*), 7(*), 8(*), 9(*)");
  EXPECT_EQ(kb.keysOfCommand("ReaderQuit"), "@F4, @X, X");
  EXPECT_EQ(kb.keysOfCommand("ListRelinkReplies"), "^L, ^L");
  EXPECT_EQ(kb.keysOfCommand("AreaExport"), "n/a");
  EXPECT_EQ(kb.keysOfCommand("NoSuchCommand"), "n/a");
  const std::string many = kb.keysOfCommand("ReaderQuoteReply");
  EXPECT_EQ(many, "@Q, F4, Q, ^Ins");
}

TEST_F(KeyBindTest, ReplacingABindingKeepsItsPlace) {
  kb.loadDefaults();
  KeyBinding b;
  b.key = 0x011B;
  b.context = 'R';
  b.steps = {{0x3684, {}}};
  kb.addBinding(b);
  EXPECT_EQ(kb.table().size(), 253u);
  keys = {0x011B};
  EXPECT_EQ(next('R').code, 0x3684);
}

TEST(KeyArgument, ThreeBytesLowFirst) {
  EXPECT_EQ(keyArgument(0x2D00), std::string("\0\0\x2d", 3));
  EXPECT_EQ(keyOfArgument(keyArgument(0x1C0D)), 0x1C0D);
  EXPECT_EQ(keyOfArgument("abc"), std::nullopt);
}

}  // namespace
}  // namespace tui
