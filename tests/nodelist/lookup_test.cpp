// The lookup window's list: where a search puts the cursor and the rows,
// scrolling at the edges, paging, first and last entry, typing and
// Backspace, and the row texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor/nodelist/lookup.h"
#include "editor/nodelist/userlist/userlist.h"
#include "editor/tui/keynames.h"
#include "tests/common/scratch_dir.h"

using nodelist::LookupList;
using nodelist::NodeEntry;

namespace {

// 50 records "Name 00" ... "Name 49" at 2:240/100 ... 2:240/149.
class Lookup : public testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 0; i < 50; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Name %02d                    2:240/%d", i, 100 + i);
      std::string l = line;
      l.resize(40, ' ');
      text += l + "\n";
    }
    dir.put("users", text);
    list = nodelist::UserList::open(dir / "users");
    ASSERT_TRUE(list);
  }
  // The record numbers shown and the cursor's row.
  static std::string shown(const LookupList& l) {
    if (l.entries().empty()) return "empty";
    return l.entries().front().name.substr(5) + ".." + l.entries().back().name.substr(5) + " @" +
           std::to_string(l.cursor()) + " " + l.current()->name.substr(5);
  }
  ScratchDir dir;
  std::unique_ptr<nodelist::UserList> list;
};

}  // namespace

TEST_F(Lookup, SearchShowsTheEntryNearTheMiddle) {
  LookupList l(*list, 10);
  struct Case {
    const char* text;
    const char* want;  // first..last shown, cursor row, cursor entry
  };
  const Case cases[] = {
      {"Name 20", "15..24 @5 20"},
      {"name 2", "15..24 @5 20"},  // without regard to case, first match
      {"Name 02", "00..09 @2 02"},  // fewer than half a window above
      {"Name 48", "40..49 @8 48"},  // the end: the rows fill from above
      {"Zz", "40..49 @9 49"},       // beyond the end: the last entry
      {"", "00..09 @0 00"},
      {"2:240/130", "25..34 @5 30"},  // an address: the line that has it
  };
  for (const Case& c : cases) {
    l.setText(c.text);
    EXPECT_EQ(shown(l), c.want) << c.text;
  }
  EXPECT_TRUE((l.setText("2:240/130"), l.byAddress()));
  EXPECT_FALSE((l.setText("Name 2"), l.byAddress()));
}

TEST_F(Lookup, KeysMoveScrollAndPage) {
  LookupList l(*list, 10);
  l.setText("Name 20");
  struct Step {
    std::uint16_t key;
    int times;
    const char* want;
  };
  const Step steps[] = {
      {tui::kbDown, 4, "15..24 @9 24"},
      {tui::kbDown, 1, "16..25 @9 25"},  // the bottom row: scrolls by one
      {tui::kbUp, 9, "16..25 @0 16"},
      {tui::kbUp, 1, "15..24 @0 15"},  // the top row: scrolls by one
      {tui::kbPgDn, 1, "16..25 @9 25"},
      {tui::kbPgDn, 1, "26..35 @9 35"},
      {tui::kbPgUp, 1, "25..34 @0 25"},
      {tui::kbEnd, 1, "40..49 @9 49"},
      {tui::kbDown, 1, "40..49 @9 49"},  // nothing after the last
      {tui::kbHome, 1, "00..09 @0 00"},
      {tui::kbUp, 1, "00..09 @0 00"},
      {0x7600, 1, "40..49 @9 49"},  // Ctrl-PgDn
      {0x8400, 1, "00..09 @0 00"},  // Ctrl-PgUp
      {tui::kbPgUp, 1, "00..09 @0 00"},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) EXPECT_TRUE(l.key(s.key));
    EXPECT_EQ(shown(l), s.want) << std::hex << s.key;
  }
  EXPECT_FALSE(l.key(tui::kbF1));
}

TEST_F(Lookup, NewRowCountKeepsTheCursorEntry) {
  LookupList l(*list, 10);
  l.setText("Name 20");
  l.key(tui::kbDown);
  l.key(tui::kbDown);
  l.setRows(20);
  EXPECT_EQ(shown(l), "12..31 @10 22");
  l.setRows(4);
  EXPECT_EQ(shown(l), "20..23 @2 22");
  EXPECT_EQ(l.text(), "Name 20");
}

TEST_F(Lookup, TypingAndBackspaceReposition) {
  LookupList l(*list, 10);
  l.setText("");
  for (char c : std::string("name 3")) l.key(tui::printableKeyCode(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(l.text(), "name 3");
  EXPECT_EQ(shown(l), "25..34 @5 30");
  l.key(tui::printableKeyCode('7'));
  EXPECT_EQ(l.current()->name, "Name 37");
  l.key(tui::kbBack);
  l.key(tui::kbBack);
  EXPECT_EQ(l.text(), "name ");
  EXPECT_EQ(shown(l), "00..09 @0 00");
  for (int i = 0; i < 10; ++i) l.key(tui::kbBack);
  EXPECT_EQ(l.text(), "");
  for (int i = 0; i < 100; ++i) l.key(tui::printableKeyCode('x'));
  EXPECT_EQ(l.text().size(), nodelist::kSearchMax);
}

TEST(LookupRow, ReadAndUnreadFormats) {
  NodeEntry e;
  e.address = {2, 240, 12, 1};
  e.name = "John Q Public with a much longer name";
  e.setNotAvailable();
  EXPECT_EQ(nodelist::rowText(e), " " + std::string("John Q Public with a much longer name").append(8, ' ') + " " +
                                      std::string("2:240/12.1").append(20, ' ') + " ");
  nodelist::fillFromLine(e, "Some_BBS,Berlin_Mitte_and_a_long_way_beyond,John_Q_Public,49-30-1,9600,CM,XA\r\nnext");
  EXPECT_EQ(nodelist::rowText(e), " John Q Public with a much " + std::string("2:240/12.1").append(14, ' ') +
                                      " Berlin Mitte and a long  ");
  EXPECT_EQ(e.flags, "CM,XA");
  EXPECT_EQ(e.baud, "9600,");
  EXPECT_EQ(nodelist::rowText(e).size(), 77u);
}
