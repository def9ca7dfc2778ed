// The view framework: rectangles, colours, frames, separators, focus order,
// the modal loop and dialog records.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "editor/tui/group.h"
#include "editor/tui/statictext.h"
#include "viewtest_util.h"

namespace tui {
namespace {

using testing_support::attrAt;
using testing_support::numberedPalette;
using testing_support::rowText;

// A focusable view that counts how it is treated and owns some record bytes.
class Probe : public TView {
 public:
  Probe(const TRect& r, bool focusable = true, std::int32_t size = 0) : TView(r), size_(size) {
    if (focusable) options |= ofSelectable;
    eventMask = evKey;
  }
  void gotFocus() override { ++gotFocusCalls; }
  void draw() override { ++draws; }
  void handleEvent(TEvent& e) override {
    seen.push_back(e.code);
    if (swallow != 0 && e.code == swallow) e.clear();
  }
  std::int32_t dataSize() const override { return size_; }
  void getData(std::span<std::uint8_t> dest) override {
    for (auto& b : dest) b = fillByte;
    written = dest.size();
  }

  int gotFocusCalls = 0;
  int draws = 0;
  int swallow = 0;
  std::uint8_t fillByte = 0;
  std::size_t written = 0;
  std::vector<std::int32_t> seen;

 private:
  std::int32_t size_;
};

class ViewTest : public testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    numberedPalette();
  }
  // Runs the group on a list of keys; records which view was current when
  // each key was asked for.
  std::int32_t run(TGroup& g, std::deque<int> keys, std::vector<TView*>* trail = nullptr) {
    g.setEventSource([&g, keys, trail, this](TEvent& e) mutable {
      ++sourceCalls;
      if (trail) trail->push_back(g.current);
      e.what = evKey;
      e.code = keys.empty() ? kbEsc : keys.front();
      if (!keys.empty()) keys.pop_front();
    });
    return g.execute();
  }
  int sourceCalls = 0;
};

TEST_F(ViewTest, RectKeepsSizeInStepAndColourReadsPairs) {
  TRect r(2, 3, 11, 5);
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.height, 3);
  r.move(5, -3);
  EXPECT_EQ(r, TRect(7, 0, 16, 2));
  EXPECT_EQ(r.width, 10);

  setPaletteEntry(20, 0x1E);
  setPaletteEntry(50, 0x70);
  EXPECT_EQ(colour(0x1414), 0x1E1E);
  EXPECT_EQ(colour(50), 0x0070);
  EXPECT_EQ(colour(0x1432), 0x1E70);  // low byte normal, high byte highlight
  EXPECT_EQ(colour(0), 0);             // entry 0 reads as 0
  EXPECT_EQ(visibleLength("\x08O\x08pen"), 4);
  EXPECT_EQ(hotLetter("\x08o\x08pen"), 'O');
  EXPECT_EQ(hotLetter("open"), 0);
  EXPECT_EQ(hotLetter("open\x08"), 0);
}

TEST_F(ViewTest, TabAndShiftTabWrapOverFocusableViews) {
  TGroup g(TRect(0, 0, 40, 10));
  auto* in1 = g.add<Probe>(TRect(1, 1, 10, 1));
  g.add<TStaticText>(TRect(1, 2, 10, 2), "text", 16);
  auto* in2 = g.add<Probe>(TRect(1, 3, 10, 3));
  auto* box = g.add<Probe>(TRect(1, 4, 10, 4));
  g.selectFirst();
  std::vector<TView*> trail;
  EXPECT_EQ(run(g, {kbTab, kbTab, kbTab, kbShiftTab, kbDown, kbUp, kbLeft, kbRight, kbEsc}, &trail),
            CmdCancel);
  const std::vector<TView*> want{in1, in2, box, in1, box, in1, box, in2, box};
  EXPECT_EQ(trail, want);
  // Exactly one view holds the focus bit.
  EXPECT_FALSE(in1->focused());
  EXPECT_FALSE(in2->focused());
  EXPECT_TRUE(box->focused());
}

