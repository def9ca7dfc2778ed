// The header box on the in-memory screen: no record, a read error, and a
// message with every row, the marks and the colours of the states.
#include "editor/msgbase/list/headerbox.h"

#include <gtest/gtest.h>

#include "tests/msglist/fakebase.h"
#include "tests/msglist/langfixture.h"

namespace {

using msglist_test::FakeBase;
using tui::testing_support::attrAt;
using tui::testing_support::rowText;

// Each test gets ScreenTest's blank 80x25 screen, where palette entry n holds n, so every attrAt
// value below is the palette entry the header box used.
class HeaderBoxTest : public msglist_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    area.tag = "NETMAIL";
    area.type = 0x23;  // netmail, JAM
    // The count of 3 matches the three messages of the FakeBase, which is where the header's "2 of
    // 3" comes from.
    area.count = 3;
  }
  // A message as the base reads it, with the header fields set.
  MsgRecord read(std::int32_t pos) {
    // The steps run in the base's own order: select the position, read it, then release it. Only
    // afterwards are the header fields copied out of base.record.
    EXPECT_TRUE(base.selectMsg(pos));
    EXPECT_TRUE(base.readMsg(1));
    base.releaseMsg();
    MsgRecord r;
    r = MsgRecord();
    setField(r.from, fieldView(base.record.from));
    setField(r.to, fieldView(base.record.to));
    setField(r.subject, fieldView(base.record.subject));
    r.number = base.record.number;
    r.position = base.record.position;
    r.timesRead = base.record.timesRead;
    r.replyTo = base.record.replyTo;
    // All 64 reply slots are copied, so the "+n" reply mark comes from the base's links and not
    // from a default.
    for (int i = 0; i < 64; ++i) r.replies[i] = base.record.replies[i];
    r.written = base.record.written;
    return r;
  }
  // The expectations show what position n of the fake reads as: "Sender n", "Rcpt n", "Subject n"
  // and number 10n. For example, position 2 shows "#20".
  FakeBase base{3};
  AreaRecord area;
};

TEST_F(HeaderBoxTest, NoRecordAndErrorRecord) {
  // The box is 80 columns by 5 rows. Row 4 is the rule line, and rows 0 to 3 hold the header.
  THeaderBox box(tui::TRect(0, 0, 79, 4));
  box.setMessage(nullptr, &base, area);
  box.draw();
  EXPECT_EQ(rowText(0, 0, 80), std::string(80, ' '));
  EXPECT_EQ(rowText(1, 1, 35), "There are no messages in this area.");
  EXPECT_EQ(rowText(0, 4, 80), std::string(80, '\xC4'));
  EXPECT_EQ(attrAt(0, 4), 9);

  // The same box is set and drawn again. The blank row 3 shows that the redraw clears whatever the
  // earlier message left.
  MsgRecord bad;
  bad.readStatus = msgerr::kRead;
  bad.position = 2;
  box.setMessage(&bad, &base, area);
  box.draw();
  // For an error record, the error text replaces the header rows, with the record's position 2 in
  // parentheses.
  EXPECT_EQ(rowText(1, 1, 41), "** a file could not be opened or read (2)");
  EXPECT_EQ(rowText(0, 3, 80), std::string(80, ' '));
}

TEST_F(HeaderBoxTest, MessageRowsMarksAndColours) {
  // Position 2 replies to number 10 and has reply number 30. The header shows these as positions,
  // "-1 +3".
  base.msgs[1].replyTo = 10;
  base.msgs[1].replies = {30};
  MsgRecord r = read(2);
  setaddress(r.orig, "2:250/1");
  setaddress(r.dest, "2:250/2.3");
  r.attr = attr::kPvt | attr::kCra;
  r.textLength = 1234;
  r.written = {};
  r.written.tm_mday = 3;
  // tm_mon counts from 0, so 10 prints as "Nov".
  r.written.tm_mon = 10;
  r.written.tm_year = 24;
  r.written.tm_hour = 9;
  r.written.tm_min = 8;
  r.written.tm_sec = 7;
  // With arrivedValid set, the arrival date fills row 2 at column 61. It differs from the written
  // date only by day 4.
  r.arrivedValid = 1;
  r.arrived = r.written;
  r.arrived.tm_mday = 4;
  // Number 20 is tagged, so a mark fills column 6 in front of the "2" of the position.
  area.marks = {20};
  THeaderBox box(tui::TRect(0, 0, 79, 4));
  // "Rcpt 2" is one of the user's own names. That is why the To name is drawn in attribute 8.
  box.own.identities = {{"Rcpt 2", {}}};
  box.setMessage(&r, &base, area);
  box.draw();
  EXPECT_EQ(rowText(0, 0, 27), " Msg  \x10" "2 of 3 (#20) -1 +3  ");
  EXPECT_EQ(rowText(72, 0, 8), "pvt CRA ");
  // This record still has timesRead 0, so the number line is in the unread attribute 4. After the
  // record is marked read below, the attribute is 3.
  EXPECT_EQ(attrAt(7, 0), 4) << "unread number line";
  EXPECT_EQ(attrAt(72, 0), 5);
  EXPECT_EQ(rowText(0, 1, 16), " From  Sender 2 ");
  EXPECT_EQ(rowText(38, 1, 8), "2:250/1 ");
  EXPECT_EQ(rowText(61, 1, 19), "03 Nov 24 09:08:07 ");
  EXPECT_EQ(attrAt(7, 1), 6);
  EXPECT_EQ(attrAt(38, 1), 11);
  EXPECT_EQ(attrAt(61, 1), 13);
  EXPECT_EQ(rowText(1, 2, 12), "To    Rcpt 2");
  EXPECT_EQ(attrAt(7, 2), 8) << "the user's own name";
  EXPECT_EQ(rowText(38, 2, 9), "2:250/2.3");
  EXPECT_EQ(rowText(61, 2, 18), "04 Nov 24 09:08:07");
  EXPECT_EQ(rowText(1, 3, 15), "Subj  Subject 2");
  EXPECT_EQ(rowText(0, 4, 30), "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4" "Length: 1234, key");

  // Read, bookmarked, echomail: no destination, the name alone decides.
  r.timesRead = 1;
  // The bookmark is on number 20, so "*" takes column 6 even though the message is still tagged.
  area.bookmark = 20;
  area.type = 0x13;
  box.setMessage(&r, &base, area);
  box.draw();
  EXPECT_EQ(rowText(6, 0, 1), "*");
  EXPECT_EQ(attrAt(7, 0), 3);
  // An echomail area shows no destination address. The To name keeps attribute 8 because it
  // matches an identity by name alone.
  EXPECT_EQ(rowText(38, 2, 9), "         ");
  EXPECT_EQ(attrAt(7, 2), 8);
}

}  // namespace
