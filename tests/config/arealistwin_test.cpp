// The area list window on the in-memory screen, driven by its commands and
// keys: drawing, tagging with the last move direction, typed search, list
// mode fallbacks, opening and quitting.
#include "editor/config/arealist/arealistwin.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/resize.h"
#include "editor/tui/screen.h"
#include "tests/tui/viewtest_util.h"

namespace {

using tui::testing_support::attrAt;
using tui::testing_support::rowText;

AreaRecord sep(char group, std::string text) {
  AreaRecord s;
  s.flags = areaflag::kSeparator;
  s.group = group;
  s.description = std::move(text);
  return s;
}

AreaRecord area(std::uint16_t number, std::string tag, char group, std::uint8_t flags = 0) {
  AreaRecord a;
  a.number = number;
  a.tag = std::move(tag);
  a.description = a.tag + " area";
  a.group = group;
  a.flags = flags;
  a.type = 0x13;
  return a;
}

class AreaListWindowTest : public testing::Test {
 protected:
  // The built language file, copied: loading stamps it.
  static void SetUpTestSuite() { ASSERT_EQ(tui::testing_support::loadBuiltLanguage(), LanguageStatus::Ok); }
  void SetUp() override {
    tui::screenInit(80, 25);
    tui::testing_support::numberedPalette();
    keys.install();
    areas = {sep('A', "Mail"),         area(1, "NETMAIL", 'A'), area(2, "LOCAL", 'A'),
             sep('B', "Echoes"),       area(3, "FIDO.TEST", 'B', areaflag::kScanned), area(4, "TECH.HELP", 'B'),
             area(5, "LINUX.USER", 'B')};
  }
  void TearDown() override {
    tui::keyBindings().setKeyReader(nullptr);
    tui::screenEnd();
  }

  AreaListWindow make(std::uint16_t options = 0x0111) {
    AreaListSetup setup;
    setup.layout = "TE[-12] N[3]";
    setup.options = options;
    return AreaListWindow(tui::TRect(0, 0, 79, 23), areas, setup);
  }
  static TEvent cmd(std::uint16_t code) {
    TEvent e;
    e.command(code);
    return e;
  }
  static TEvent key(int code) {
    TEvent e;
    e.what = evKey;
    e.code = code;
    return e;
  }
  std::string currentTag(const AreaListWindow& w) { return areas[w.currentArea()].tag; }