TEST_F(ViewTest, SingleFocusableViewKeepsFocus) {
  TGroup g(TRect(0, 0, 40, 10));
  g.add<TStaticText>(TRect(1, 1, 10, 1), "a", 16);
  auto* only = g.add<Probe>(TRect(1, 2, 10, 2));
  g.add<TStaticText>(TRect(1, 3, 10, 3), "b", 16);
  std::vector<TView*> trail;
  run(g, {kbTab, kbShiftTab, kbEsc}, &trail);
  EXPECT_EQ(trail, (std::vector<TView*>{only, only, only}));
  EXPECT_GE(only->gotFocusCalls, 1);
}

TEST_F(ViewTest, ExecuteResults) {
  struct Case {
    std::deque<int> keys;
    std::int32_t want;
  };
  const Case cases[] = {
      {{kbEsc}, CmdCancel},
      {{kbF10}, CmdOk},
      {{kbCtrlEnter}, CmdOk},
      {{'x', kbHome, kbF10}, CmdOk},  // other keys are ignored
  };
  for (const auto& c : cases) {
    TGroup g(TRect(0, 0, 20, 5));
    auto* p = g.add<Probe>(TRect(1, 1, 5, 1));
    EXPECT_EQ(run(g, c.keys), c.want);
    EXPECT_EQ(p->seen.size(), c.keys.size());  // every key was offered first
  }
}

TEST_F(ViewTest, CommandEventsEndTheLoopAndClearedKeysDoNothing) {
  TGroup g(TRect(0, 0, 20, 5));
  auto* p = g.add<Probe>(TRect(1, 1, 5, 1));
  p->swallow = kbEsc;  // a view that uses Esc itself keeps the dialog open
  g.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1, CmdHelp);
  EXPECT_EQ(run(g, {kbEsc, kbF1}), CmdHelp);
}

TEST_F(ViewTest, GroupWithoutFocusableViewCancelsAtOnce) {
  TGroup empty(TRect(0, 0, 20, 5));
  EXPECT_EQ(run(empty, {kbTab}), CmdCancel);
  TGroup texts(TRect(0, 0, 20, 5));
  texts.add<TStaticText>(TRect(1, 1, 5, 1), "a", 16);
  texts.add<TKeyCommand>(TRect(0, 0, 0, 0), kbEnter, CmdOk);  // not focusable: has a key
  EXPECT_EQ(run(texts, {kbEnter}), CmdCancel);
  EXPECT_EQ(sourceCalls, 0);
}

TEST_F(ViewTest, InsertMakesRectanglesAbsoluteAndFocusRedrawsLabels) {
  TGroup g(TRect(10, 5, 40, 15));
  auto* a = g.add<Probe>(TRect(2, 1, 8, 1));
  auto* labelA = g.add<Probe>(TRect(2, 0, 8, 0), false);
  auto* b = g.add<Probe>(TRect(2, 3, 8, 3));
  a->label = labelA;
  EXPECT_EQ(a->bounds(), TRect(12, 6, 18, 6));
  EXPECT_EQ(a->owner, &g);
  EXPECT_EQ(g.current, b);  // while building: the last inserted
  EXPECT_EQ(g.next(b), a);
  EXPECT_EQ(g.previous(a), b);
  g.focus(a);
  EXPECT_EQ(labelA->draws, 1);
  g.focus(b);  // old view's label and the old view are redrawn
  EXPECT_EQ(labelA->draws, 2);
  EXPECT_EQ(a->draws, 2);
  g.focus(labelA);  // not focusable: the next focusable one after it
  EXPECT_EQ(g.current, b);
}

TEST_F(ViewTest, DialogRecordIsNeverOverrun) {
  TGroup g(TRect(0, 0, 20, 5));
  auto* p1 = g.add<Probe>(TRect(1, 1, 5, 1), true, 3);
  auto* p2 = g.add<Probe>(TRect(1, 2, 5, 2), true, 4);
  p1->fillByte = 0x11;
  p2->fillByte = 0x22;
  EXPECT_EQ(g.dataSize(), 7);
  std::vector<std::uint8_t> rec(g.dataSize() + 1, 0xEE);
  g.getData(rec);
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22, 0xEE}));
  std::vector<std::uint8_t> small(5, 0);
  g.getData(small);  // the second view gets only what is left
  EXPECT_EQ(p2->written, 2u);
}

