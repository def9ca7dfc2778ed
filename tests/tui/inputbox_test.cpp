// The input box: its geometry on the screen, accepting and cancelling, the
// help key and the history.
#include <gtest/gtest.h>

#include "editor/tui/inputbox.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

class InputBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
    script.install();
  }
  void TearDown() override { setHelpHandler(nullptr); }
  ScriptedKeys script;
};

TEST_F(InputBoxTest, GeometryFollowsTheMaximumLength) {
  struct Case {
    std::int32_t maxLength;
    std::int32_t left, right;  // box columns; rows are always 10 to 14
  };
  for (const Case c : {Case{20, 25, 55}, Case{60, 5, 75}, Case{250, 5, 75}, Case{1, 34, 45}}) {
    std::vector<std::string> rows;
    std::uint8_t titleAttr = 0, fieldAttr = 0;
    script.beforeKey = [&] {
      for (int y = 9; y <= 15; ++y) rows.push_back(rowText(0, y, 80));
      titleAttr = attrAt(c.left + 3, 10);
      fieldAttr = attrAt(c.left + 5, 12);
    };
    std::string buffer = "abc";
    script.keys = {kbEsc};
    EXPECT_FALSE(inputBox("Name", buffer, c.maxLength, nullptr, 0));
    ASSERT_EQ(rows.size(), 7u);
    const auto L = static_cast<std::size_t>(c.left), R = static_cast<std::size_t>(c.right);
    EXPECT_EQ(rows[0], std::string(80, ' '));  // row 9 untouched
    EXPECT_EQ(rows[1][L], '\xc9') << c.maxLength;
    EXPECT_EQ(rows[1][R], '\xbb') << c.maxLength;
    EXPECT_EQ(rows[1].substr(L + 2, 6), " Name ");
    EXPECT_EQ(rows[5][L], '\xc8');
    EXPECT_EQ(rows[5][R], '\xbc');
    EXPECT_EQ(rows[6], std::string(80, ' '));  // row 15 untouched
    EXPECT_EQ(rows[1][R + 1], ' ');
    // The field: columns 5 to w + 5 of the box, the selected text first.
    const std::size_t w = static_cast<std::size_t>(std::min(c.maxLength, 60));
    const std::string field = rows[3].substr(L + 5, w + 1);
    EXPECT_EQ(field.substr(0, std::min<std::size_t>(3, w)), std::string("abc").substr(0, w));
    EXPECT_EQ(rows[3][L + 4], ' ');
    EXPECT_EQ(rows[3][L + 6 + w], ' ');
    EXPECT_EQ(titleAttr, 50);
    EXPECT_EQ(fieldAttr, 15);  // selected text of the focused line
    EXPECT_EQ(buffer, "abc");  // Esc leaves the buffer alone
  }
}

TEST_F(InputBoxTest, EnterAcceptsAndHistoryGrows) {
  TSTRLIST history(2, 2);
  std::string buffer = "old";
  script.keys = {'n', 'e', 'w', kbEnter};
  EXPECT_TRUE(inputBox("Path:", buffer, 10, &history, 0));
  EXPECT_EQ(buffer, "new");
  ASSERT_EQ(history.count(), 1);
  EXPECT_STREQ(history.text(0), "new");
  // F10 accepts as well; a text longer than the maximum is cut.
  buffer = "0123456789ABC";
  script.keys = {kbEnd, 'x', kbF10};
  EXPECT_TRUE(inputBox("Path:", buffer, 10, &history, 0));
  EXPECT_EQ(buffer, "0123456789");
}

TEST_F(InputBoxTest, F1ShowsTheHelpTopicAndAsksAgain) {
  std::vector<int> topics;
  setHelpHandler([&](int topic) { topics.push_back(topic); });
  std::string buffer;
  // Asked again, the line has the focus anew: its text is selected.
  script.keys = {'a', kbF1, kbEnd, 'b', kbF1, kbEnter};
  EXPECT_TRUE(inputBox("Find", buffer, 20, nullptr, 42));
  EXPECT_EQ(topics, (std::vector<int>{42, 42}));
  EXPECT_EQ(buffer, "ab");
  // Without a topic F1 only drops the selection, as any key does.
  script.keys = {kbF1, 'c', kbEnter};
  EXPECT_TRUE(inputBox("Find", buffer, 20, nullptr, 0));
  EXPECT_EQ(topics.size(), 2u);
  EXPECT_EQ(buffer, "abc");
}

TEST(InputBoxHeadless, AsksNothing) {
  screenEnd();
  std::string buffer = "keep";
  EXPECT_FALSE(inputBox("Name", buffer, 10, nullptr, 0));
  EXPECT_EQ(buffer, "keep");
}

}  // namespace
}  // namespace tui
