// A new screen size while windows are open: the windows beneath lay out
// first, dialogs are placed again over them, the too-small notice stands in
// for the windows and gives them back, and nothing is sent past the new edge.
#include "editor/tui/resize.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screenout.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::rowText;

// A window beneath: the whole screen in one letter.
struct Filler : Resizable {
  int layouts = 0;
  void relayout() override {
    ++layouts;
    paint();
  }
  void paint() {
    for (std::int32_t y = 0; y < screenHeight; ++y) {
      bufFill(0, screenWidth, 'A', 0x07);
      bufFlush(0, y, screenWidth, 1);
    }
  }
};

bool allLetter(char c) {
  for (std::int32_t y = 0; y < screenHeight; ++y)
    if (rowText(0, y, screenWidth) != std::string(static_cast<std::size_t>(screenWidth), c)) return false;
  return true;
}

class ResizeTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    testing_support::numberedPalette();
    script.install();
    filler.paint();
  }
  void TearDown() override {
    keyBindings().setKeyReader(nullptr);
    if (screenTooSmall()) resizeScreen(80, 25);
    screenEnd();
  }
  testing_support::ScriptedKeys script;
  Filler filler;
};

TEST_F(ResizeTest, DialogIsCentredAgainAndGivesBackTheWindowAtTheNewSize) {
  std::int32_t left = -1, top = -1;
  script.keys = {kbEsc};
  script.beforeKey = [&] {
    ASSERT_TRUE(resizeScreen(132, 43));
    EXPECT_EQ(filler.layouts, 1);
    // The box's top-left corner, centred on the new screen.
    for (std::int32_t y = 0; y < screenHeight && left < 0; ++y)
      for (std::int32_t x = 0; x < screenWidth; ++x)
        if ((screenCell(x, y) & 0xFF) == 0xC9) {
          left = x, top = y;
          break;
        }
  };
  messageBox("Hello");  // 12 x 5 cells at 80x25: columns 34..45, rows 10..14
  EXPECT_EQ(screenWidth, 132);
  EXPECT_EQ(screenHeight, 43);
  EXPECT_EQ(left, 60);
  EXPECT_EQ(top, 19);
  // What the box saved is the window as drawn at the new size.
  EXPECT_TRUE(allLetter('A'));
}

TEST_F(ResizeTest, OpenMenuIsCentredAgainAndTheWindowBeneathRepainted) {
  std::int32_t left = -1;
  script.keys = {kbEsc};
  script.beforeKey = [&] {
    ASSERT_TRUE(resizeScreen(132, 43));
    for (std::int32_t x = 0; x < screenWidth && left < 0; ++x)
      for (std::int32_t y = 0; y < screenHeight; ++y)
        if ((screenCell(x, y) & 0xFF) != 'A') {
          left = x;
          break;
        }
  };
  {
    TMenuBox menu(TRect(0, 0, 0, 0), "Menu", kCentreX | kCentreY, {TMenuItem{"\x08One", "", 1}});
    const std::int32_t width = menu.width;
    EXPECT_EQ(menu.a.x, (80 - width) / 2);
    EXPECT_EQ(menu.run(), CmdCancel);
    EXPECT_EQ(menu.a.x, (132 - width) / 2);
    EXPECT_EQ(left, menu.a.x) << "drawn where it now is";
  }
  EXPECT_TRUE(allLetter('A'));
}

TEST_F(ResizeTest, TooSmallShowsOneCentredLineUntilTheTerminalGrows) {
  setCursorPos(5, 6);
  setCursorShape(kCursorOverwrite);
  EXPECT_FALSE(resizeScreen(70, 20));
  EXPECT_TRUE(screenTooSmall());
  EXPECT_EQ(filler.layouts, 0);
  const std::string notice = tooSmallText(70, 20);
  EXPECT_NE(notice.find("70x20"), std::string::npos);
  EXPECT_NE(notice.find("80x24"), std::string::npos);
  const auto x = static_cast<std::int32_t>((70 - notice.size()) / 2);
  EXPECT_EQ(rowText(x, 10, static_cast<std::int32_t>(notice.size())), notice);
  for (std::int32_t y : {0, 9, 11, 19}) EXPECT_EQ(rowText(0, y, 70), std::string(70, ' ')) << y;
  CursorRecord c;
  saveCursor(c);
  EXPECT_EQ(c.shape, kCursorHidden);

  // Smaller still: the notice follows; then large enough: the windows again.
  EXPECT_FALSE(resizeScreen(40, 10));
  EXPECT_TRUE(resizeScreen(100, 30));
  EXPECT_FALSE(screenTooSmall());
  EXPECT_EQ(filler.layouts, 1);
  EXPECT_TRUE(allLetter('A'));
  saveCursor(c);
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.y, 6);
  EXPECT_EQ(c.shape, kCursorOverwrite);
}

TEST_F(ResizeTest, AfterShrinkingNothingIsSentPastTheNewEdge) {
  screenInit(132, 43);
  ScreenWriter writer;
  writer.reset(true);
  filler.paint();
  writer.frame();
  ASSERT_TRUE(resizeScreen(80, 25));
  const std::string out = writer.frame();
  // The terminal is cleared whole (no stray cells of the larger screen)...
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  // ... and every cursor move stays inside 80 x 25.
  const std::regex move("\x1b\\[(\\d+);(\\d+)H");
  int moves = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), move); it != std::sregex_iterator(); ++it, ++moves) {
    EXPECT_LE(std::stoi((*it)[1]), 25);
    EXPECT_LE(std::stoi((*it)[2]), 80);
  }
  EXPECT_GT(moves, 0);
  EXPECT_EQ(out.find(std::string(81, 'A')), std::string::npos);
}

TEST(KeepPlace, CentredBoxesStayCentredOthersStayPutOnTheScreen) {
  struct Case {
    std::int32_t pos, size, oldSide, newSide, want;
  };
  const Case cases[] = {
      {34, 12, 80, 132, 60},  // centred
      {35, 12, 80, 132, 61},  // one off the centre, as rounded by its maker
      {0, 80, 80, 132, 26},   // as wide as the screen: centred
      {2, 20, 80, 132, 2},    // near the left edge: stays
      {100, 20, 132, 80, 60}, // would run off the right edge: moved in
      {10, 100, 132, 80, 0},  // wider than the screen: at the edge, clipped
  };
  for (const Case& c : cases)
    EXPECT_EQ(keepPlace(c.pos, c.size, c.oldSide, c.newSide), c.want) << c.pos << " " << c.size;
}

}  // namespace
}  // namespace tui