TEST_F(ViewTest, DeletingACentredFrameRestoresTheCellsUnderIt) {
  for (std::int32_t y = 0; y < 25; ++y)
    for (std::int32_t x = 0; x < 80; ++x) putCell(x, y, makeCell(static_cast<std::uint8_t>('a' + (x + y) % 26), 0x07));
  std::vector<Cell> before = saveRect(0, 0, 80, 25);
  {
    TGroup g(TRect(0, 0, 20, 6), kCentreX | kCentreY, 48, 49, 52);
    EXPECT_EQ(g.bounds(), TRect(29, 9, 49, 15));
    g.add<TStaticText>(TRect(2, 2, 10, 2), "hello", 50);
    g.draw();
    EXPECT_EQ(rowText(31, 11, 5), "hello");
    EXPECT_EQ(screenCell(29, 9), makeCell(0xC9, 49));  // double frame, attribute of entry 49
    EXPECT_EQ(screenCell(30, 10), makeCell(' ', 48));
  }
  EXPECT_EQ(saveRect(0, 0, 80, 25), before);
}

TEST_F(ViewTest, FrameWithStyleZeroDrawsNothingAndDefaultsUseEntryOne) {
  setPaletteEntry(53, 0);
  TFrame hidden(TRect(0, 0, 9, 3), 0, 48, 49, 53);
  hidden.draw();
  EXPECT_EQ(screenCell(0, 0), kBlankCell);
  TFrame plain(TRect(0, 0, 9, 3));
  EXPECT_EQ(plain.frameAttr, 1);
  EXPECT_EQ(plain.fillAttr, 1);
  EXPECT_EQ(plain.frameStyle, 2);
}

TEST_F(ViewTest, SeparatorsJoinTheFrame) {
  TGroup g(TRect(0, 0, 20, 8), 0, 48, 49, 52);
  g.add<TSeparator>(TRect(0, 2, 20, 2));   // across the whole frame
  g.add<TSeparator>(TRect(0, 4, 12, 4));   // stops short of the right edge
  g.add<TSeparator>(TRect(6, 0, 6, 4));    // from the top row, ends inside
  g.add<TSeparator>(TRect(10, 5, 10, 8));  // from inside to the bottom row
  g.draw();
  EXPECT_EQ(screenCell(0, 2) & 0xFF, 0xC7);   // ╟
  EXPECT_EQ(screenCell(1, 2) & 0xFF, 0xC4);   // ─
  EXPECT_EQ(screenCell(20, 2) & 0xFF, 0xB6);  // ╢
  EXPECT_EQ(screenCell(12, 4) & 0xFF, 0xB4);  // ┤
  EXPECT_EQ(screenCell(6, 0) & 0xFF, 0xD1);   // ╤
  EXPECT_EQ(screenCell(6, 3) & 0xFF, 0xB3);   // │
  EXPECT_EQ(screenCell(6, 4) & 0xFF, 0xC1);   // ┴ ends inside
  EXPECT_EQ(screenCell(10, 5) & 0xFF, 0xC2);  // ┬ starts inside
  EXPECT_EQ(screenCell(10, 8) & 0xFF, 0xCF);  // ╧
  EXPECT_EQ(attrAt(0, 2), 49);
}

TEST_F(ViewTest, StaticTextCentresAndHighlights) {
  TGroup g(TRect(0, 0, 30, 5), 0, 48, 49, 52);
  g.add<TStaticText>(TRect(1, 1, 20, 3), "\x03mid\nA\x08" "B\x08" "C\nthis line is longer than twenty", 0x1432);
  g.draw();
  EXPECT_EQ(rowText(1, 1, 20), "        mid         ");
  EXPECT_EQ(rowText(1, 2, 3), "ABC");
  EXPECT_EQ(attrAt(1, 2), 50);
  EXPECT_EQ(attrAt(2, 2), 20);
  EXPECT_EQ(attrAt(3, 2), 50);
  EXPECT_EQ(rowText(1, 3, 21), "this line is longer  ");  // cut at the view's edge
  EXPECT_EQ(attrAt(21, 3), 48);
}

}  // namespace
}  // namespace tui
