// Labels, check boxes, the status line and the progress and busy boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>

#include "editor/tui/group.h"
#include "editor/tui/label.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/statictext.h"
#include "editor/tui/statusline.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;

class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
  }
  // Feeds the group one key event per call from the queue, and Esc once the queue is empty, so
  // execute always ends even when a case's keys run out. Returns the command that execute finished
  // with.
  static std::int32_t run(TGroup& g, std::deque<int> keys) {
    g.setEventSource([keys](TEvent& e) mutable {
      e.what = evKey;
      e.code = keys.empty() ? kbEsc : keys.front();
      if (!keys.empty()) keys.pop_front();
    });
    return g.execute();
  }
};

TEST_F(ControlsTest, CheckBoxKeysAndRecord) {
  struct Case {
    std::deque<int> keys;
    std::int32_t result;
    std::uint16_t first, second;
  };
  // Each case gives the keys, the command execute must end with, and the final values of the first
  // ("Read only") and second ("Wrap") check box. For example, Enter moves the focus to the second
  // box, so the following Space toggles Wrap and leaves Read only at 0.
  const Case cases[] = {
      {{kbSpace, kbF10}, CmdOk, 1, 0},
      {{kbSpace, kbSpace, kbF10}, CmdOk, 0, 0},
      {{kbEnter, kbSpace, kbF10}, CmdOk, 0, 1},            // Enter moves on
      {{0x1100 /* Alt-W */, kbF10}, CmdOk, 0, 1},          // hot key toggles ...
      {{0x1100, kbSpace, kbF10}, CmdOk, 0, 0},              // ... and focuses
      {{0x1100, kbEsc}, CmdCancel, 0, 1},
      {{0x1E00 /* Alt-A: no hot letter */, kbF10}, CmdOk, 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh group for each case, so no value or focus carries over from the previous one.
    TGroup g(TRect(0, 0, 30, 5), 0, 48, 49, 52);
    auto* a = g.add<TCheckBox>(TRect(1, 1, 20, 1), "\x08R\x08" "ead only");
    auto* b = g.add<TCheckBox>(TRect(1, 2, 20, 2), "\x08W\x08" "rap");
    g.selectFirst();
    g.draw();
    EXPECT_EQ(run(g, c.keys), c.result);
    EXPECT_EQ(a->value, c.first);
    EXPECT_EQ(b->value, c.second);
    // The record is prefilled with 0xEE so that getData must write every byte. Each check box
    // takes two bytes: its value, then 0.
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(g.dataSize()), 0xEE);
    g.getData(rec);
    EXPECT_EQ(rec, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.first), 0,
                                              static_cast<std::uint8_t>(c.second), 0}));
  }
}

TEST_F(ControlsTest, CheckBoxAndLabelColours) {
  TGroup g(TRect(0, 0, 40, 6), 0, 48, 49, 52);
  auto* cb = g.add<TCheckBox>(TRect(1, 1, 30, 1), "\x08K\x08" "eep");
  auto* line = g.add<TCheckBox>(TRect(10, 3, 30, 3), "other");
  g.add<TLabel>(TRect(1, 3, 8, 3), "\x08O\x08" "ther", line);
  cb->value = 1;
  g.draw();
  EXPECT_EQ(rowText(2, 1, 9), "[*] Keep ");
  EXPECT_EQ(attrAt(2, 1), 16);  // not focused: brackets normal
  EXPECT_EQ(attrAt(6, 1), 20);  // hot letter
  EXPECT_EQ(attrAt(7, 1), 16);
  EXPECT_EQ(rowText(1, 3, 5), "Other");
  EXPECT_EQ(attrAt(1, 3), 20);  // hot letter of an unfocused label
  EXPECT_EQ(attrAt(2, 3), 16);
  // Focusing the linked control repaints the label, so its plain letters change from 16 to 20
  // without another draw call.
  g.focus(line);  // the label follows its control's focus
  EXPECT_EQ(attrAt(2, 3), 20);
  g.focus(cb);
  EXPECT_EQ(attrAt(2, 3), 16);
  EXPECT_EQ(attrAt(2, 1), 20);  // focused check box: brackets in 20
  // Alt-O on the label focuses the linked control.
  EXPECT_EQ(run(g, {0x1800 /* Alt-O */, kbSpace, kbF10}), CmdOk);
  EXPECT_EQ(line->value, 1);
  EXPECT_EQ(cb->value, 1);
}

TEST_F(ControlsTest, StatusLineTextBannerAndClock) {
  // The bottom row is filled with '#' so the test can see which cells the status line writes,
  // which it leaves alone, and that the row comes back after the line is destroyed.
  for (std::int32_t x = 0; x < 80; ++x) putCell(x, 24, makeCell('#', 7));
  {
    TStatusLine status(true, true);
    status.setText(std::string(300, 'x'));
    // setText keeps at most 79 characters, even of a 300-character text.
    EXPECT_EQ(status.text.size(), 79u);
    status.setText("Reading");
    EXPECT_EQ(rowText(0, 24, 29), " Korvane/386 1.51.1 \xB3Reading ");
    EXPECT_EQ(attrAt(0, 24), 21);
    EXPECT_EQ(rowText(69, 24, 11), "###########");  // clock cells untouched
    status.showTime(9, 5, 7);
    EXPECT_EQ(rowText(69, 24, 11), " \xB3" "09:05:07 ");
    EXPECT_EQ(attrAt(79, 24), 22);
    // While the clock is shown, a long text is cut off before the clock's cells: the y's end
    // before column 69 and the clock's digits still follow.
    status.setText(std::string(200, 'y'));  // long texts stop short of the clock
    EXPECT_EQ(rowText(67, 24, 4), "yy \xB3");
    EXPECT_EQ(rowText(71, 24, 2), "09");
  }
  // Leaving the block destroyed the status line, which put the '#' row back.
  EXPECT_EQ(rowText(0, 24, 80), std::string(80, '#'));
  TStatusLine plain(false, false);
  plain.setText("abc");
  // Built with both flags false, the line has no banner before its text and blanks the columns the
  // clock used.
  EXPECT_EQ(rowText(0, 24, 5), " abc ");
  EXPECT_EQ(rowText(75, 24, 5), "     ");
  EXPECT_EQ(plain.idle(), -1);
}

