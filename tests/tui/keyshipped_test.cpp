// The shipped key file and the key documentation against the key layer:
// what they show a user must be what the program does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/fileio.h"
#include "common/textfile.h"
#include "editor/tui/commands.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keydecode.h"
#include "editor/tui/keyfile.h"
#include "editor/tui/keynames.h"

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

// The "Default keys" column of docs/keys.md lists the built-in bindings of
// each command in table order, a character key in the case it is bound
// (a binding of 'k' does not fire for 'K').
TEST(ShippedKeys, DocumentedDefaultKeysAreTheBuiltInOnes) {
  KeyBindings kb;
  kb.loadDefaults();
  std::string doc;
  ASSERT_TRUE(readWholeFile(KORVANE_SOURCE_DIR "/docs/keys.md", doc));
  int rows = 0;
  for (const std::string& line : splitTextLines(doc)) {
    // | `Name` | `Classic` | CODE | `keys` or — | action |
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t at = 2;
    for (std::size_t bar; cells.size() < 4 && (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
      cells.push_back(line.substr(at, bar - at));
    ASSERT_EQ(cells.size(), 4u) << line;
    const std::string name = cells[0].substr(1, cells[0].size() - 2);
    const CommandInfo* c = findCommand(name);
    ASSERT_NE(c, nullptr) << name;
    std::string keys;
    for (const KeyBinding& b : kb.table()) {
      if (b.context != c->context || b.steps[0].command != c->code) continue;
      if (!keys.empty()) keys += ", ";
      keys += b.modifier == kModNone && b.key < 0x100 ? std::string(1, static_cast<char>(b.key))
                                                      : keyDisplay(b.key, b.modifier);
      if (b.steps.size() > 1) keys += "(*)";
    }
    EXPECT_EQ(cells[3], keys.empty() ? "—" : "`" + keys + "`") << name;
    ++rows;
  }
  EXPECT_EQ(rows, 183);
}

}  // namespace
}  // namespace tui
