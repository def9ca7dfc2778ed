// The shipped key file and the key documentation against the key layer:
// what they show a user must be what the program does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/tui/commands.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keydecode.h"
#include "editor/tui/keyfile.h"

namespace tui {
namespace {

constexpr char kSampleKeys[] = KORVANE_SOURCE_DIR "/data/zephkeys.cfg";

// Ctrl-J and Ctrl-Enter both arrive as the line-feed byte: what the sample
// binds for them must fire when that byte comes from the terminal.
TEST(ShippedKeys, SampleCtrlJBindingsFireFromTheTerminal) {
  KeyBindings kb;
  std::vector<KeyFileError> errors;
  ASSERT_TRUE(loadKeyFile(kSampleKeys, kb, errors));
  kb.setKeyReader([] {
    StringByteSource lineFeed("\n");
    return KeyDecoder(lineFeed).next(0);
  });
  for (const auto& [context, command] : {std::pair{'L', "ListToggleBookmark"}, {'R', "ReaderToggleBookmark"}}) {
    TEvent e;
    kb.getEvent(e, context);
    EXPECT_EQ(e.what, evCommand) << context;
    EXPECT_EQ(e.code, findCommand(command)->code) << context;
  }
}

// A single '~' switches the highlight on for the rest of the item; the
// sample marks the hot letter alone ("~R~eply").
TEST(ShippedKeys, SampleMenuItemsHighlightOnlyTheHotLetter) {
  KeyBindings kb;
  std::vector<KeyFileError> errors;
  ASSERT_TRUE(loadKeyFile(kSampleKeys, kb, errors));
  int items = 0;
  for (const KeyBinding& b : kb.table()) {
    if (b.kind == 0) continue;
    ++items;
    const std::size_t on = b.text.find('\x08');
    ASSERT_NE(on, std::string::npos) << b.text;
    EXPECT_EQ(b.text.find('\x08', on + 1), on + 2) << b.text;
    EXPECT_EQ(std::count(b.text.begin(), b.text.end(), '\x08'), 2) << b.text;
  }
  EXPECT_GE(items, 3);
}

}  // namespace
}  // namespace tui
