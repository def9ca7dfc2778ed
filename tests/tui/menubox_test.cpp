// The menu box: its size, drawing, keys and hot letters, check marks; and
// the user menu built from the key definition file.
#include <gtest/gtest.h>

#include "editor/tui/commands.h"
#include "editor/tui/keyfile.h"
#include "editor/tui/menubox.h"
#include "editor/tui/usermenu.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

// check is the item's check-mark bit and key its own shortcut key code.
TMenuItem item(std::string text, std::int32_t command, std::string right = "", std::uint32_t check = 0,
               std::uint16_t key = 0) {
  TMenuItem it;
  it.text = std::move(text);
  it.rightText = std::move(right);
  it.command = command;
  it.checkBit = check;
  it.keyCode = key;
  return it;
}

TEST(MenuBox, WidthFollowsTitleAndItems) {
  const std::vector<TMenuItem> plain = {item("\x08O\x08pen", 1), menuSeparator()};
  // \x08 markers take no width: "\x08O\x08pen" counts four letters, so the four-letter title gives
  // 4 + 6 = 10 and the 14-letter one 20.
  EXPECT_EQ(menuBoxWidth("Menu", plain), 10);
  EXPECT_EQ(menuBoxWidth("A longer title", plain), 20);
  const std::vector<TMenuItem> right = {item("Open", 1, "\x08" "F3"), item("Go", 2)};
  EXPECT_EQ(menuBoxWidth("", right), 13);  // 4 + 2 + 7
  EXPECT_EQ(menuBoxWidth("", {}), 6);
  // The third argument sets the width to 20 where the items alone need 13.
  EXPECT_EQ(menuBoxWidth("", right, 20), 20);
}

class MenuBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
    // Entries 44 and 46 get distinct colours so the current item and the hot letters can be told
    // apart.
    setPaletteEntry(44, 0x1F);
    setPaletteEntry(46, 0x4C);
    script.install();
  }
  ScriptedKeys script;
};

TEST_F(MenuBoxTest, DrawsBoxTitleItemsAndRestoresTheScreen) {
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) putCell(x, y, makeCell('.', 0x07));
  const std::vector<Cell> before = saveRect(0, 0, 80, 25);
  {
    // A zero-size rectangle: the box takes its size from title and items.
    TMenuBox menu(TRect(5, 3, 0, 0), "Files", 0,
                  {item("\x08O\x08pen", 100, "F3"), menuSeparator(), item("\x08Q\x08uit", 101),
                   item("\x08W\x08rap", 0, "", 1)});
    // Bit 1 is the Wrap item's check bit, so it draws with a check mark.
    menu.checkMarks = 1;
    // The box is 14 columns by 6 rows: two borders and four items, with a blank column on each
    // side.
    EXPECT_EQ(menu.bounds(), TRect(5, 3, 18, 8));
    menu.state |= sfFocused;
    menu.draw();
    EXPECT_EQ(rowText(5, 3, 14), " \xc9\xcd\xcd" "Files\xcd\xcd\xcd\xbb ");
    EXPECT_EQ(attrAt(9, 3), 43);
    EXPECT_EQ(rowText(5, 4, 14), " \xba Open  F3 \xba ");
    EXPECT_EQ(rowText(5, 5, 14), " \xba" + std::string(10, '\xc4') + "\xba ");
    EXPECT_EQ(rowText(5, 6, 14), " \xba Quit     \xba ");
    EXPECT_EQ(rowText(5, 7, 14), " \xba\xfbWrap     \xba ");
    EXPECT_EQ(rowText(5, 8, 14), " \xc8" + std::string(10, '\xcd') + "\xbc ");
    EXPECT_EQ(attrAt(5, 3), 42);
    // The current item, its hot letter on the current item's background.
    EXPECT_EQ(attrAt(7, 4), 0x1F);
    // The hot letter of the current item takes its foreground from entry 46 and its background
    // from entry 44, giving 0x1C.
    EXPECT_EQ(attrAt(8, 4), 0x1C);
    EXPECT_EQ(attrAt(9, 4), 0x1F);
    // Other items and the separator.
    EXPECT_EQ(attrAt(8, 6), 0x4C);  // entry 46
    EXPECT_EQ(attrAt(9, 6), 41);
    EXPECT_EQ(attrAt(8, 5), 45);
  }
  // Destroying the menu at the end of the block puts the dotted screen back.
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
}

