// The layout of one message list row: columns and widths in each mode,
// the marks, numbers instead of positions, thread prefixes with the
// horizontal offset, the error line and the state colours.
#include "editor/msgbase/list/linelayout.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Distinct attributes, so a cell's colour names its state.
ListColours colours() {
  ListColours c;
  c.read = 1;
  c.unread = 2;
  c.unsent = 3;
  c.own = 4;
  c.cursorRead = 5;
  c.cursorUnread = 6;
  c.cursorUnsent = 7;
  c.cursorOwn = 8;
  return c;
}

// The number has seven digits, so the six-column number field must cut it. The sender and subject
// are longer than their columns. timesRead 1 gives the row the read colour, and tm_year 125 prints
// as "25".
MsgRecord message() {
  MsgRecord r;
  r.position = 42;
  r.number = 1234567;
  setField(r.from, "Anna Sender With A Long Name");
  setField(r.to, "Bert Recipient");
  setField(r.subject, "A subject that is longer than the column it is shown in");
  r.written.tm_mday = 7;
  r.written.tm_mon = 0;
  r.written.tm_year = 125;
  r.timesRead = 1;
  return r;
}

TEST(ListLine, ColumnsWithAndWithoutRecipient) {
  const MsgRecord r = message();
  ListLineSetup s;  // width 78: w = 18
  const ListRow row = layoutListLine(r, s, {}, colours());
  ASSERT_EQ(row.text.size(), 78u);
  // Position right-aligned in six columns, then the sender at 7.
  EXPECT_EQ(row.text.substr(0, 7), "    42 ");
  // The sender column holds 18 characters plus a separating space: 7 + 19 = 26, where the
  // recipient starts. In the same way, 26 + 19 = 45 is where the subject starts, and the date
  // starts at 64.
  EXPECT_EQ(row.text.substr(7, 19), "Anna Sender With A ");
  EXPECT_EQ(row.text.substr(26, 19), "Bert Recipient     ");
  EXPECT_EQ(row.text.substr(45, 29), "A subject that is  07 Jan 25 ");
  EXPECT_EQ(row.text.substr(74), "    ");

  s.hideRecipient = true;  // subject at w + 8, 2w + 1 wide
  const ListRow wide = layoutListLine(r, s, {}, colours());
  EXPECT_EQ(wide.text.substr(7, 19), "Anna Sender With A ");
  // 2 * 18 + 1 = 37 characters of subject, starting at 18 + 8 = 26.
  EXPECT_EQ(wide.text.substr(26, 37), "A subject that is longer than the col");
  EXPECT_EQ(wide.text.substr(63, 11), " 07 Jan 25 ");

  // An 80-column row: w = 19.
  s.hideRecipient = false;
  s.width = 80;
  const ListRow w80 = layoutListLine(r, s, {}, colours());
  // With w = 19 the recipient moves to 7 + 20 = 27, and the subject to 27 + 20 = 47.
  EXPECT_EQ(w80.text.substr(27, 5), "Bert ");
  EXPECT_EQ(w80.text.substr(47, 19), "A subject that is l");
}

TEST(ListLine, NumbersMarksAndOwnNames) {
  MsgRecord r = message();
  ListLineSetup s;
  s.showNumbers = true;  // "%6.6s" keeps the first six digits
  ListLineMarks m;
  m.tagged = true;
  m.bookmark = true;
  m.fromMine = true;
  const ListRow row = layoutListLine(r, s, m, colours());
  // The digits shown are "123456". The tag mark overwrites the first of them in column 0, and the
  // bookmark "*" takes the separator in column 6.
  EXPECT_EQ(row.text.substr(0, 7), "\x10" "23456*");
  // fromMine colours only the sender cell. The recipient keeps the read colour 1 because timesRead
  // is 1.
  EXPECT_EQ(row.attrs[7], 4) << "own sender";
  EXPECT_EQ(row.attrs[26], 1) << "recipient in the row's colour";
  m = {};
  m.toMine = true;
  m.cursor = true;
  const ListRow cur = layoutListLine(r, s, m, colours());
  EXPECT_EQ(cur.text.substr(0, 7), "123456 ");
  // The cursor on a read row gives cursorRead 5, and the recipient cell, being the user's own
  // name, gives cursorOwn 8.
  EXPECT_EQ(cur.attrs[7], 5);
  EXPECT_EQ(cur.attrs[26], 8);
}

TEST(ListLine, StateColours) {
  struct Case {
    std::uint16_t timesRead;
    std::uint32_t attr;
    bool cursor;
    std::uint8_t want;
  };
  // The unsent attribute outranks the read count, with or without the cursor: {1, kUns} gives 3
  // and {5, kUns, cursor} gives 7.
  const Case cases[] = {{1, 0, false, 1}, {0, 0, false, 2}, {0, attr::kUns, false, 3}, {1, attr::kUns, false, 3},
                        {1, 0, true, 5},  {0, 0, true, 6},  {5, attr::kUns, true, 7}};
  for (const Case& c : cases) {
    MsgRecord r = message();
    r.timesRead = c.timesRead;
    r.attr = c.attr;
    ListLineMarks m;
    m.cursor = c.cursor;
    const ListRow row = layoutListLine(r, {}, m, colours());
    EXPECT_EQ(row.attrs[0], c.want) << c.timesRead << " " << c.attr << " " << c.cursor;
    // Column 77 is the last of the default 78-column row, so the state colour spans the whole
    // width.
    EXPECT_EQ(row.attrs[77], c.want);
  }
}

TEST(ListLine, ThreadModePrefixOffsetAndCut) {
  MsgRecord r = message();
  setField(r.from, "Anna");
  ListLineSetup s;
  s.mode = 4;
  ListLineMarks m;
  const std::string prefix = "\xB3 \xC3";
  m.treePrefix = prefix;
  ListRow row = layoutListLine(r, s, m, colours());
  // The three-character prefix takes five columns before " Anna" in the sender column.
  EXPECT_EQ(row.text.substr(7, 11), "\xB3   \xC3 Anna ");
  EXPECT_EQ(row.text.substr(65, 9), "07 Jan 25");

  s.hOffset = 4;
  row = layoutListLine(r, s, m, colours());
  // hOffset counts display columns. Skipping 4 of the 5 prefix columns leaves its last character
  // first.
  EXPECT_EQ(row.text.substr(7, 7), "\xC3 Anna ");

  // A prefix wider than W - 23 = 55 columns is cut, character 16 last.
  const std::string deep(40, '\xB3');
  m.treePrefix = deep;
  s.hOffset = 0;
  row = layoutListLine(r, s, m, colours());
  // The cut keeps 55 columns of prefix. The cut mark takes index 54, and the columns after it are
  // blank.
  EXPECT_EQ(row.text[7 + 54], '\x10');
  EXPECT_EQ(row.text.substr(7 + 55, 3), "   ");
  // threadLineText joins the prefix and the name with a single space.
  EXPECT_EQ(threadLineText("\xC0", "Bo"), "\xC0 Bo");
}

TEST(ListLine, ErrorLine) {
  MsgRecord r;
  r.readStatus = 2;
  r.position = 17;
  ListLineMarks m;
  m.errorText = "a file could not be read";
  m.cursor = true;
  const ListRow row = layoutListLine(r, {}, m, colours());
  EXPECT_EQ(row.text.substr(0, 34), " ** a file could not be read (17) ");
  // An error row still takes the cursor colour: attribute 5, which is cursorRead.
  EXPECT_EQ(row.attrs[3], 5);
}

}  // namespace