  tui::testing_support::ScriptedKeys keys;
  std::vector<AreaRecord> areas;
};

TEST_F(AreaListWindowTest, DrawsHeadingRowsSeparatorsAndStatus) {
  AreaListWindow w = make();
  std::string status;
  w.setStatusSink([&](const std::string& s) { status = s; });
  w.draw();
  // Inside the frame: the heading, then the rows in list order.
  EXPECT_EQ(rowText(1, 1, 18), " Tag         Msgs ");
  EXPECT_EQ(attrAt(2, 1), 68);
  EXPECT_EQ(rowText(1, 2, 20), std::string(5, '\xC4') + " Mail " + std::string(9, '\xC4'));
  EXPECT_EQ(rowText(1, 3, 18), " NETMAIL        - ");
  EXPECT_EQ(rowText(1, 6, 18), " FIDO.TEST      0 ");
  EXPECT_EQ(attrAt(2, 3), 71) << "the current row";
  EXPECT_EQ(attrAt(2, 4), 73);
  EXPECT_EQ(attrAt(3, 2), 75) << "separator";
  EXPECT_EQ(status, "NETMAIL: lastread 0 of 0, 0 personal");
  EXPECT_NE(rowText(79, 2, 1), "\x1E") << "no scroll bar without option bit 9";

  // Option bit 9: a scroll indicator in the right border beside the rows.
  AreaListWindow bar = make(0x0311);
  bar.draw();
  EXPECT_EQ(rowText(79, 2, 1), "\x1E");
  EXPECT_EQ(rowText(79, 22, 1), "\x1F");
}

TEST_F(AreaListWindowTest, TaggingMovesTheWayTheLastMoveWent) {
  AreaListWindow w = make();
  w.handle(cmd(areacmd::kLast));
  EXPECT_EQ(currentTag(w), "LINUX.USER");
  w.handle(cmd(areacmd::kPrevious));
  w.handle(cmd(areacmd::kToggleTag));
  EXPECT_TRUE(areas[5].flags & areaflag::kTagged);
  EXPECT_EQ(currentTag(w), "FIDO.TEST") << "moved up, as the last move did";
  w.handle(cmd(areacmd::kPrevious));  // over the separator
  EXPECT_EQ(currentTag(w), "LOCAL");
  w.handle(cmd(areacmd::kNext));
  w.handle(cmd(areacmd::kToggleTag));
  EXPECT_EQ(currentTag(w), "TECH.HELP");

  // In mode 2 the cursor stays on the area it untags.
  w.handle(cmd(areacmd::kShowTagged));
  EXPECT_EQ(w.listMode(), arealist::kModeTagged);
  EXPECT_EQ(w.rows().size(), 3u);  // separator B and two areas
  const std::string here = currentTag(w);
  w.handle(cmd(areacmd::kToggleTag));
  EXPECT_EQ(currentTag(w), here);
}

TEST_F(AreaListWindowTest, WrappingOnlyWithTheOption) {
  AreaListWindow plain = make(0x0011);
  plain.handle(cmd(areacmd::kPrevious));
  EXPECT_EQ(currentTag(plain), "NETMAIL");
  AreaListWindow wrap = make(0x0411);
  wrap.handle(cmd(areacmd::kPrevious));
  EXPECT_EQ(currentTag(wrap), "LINUX.USER");
  wrap.handle(cmd(areacmd::kNext));
  EXPECT_EQ(currentTag(wrap), "NETMAIL");
}

TEST_F(AreaListWindowTest, TypedSearchText) {
  AreaListWindow w = make();
  for (int k : {0x1474, 0x1265, 0x2E63}) w.handle(key(k));  // "tec"
  EXPECT_EQ(w.searchText(), "TEC");
  EXPECT_EQ(currentTag(w), "TECH.HELP");
  w.handle(key(0x0E08));
  w.handle(key(0x0E08));
  w.handle(key(0x0E08));
  EXPECT_EQ(w.searchText(), "");
  w.handle(key(0x0433));  // "3": the third row
  EXPECT_EQ(currentTag(w), "LOCAL");
  w.handle(cmd(areacmd::kNext));
  EXPECT_EQ(w.searchText(), "") << "a command ends the search";
  for (int i = 0; i < 60; ++i) w.handle(key(0x1E61));
  EXPECT_EQ(w.searchText().size(), 49u);
}

TEST_F(AreaListWindowTest, EmptyModeFallsBackWithItsMessage) {
  AreaListWindow w = make();
  keys.keys = {tui::kbEnter};
  w.handle(cmd(areacmd::kShowUnread));
  EXPECT_EQ(w.listMode(), arealist::kModeAll);
  EXPECT_EQ(keys.reads, 1) << "the message box waited for a key";
  EXPECT_EQ(w.rows().size(), areas.size());

  // The display mode of the options is the starting mode.
  areas[6].flags |= areaflag::kTagged;
  AreaListWindow tagged = make(0x0121);
  EXPECT_EQ(tagged.listMode(), arealist::kModeTagged);
  EXPECT_EQ(currentTag(tagged), "LINUX.USER");
}

TEST_F(AreaListWindowTest, OpeningAndQuitting) {
  AreaListWindow w = make();
  EXPECT_EQ(w.handle(cmd(areacmd::kOpenReader)), CmdShowReader);
  EXPECT_EQ(w.handle(cmd(areacmd::kMessageList)), CmdShowList);
  EXPECT_EQ(w.handle(cmd(areacmd::kOpenList)), CmdShowList);
  EXPECT_EQ(w.handle(cmd(areacmd::kQuitNow)), CmdQuit);
  keys.keys = {0x316E};  // 'n'
  EXPECT_EQ(w.handle(cmd(areacmd::kQuit)), 0);
  keys.keys = {0x1579};  // 'y'
  EXPECT_EQ(w.handle(cmd(areacmd::kQuit)), CmdQuit);
  EXPECT_EQ(keys.reads, 2);

  w.selectArea(5);
  EXPECT_EQ(currentTag(w), "TECH.HELP");
  w.selectArea(99);
  EXPECT_EQ(currentTag(w), "NETMAIL") << "an area not shown selects the first row (its area)";
}

}  // namespace

TEST_F(AreaListWindowTest, NewScreenSizeKeepsTheCurrentAreaAndFillsTheRows) {
  areas.clear();
  for (std::uint16_t i = 1; i <= 60; ++i) areas.push_back(area(i, "AREA." + std::to_string(i), 'A'));
  AreaListSetup setup;  // the built-in layout: its columns follow the width
  AreaListWindow w(tui::TRect(0, 0, 79, 23), areas, setup);
  w.selectArea(29);
  w.draw();
  const std::string heading80 = rowText(0, 1, 80);

  // The screen row showing the cursor.
  auto cursorRow = [&] {
    for (std::int32_t y = 2; y < screenHeight - 2; ++y)
      if (attrAt(2, y) == 71) return y;
    return -1;
  };
  struct Step {
    std::int32_t w, h;
  };
  for (const Step s : {Step{132, 43}, Step{80, 25}, Step{100, 30}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    ASSERT_TRUE(tui::resizeScreen(s.w, s.h));
    EXPECT_EQ(currentTag(w), "AREA.30");
    EXPECT_EQ(w.pageRows(), static_cast<std::size_t>(s.h - 4));
    // The frame reaches the new right edge and the row above the status line.
    EXPECT_EQ(rowText(s.w - 1, 0, 1), "\xBB");
    EXPECT_EQ(rowText(0, s.h - 2, 1), "\xC8");
    // Every row of the page shows an area, the current one among them.
    for (std::int32_t y = 2; y < s.h - 2; ++y) EXPECT_NE(rowText(0, y, s.w).find(" AREA."), std::string::npos) << y;
    const std::int32_t y = cursorRow();
    ASSERT_GT(y, 0);
    EXPECT_NE(rowText(0, y, s.w).find(" AREA.30 "), std::string::npos);
  }
  // The description column widens with the screen, and narrows again.
  ASSERT_TRUE(tui::resizeScreen(132, 43));
  EXPECT_NE(rowText(0, 1, 80), heading80);
  ASSERT_TRUE(tui::resizeScreen(80, 25));
  EXPECT_EQ(rowText(0, 1, 80), heading80);
}