TEST_F(MenuBoxTest, UpAndDownSkipSeparatorsAndWrap) {
  TMenuBox menu(TRect(5, 3, 0, 0), "", 0, {item("Open", 1), menuSeparator(), item("Quit", 2)});
  std::vector<int> trail;
  script.beforeKey = [&] { trail.push_back(menu.current); };
  script.keys = {kbDown, kbDown, kbUp, kbEnter};
  EXPECT_EQ(menu.run(), 2);
  // Before each key: 0, Down skips the separator to 2, Down wraps to 0, Up wraps back to 2, and
  // Enter returns that item's command.
  EXPECT_EQ(trail, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(MenuBoxTest, KeysGiveCommandsAndToggleCheckMarks) {
  struct Case {
    std::deque<int> keys;
    std::int32_t result;
    std::uint32_t checks;
  };
  const Case cases[] = {
      {{'q'}, 101, 0},                        // hot letter, any case
      {{0x1000 /* Alt-Q */}, 101, 0},         // Alt and the hot letter
      {{0x3D00 /* F3 */}, 100, 0},            // the item's own key
      {{'x', 0x2D00, kbEsc}, CmdCancel, 0},   // no such letter: ignored
      {{kbF10}, CmdOk, 0},
      {{kbUp, kbEnter, kbSpace, kbSpace, kbF10}, CmdOk, 2},  // Up wraps to the check item
      {{'w', 'W', 'w', kbF10}, CmdOk, 2},     // its hot letter toggles it too
      {{'n'}, CmdCancel, 0},                  // cannot be chosen: skipped
  };
  for (const Case& c : cases) {
    // A fresh menu for every case, so check marks never carry from one case to the next.
    TMenuItem disabled = item("\x08N\x08ever", 103);
    disabled.notSelectable = true;
    TMenuBox menu(TRect(0, 0, 0, 0), "", kCentreX | kCentreY,
                  {item("\x08O\x08pen", 100, "F3", 0, 0x3D00), item("\x08Q\x08uit", 101), disabled,
                   item("\x08W\x08rap", 0, "", 2)});
    script.keys = c.keys;
    EXPECT_EQ(menu.run(), c.result) << c.keys.size();
    EXPECT_EQ(menu.checkMarks, c.checks) << c.keys.size();
  }
}

TEST_F(MenuBoxTest, CheckMarksAreItsData) {
  TMenuBox menu(TRect(0, 0, 0, 0), "", 0, {item("A", 1, "", 4)});
  // The four data bytes are read little-endian: 05 00 00 80 gives 0x80000005, and getData writes
  // the same bytes back.
  const std::uint8_t in[] = {0x05, 0, 0, 0x80};
  menu.setData(in);
  EXPECT_EQ(menu.checkMarks, 0x80000005u);
  std::uint8_t out[4] = {};
  menu.getData(out);
  EXPECT_EQ(out[0], 0x05);
  EXPECT_EQ(out[3], 0x80);
}

TEST_F(MenuBoxTest, UserMenuOffersTheItemsOfTheWindowAndStartsTheChosenOne) {
  KeyBindings& kb = keyBindings();
  kb.clear();
  const auto errors = parseKeyFile(
      "MenuAll \"~Quit reader\" ReaderQuit\n"
      "MenuJAM \"~Area first\" AreaFirst\n"
      "MenuSquish \"~Squish only\" ReaderQuit\n"
      "MenuJAM \"~Jam reply\" ReaderReply\n",
      kb);
  ASSERT_TRUE(errors.empty());
  // Window 3 in context 'R' gets the MenuAll item and the Jam reply item; Area first is left out
  // although it is a MenuJAM line, and '~' becomes a single \x08 marker.
  const auto jam = userMenuItems(kb, 3, 'R', 10);
  ASSERT_EQ(jam.size(), 2u);
  EXPECT_EQ(jam[0].text, "\x08Quit reader");
  EXPECT_EQ(jam[0].command, 1);
  // In this text, commands 1 and 4 match the positions of those two definitions.
  EXPECT_EQ(jam[1].command, 4);
  // Lower-case 'r' also finds items; the count is cut to the maximum of 1.
  EXPECT_EQ(userMenuItems(kb, 4, 'r', 1).size(), 1u);  // at most maxItems
  EXPECT_EQ(userMenuItems(kb, 1, 'A', 10).size(), 0u);

  // 'j' chooses the JAM reply item: its sequence runs next.
  std::string shot;
  // Rows 10 to 13 are captured once, before the first key, while the user menu is on screen.
  script.beforeKey = [&] {
    if (shot.empty())
      for (int y = 10; y <= 13; ++y) shot += rowText(0, y, 80);
  };
  script.keys = {'j'};
  // 'j' picks Jam reply; userMenu returns true and the chosen sequence is queued for the key
  // layer.
  EXPECT_TRUE(userMenu(3, 'R'));
  EXPECT_NE(shot.find("Jam reply"), std::string::npos) << shot;
  TEvent e;
  kb.getEvent(e, 'R');
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, findCommand("ReaderReply")->code);

  // No items for this window: a message box, nothing runs.
  int reads = script.reads;
  EXPECT_FALSE(userMenu(1, 'E'));
  EXPECT_EQ(script.reads, reads + 1);  // the message box waited for one key
  // keyBindings() is shared program state, so it is cleared again for later tests.
  kb.clear();
}

}  // namespace
}  // namespace tui