TEST_F(ControlsTest, ProgressBoxBar) {
  // A snapshot of the whole screen, compared after the box is destroyed to show that it restores
  // every cell it covered.
  const std::vector<Cell> before = saveRect(0, 0, 80, 25);
  {
    TProgressBox box;
    EXPECT_EQ(box.bounds(), TRect(10, 10, 70, 13));
    EXPECT_EQ(screenCell(12, 12), makeCell(0xB0, 51));
    EXPECT_EQ(screenCell(68, 12), makeCell(0xB0, 51));
    box.update(1, 3, "Area %s: %d", {"NET", 42});
    EXPECT_EQ(rowText(12, 11, 12), "Area NET: 42");
    EXPECT_EQ(attrAt(12, 11), 50);
    // The bar covers 57 cells from column 12. A position of 1 out of 3 fills 57 / 3 = 19 of them,
    // so column 31 still shows the empty pattern.
    EXPECT_EQ(rowText(12, 12, 20), std::string(19, '\xB2') + "\xB0");  // 57 / 3 cells
    // A position of 7 out of 3 fills no more than the bar's 57 cells. The 100-character text is
    // cut, so column 69 stays blank and the border at column 70 survives.
    box.update(7, 3, "%s", {std::string(100, 'z')});  // beyond the total; long text
    EXPECT_EQ(rowText(12, 12, 57), std::string(57, '\xB2'));
    EXPECT_EQ(screenCell(69, 11), makeCell(' ', 48));
    EXPECT_EQ(screenCell(70, 11) & 0xFF, 0xBA);
    box.update(0, 0, "empty");  // no division by zero
  }
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
}

TEST_F(ControlsTest, BusyBoxIsSizedFromItsText) {
  const std::vector<Cell> before = saveRect(0, 0, 80, 25);
  {
    // An empty text leaves only frame and padding: 4 columns by 3 rows, centred at column 38, row
    // 11.
    TBusyBox box;  // no language table in this test: an empty text
    EXPECT_EQ(box.width, 4);
    EXPECT_EQ(box.height, 3);
    EXPECT_EQ(box.a.x, 38);
    EXPECT_EQ(box.a.y, 11);
  }
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
}

// With the shipped language file: its answer prompt and busy text fit their boxes.
class ShippedLanguageTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The language file is copied into a directory named after the process id, which TearDown
    // removes again.
    dir_ = std::filesystem::temp_directory_path() / ("kv_view_lng_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const auto copy = dir_ / "korved.lng";
    std::filesystem::copy_file(std::filesystem::path(KORVANE_BIN_DIR) / "korved.lng", copy);
    ASSERT_EQ(programLanguage().loadFile(copy.string(), 1), LanguageStatus::Ok);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ShippedLanguageTest, AnswerPromptStaysInsideTheConfirmationBox) {
  const std::string& prompt = ::text(1);
  ASSERT_FALSE(prompt.empty());
  const auto len = static_cast<std::int32_t>(prompt.size());
  testing_support::ScriptedKeys script;
  std::vector<Cell> shown;
  // beforeKey runs while the box waits for its key, so the snapshot holds the box as drawn.
  // Restoring it after the box has closed lets the test read its cells.
  script.beforeKey = [&] { shown = saveRect(0, 0, 80, 25); };
  script.keys = {'y'};
  script.install();
  EXPECT_TRUE(confirmationBox("0123456789"));
  restoreRect(0, 0, 80, 25, shown);
  // The box is w + 7 + the prompt's width wide (w + 11 for a four-column prompt).
  const std::int32_t right = 10 + len + 6;
  const std::int32_t x = (80 - right) / 2;
  EXPECT_EQ(rowText(x + 3, 12, 10), "0123456789");
  EXPECT_EQ(rowText(x + 14, 12, len), prompt);
  EXPECT_EQ(screenCell(x + right, 12) & 0xFF, 0xBA);  // the border is intact
  EXPECT_EQ(screenCell(x + right, 10) & 0xFF, 0xBB);
}

TEST_F(ShippedLanguageTest, BusyBoxShowsItsText) {
  const std::string& wait = ::text(139);
  ASSERT_FALSE(wait.empty());
  const auto len = static_cast<std::int32_t>(wait.size());
  TBusyBox box;
  // The box is four columns wider than its text, and its left column is (80 - len - 3) / 2. A
  // 10-character text gives width 14 at column 33.
  EXPECT_EQ(box.width, len + 4);
  EXPECT_EQ(box.a.x, (80 - len - 3) / 2);
  EXPECT_EQ(rowText(box.a.x + 2, box.a.y + 1, len), wait);
  EXPECT_EQ(attrAt(box.a.x + 2, box.a.y + 1), 51);
  EXPECT_EQ(screenCell(box.a.x + len + 3, box.a.y) & 0xFF, 0xBB);
}

}  // namespace
}  // namespace tui
