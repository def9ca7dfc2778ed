// Copies keep every control line: a message written by another JAM program
// (subfields in its own order, no origin address, time zone as a subfield)
// read with its control lines and written into another JAM base, or into a
// *.MSG area and back, reads exactly as before, its control information
// still in subfields.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/fido/fido.h"
#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_base_header.h"
#include "editor/msgbase/jam/jam_index.h"
#include "editor/msgbase/jam/jam_msg_header.h"
#include "editor/msgbase/jam/jam_subfield.h"
#include "tests/msgbase/jam_support.h"

namespace {

namespace sf = JamSubfieldId;
using kvtest::texts;

// Writes a one-message base as another program would.
void writeForeignBase(const std::string& base) {
  // The subfields are appended in an order the writer itself would not use: MSGID and a SEEN-BY
  // come before the subject, and the sender comes after PATH. There is no origin or destination
  // address subfield, and the time zone is a subfield.
  std::vector<std::uint8_t> subs;
  appendJamSubfield(subs, sf::kMsgId, "2:250/7 aabbccdd");
  appendJamSubfield(subs, sf::kSeenBy2D, "250/7 10");
  appendJamSubfield(subs, sf::kSubject, "Foreign");
  appendJamSubfield(subs, sf::kTzUtcInfo, "-0300");
  appendJamSubfield(subs, sf::kReceiverName, "All");
  appendJamSubfield(subs, sf::kPath2D, "250/7");
  appendJamSubfield(subs, sf::kSenderName, "Other Writer");
  appendJamSubfield(subs, sf::kFtsKludge, "CHRS: LATIN-1 2");
  appendJamSubfield(subs, sf::kSeenBy2D, "251/1");
  appendJamSubfield(subs, sf::kEnclFile, "notes.txt");
  appendJamSubfield(subs, sf::kTrace, "2:250/7 @20240101.000000 other");
  // The text uses 13 as the line end; "\r\r" is an empty line between the two body lines.
  const std::string text = "Body one\r\rBody two\r * Origin: Far away (2:250/7)\r";

  // The base header fills the start of the .jhr file. Message 1's fixed header follows at offset
  // JamBaseHeader::kSize, then its subfields, whose length is given by subfieldLen.
  std::vector<std::uint8_t> jhr(JamBaseHeader::kSize);
  JamBaseHeader bh;
  bh.baseMsgNum = 1;
  bh.activeMsgs = 1;
  bh.encode(jhr);
  JamMsgHeader h;
  h.subfieldLen = static_cast<std::uint32_t>(subs.size());
  h.msgNum = 1;
  h.dateWritten = 1704067200;  // 2024-01-01 00:00:00
  h.attribute = 0x1000000;     // echomail
  h.txtLen = static_cast<std::uint32_t>(text.size());
  std::vector<std::uint8_t> raw(JamMsgHeader::kSize);
  h.encode(raw);
  jhr.insert(jhr.end(), raw.begin(), raw.end());
  jhr.insert(jhr.end(), subs.begin(), subs.end());
  std::vector<std::uint8_t> jdx(JamIndexRecord::kSize);
  // The single index record has 0 as its first field and the header offset (JamBaseHeader::kSize)
  // as its second. subfieldIds reads that offset back from byte 4.
  JamIndexRecord{0, JamBaseHeader::kSize}.encode(jdx);
  kvtest::writeBytes(base + ".jhr", std::string(jhr.begin(), jhr.end()));
  kvtest::writeBytes(base + ".jdt", text);
  // No .jlr file is written; the base is only read.
  kvtest::writeBytes(base + ".jdx", std::string(jdx.begin(), jdx.end()));
}

// The subfield identifiers of message 1 of a base, in file order.
std::vector<std::uint16_t> subfieldIds(const std::string& base) {
  const std::string jhr = kvtest::readBytes(base + ".jhr");
  const std::string jdx = kvtest::readBytes(base + ".jdx");
  // Gets message 1's header offset from the second 32-bit field of the first index record.
  const std::uint32_t at = jamtest::get32(jdx, 4);
  const auto* p = reinterpret_cast<const std::uint8_t*>(jhr.data());
  JamMsgHeader h;
  EXPECT_TRUE(JamMsgHeader::decode(std::span(p + at, jhr.size() - at), h));
  // The subfields start right after the fixed header and span subfieldLen bytes.
  JamSubfieldReader r(std::span(p + at + JamMsgHeader::kSize, h.subfieldLen));
  std::vector<std::uint16_t> ids;
  // Collects identifiers until the reader returns any step other than kField, which covers both
  // the end and a malformed subfield.
  for (JamSubfield f; r.next(f) == JamSubfieldReader::Step::kField;) ids.push_back(f.id);
  return ids;
}

// Copies the header fields and the lines of one record into another, as
// copying a message does.
void copyRecord(const MsgRecord& from, MsgRecord& to) {
  // Clearing first means only header fields and lines reach the target. Numbers, CRCs and reply
  // links are not copied, so all control information has to travel as lines.
  to.clear();
  setField(to.from, fieldView(from.from));
  setField(to.to, fieldView(from.to));
  setField(to.subject, fieldView(from.subject));
  to.orig = from.orig;
  to.dest = from.dest;
  to.written = from.written;
  to.arrived = from.arrived;
  to.attr = from.attr;
  for (const LINE& l : from.bodyLines) to.bodyLines.append(l.text);
}

class JamCopy : public kvtest::TempDirTest {};

TEST_F(JamCopy, ForeignMessageSurvivesCopiesThroughJamAndMsg) {
  writeForeignBase(tmp.file("foreign"));
  MsgBaseJam src(tmp.file("foreign"), 1);
  ASSERT_TRUE(src.open()) << src.error();
  ASSERT_TRUE(src.selectMsg(1));
  ASSERT_TRUE(src.readMsg(2)) << src.error();
  const std::vector<std::string> lines = texts(src.record.bodyLines.head());
  // Read back, MSGID, TZUTC, CHRS and the attachment come first, then the body. The SEEN-BY, PATH
  // and trace lines follow in their stored order. Sender, receiver and subject become record
  // fields, not lines.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "\x01MSGID: 2:250/7 aabbccdd\n", "\x01TZUTC: -0300\n", "\x01" "CHRS: LATIN-1 2\n",
                       "\x01JAM-subfield [attach]: \"notes.txt\"\n", "Body one\n", "\n", "Body two\n",
                       " * Origin: Far away (2:250/7)\n", "SEEN-BY: 250/7 10\n", "\x01PATH: 250/7\n",
                       "SEEN-BY: 251/1\n", "\x01Via 2:250/7 @20240101.000000 other\n"}));
  EXPECT_STREQ(src.record.from, "Other Writer");
  EXPECT_STREQ(src.record.subject, "Foreign");
  // No origin address subfield: the origin line gives it, as for the reader.
  EXPECT_EQ(src.record.orig.this_aka.zone, 0);
  // Parsing the lines as JAM control lines takes the origin address from the origin line.
  parseControlLines(src.record, src.record.bodyLines.head(), baseformat::kJam);
  EXPECT_EQ(getaddress(src.record.orig), "2:250/7");

  // JAM to JAM.
  MsgBaseJam jam2(tmp.file("copy"), 1);
  ASSERT_TRUE(jam2.open());
  jam2.setAreaKind(areakind::kEcho);
  copyRecord(src.record, jam2.record);
  ASSERT_TRUE(jam2.writeMsg(0)) << jam2.error();
  ASSERT_TRUE(jam2.selectMsg(1));
  ASSERT_TRUE(jam2.readMsg(2));
  EXPECT_EQ(texts(jam2.record.bodyLines.head()), lines);
  EXPECT_EQ(jam2.record.msgIdCrc, jam::nameCrc("2:250/7 aabbccdd"));
  // The writer emits the addresses, names and subject first, then the kludges and attachment in
  // line order, then SEEN-BY, PATH and trace in line order. Origin and destination address
  // subfields appear even though the foreign base had none.
  EXPECT_EQ(subfieldIds(tmp.file("copy")),
            (std::vector<std::uint16_t>{sf::kOAddress, sf::kDAddress, sf::kSenderName, sf::kReceiverName,
                                        sf::kSubject, sf::kMsgId, sf::kTzUtcInfo, sf::kFtsKludge,
                                        sf::kEnclFile, sf::kSeenBy2D, sf::kPath2D, sf::kSeenBy2D,
                                        sf::kTrace}));
  // The .jdt file holds the body alone, byte for byte as the foreign base stored it.
  EXPECT_EQ(kvtest::readBytes(tmp.file("copy.jdt")),
            "Body one\r\rBody two\r * Origin: Far away (2:250/7)\r");

  // JAM to *.MSG and back to JAM.
  ::mkdir(tmp.file("msgarea").c_str(), 0755);
  MsgBaseFido fido(tmp.file("msgarea"), "lastread", 0);
  ASSERT_TRUE(fido.open()) << fido.error();
  copyRecord(src.record, fido.record);
  ASSERT_TRUE(fido.writeMsg(0)) << fido.error();
  ASSERT_TRUE(fido.selectMsg(1));
  ASSERT_TRUE(fido.readMsg(2));
  // Reading from the *.MSG area gives the same lines, so that format carries every control line
  // unchanged.
  EXPECT_EQ(texts(fido.record.bodyLines.head()), lines);
  MsgBaseJam jam3(tmp.file("back"), 1);
  ASSERT_TRUE(jam3.open());
  copyRecord(fido.record, jam3.record);
  ASSERT_TRUE(jam3.writeMsg(0));
  ASSERT_TRUE(jam3.selectMsg(1));
  ASSERT_TRUE(jam3.readMsg(2));
  EXPECT_EQ(texts(jam3.record.bodyLines.head()), lines);
  // The round trip through *.MSG gives the same subfield layout as the direct JAM copy.
  EXPECT_EQ(subfieldIds(tmp.file("back")), subfieldIds(tmp.file("copy")));
}

}  // namespace
