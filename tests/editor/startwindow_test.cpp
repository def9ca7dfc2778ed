// The start-up window at another screen size: it fills the new screen but
// the status row, its credits and dividing line reaching the new edge.
#include "editor/startwindow.h"

#include <gtest/gtest.h>

#include "editor/tui/resize.h"
#include "tests/tui/viewtest_util.h"

namespace {

using tui::testing_support::rowText;

TEST(StartWindow, FillsTheScreenAgainAfterAResize) {
  tui::screenInit(80, 25);
  tui::testing_support::numberedPalette();
  {
    const auto window = openStartWindow();
    EXPECT_EQ(rowText(79, 0, 1), "\xBB");
    ASSERT_TRUE(tui::resizeScreen(132, 43));
    EXPECT_EQ(rowText(0, 0, 1), "\xC9");
    EXPECT_EQ(rowText(131, 0, 1), "\xBB");
    EXPECT_EQ(rowText(0, 41, 1), "\xC8");
    EXPECT_EQ(rowText(131, 41, 1), "\xBC");
    // The line under the logo and credits reaches the new right border.
    EXPECT_EQ(rowText(130, 7, 1), "\xC4");
    // The credits are centred in the wider part right of the logo.
    const std::string row = rowText(53, 2, 78);
    const auto at = row.find("Korvane");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, 20u);
  }
  // Closed, it gives back the blank screen it found at the new size.
  EXPECT_EQ(rowText(0, 0, 132), std::string(132, ' '));
  tui::screenEnd();
}

}  // namespace
