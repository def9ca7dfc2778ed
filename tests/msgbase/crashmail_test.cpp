// Interoperation with a real tosser: crashmail tosses a packet into *.MSG
// areas that the kit then reads, and exports a netmail the kit wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/fido/fido.h"
#include "testutil.h"

using kvtest::texts;

namespace {

// Appends v low byte first, the little-endian order of the packet's 16-bit fields.
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// A type-2+ packet header from 2:200/100 to 2:200/108.
std::string packetHeader() {
  std::string h;
  for (std::uint16_t v : {100, 108, 2024, 6, 4, 12, 0, 0, 0, 2, 200, 200}) put16(h, v);
  h += std::string("\xfe\x00", 2) + std::string(8, '\0');  // product code, password
  for (std::uint16_t v : {2, 2, 0, 0x0100}) put16(h, v);      // zones, aux net, capability copy
  h += std::string(2, '\0');
  for (std::uint16_t v : {0x0001, 2, 2, 0, 0}) put16(h, v);   // capability, zones, points
  h += std::string(4, '\0');
  // Adds 24 + 10 + 8 + 2 + 10 + 4 bytes, so the header is 58 bytes: the offset where the export
  // test looks for the first packed message.
  return h;
}

// One packed message (type 2).
std::string packedMsg(std::uint16_t attr, const std::string& date, const std::string& to,
                      const std::string& from, const std::string& subject, const std::string& text) {
  std::string m;
  // Five words, the attribute and a zero word make 14 fixed bytes before the strings, which the
  // export test skips as 58 + 14.
  for (std::uint16_t v : {2, 100, 108, 200, 200}) put16(m, v);
  put16(m, attr);
  put16(m, 0);
  // Each string ends in a NUL, the message text included.
  m += date + '\0' + to + '\0' + from + '\0' + subject + '\0' + text + '\0';
  return m;
}

// Lines end in CR, and control lines begin with \x01. The AREA line comes first, as packed
// echomail carries it.
const char kEchoText[] =
    "AREA:TEST.ECHO\r\x01MSGID: 2:200/100 12345678\r\x01PID: pkt 1\rHello echo\r"
    "\xe4 high byte\r--- tear\r * Origin: Remote origin (2:200/100)\rSEEN-BY: 200/100\r"
    "\x01PATH: 200/100\r";
// The literal is split after \x01 because the F of FMPT would otherwise be read as another hex
// digit.
const char kNetText[] = "\x01INTL 2:200/108 2:200/100\r\x01" "FMPT 3\r\x01MSGID: 2:200/100.3 87654321\rNetmail body\r";

class CrashmailTest : public kvtest::TempDirTest {
 protected:
  void SetUp() override {
    // No tosser on the system skips the test instead of failing it.
    crashmail_ = kvtest::findProgram("crashmail");
    if (crashmail_.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
    // These directories must exist before the tosser runs, since the prefs point at them.
    for (const char* d : {"in", "out", "tmp", "pkt", "msg"}) std::filesystem::create_directory(tmp.file(d));
    const std::string t = tmp.path();
    // All paths lie under the test's temp directory. Netmail and TEST.ECHO toss into MSG areas
    // under msg/, and every address routes through 2:200/100.
    kvtest::writeBytes(tmp.file("cm.prefs"),
                       "SYSOP \"Test Sysop\"\n"
                       "LOGFILE \"" + t + "/crashmail.log\"\nLOGLEVEL 6\n"
                       "DUPEFILE \"" + t + "/dupes\" 200\nDUPEMODE IGNORE\n"
                       "DEFAULTZONE 2\n"
                       "INBOUND \"" + t + "/in\"\nOUTBOUND \"" + t + "/out\"\n"
                       "TEMPDIR \"" + t + "/tmp\"\nCREATEPKTDIR \"" + t + "/tmp\"\n"
                       "PACKETDIR \"" + t + "/pkt\"\nSTATSFILE \"" + t + "/stats\"\n"
                       "IMPORTSEENBY\n"
                       "AKA 2:200/108.0\nDOMAIN \"fidonet\"\n"
                       "NODE 2:200/100.0 \"\" \"\"\n"
                       "ROUTE \"*:*/*.*\" \"2:200/100.0\" 2:200/108.0\n"
                       "MSG_HIGHWATER\n"
                       "NETMAIL \"NETMAIL\" 2:200/108.0 MSG \"" + t + "/msg/netmail\"\n"
                       "AREA \"BAD\" 2:200/108.0 MSG \"" + t + "/msg/bad\"\n"
                       "AREA \"TEST.ECHO\" 2:200/108.0 MSG \"" + t + "/msg/echo\"\n"
                       "EXPORT %2:200/100.0\n");
  }

  kvtest::ProcessResult crashmail(const std::string& what) {
    return kvtest::runProcess({crashmail_, "SETTINGS", tmp.file("cm.prefs"), what, "NOSECURITY"}, "",
                              tmp.path());
  }

  void toss() {
    // The packet ends with a zero word after its last message, which marks the end of a packet.
    kvtest::writeBytes(tmp.file("in/0000abcd.pkt"),
                       packetHeader() +
                           packedMsg(0, "04 Jul 24  12:34:56", "All", "Remote Sysop", "Echo subject", kEchoText) +
                           packedMsg(1, "05 Jul 24  01:02:03", "Test Sysop", "Remote Sysop", "Net subject", kNetText) +
                           std::string(2, '\0'));
    const kvtest::ProcessResult r = crashmail("TOSS");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }

  std::string crashmail_;
};

}  // namespace

TEST_F(CrashmailTest, KitReadsWhatCrashmailTossed) {
  toss();
  MsgBaseFido echo(tmp.file("msg/echo"), "lastread", 0);
  ASSERT_TRUE(echo.open());
  ASSERT_EQ(echo.msgCount(), 1);
  ASSERT_TRUE(echo.selectMsg(1));
  ASSERT_TRUE(echo.readMsg(readflag::kText));
  MsgRecord& e = echo.record;
  // msgId and orig, checked below, are only filled in by this control-line parse.
  parseControlLines(e, e.bodyLines.head(), baseformat::kFido);
  EXPECT_STREQ(e.from, "Remote Sysop");
  EXPECT_STREQ(e.to, "All");
  EXPECT_STREQ(e.subject, "Echo subject");
  // The two-digit year is kept as 24, and the month counts from 0, so Jul is 6.
  EXPECT_EQ(e.written.tm_year, 24);
  EXPECT_EQ(e.written.tm_mon, 6);
  EXPECT_EQ(e.written.tm_mday, 4);
  EXPECT_EQ(e.written.tm_hour, 12);
  EXPECT_EQ(e.written.tm_min, 34);
  EXPECT_EQ(e.written.tm_sec, 56);
  EXPECT_EQ(getaddress(e.orig), "2:200/100");
  EXPECT_STREQ(e.msgId, "2:200/100 12345678");
  // Lines read back end in \n, though the packet carried \r.
  const std::vector<std::string> lines = texts(e.bodyLines.head());
  // The tosser drops the AREA line and adds its own node to SEEN-BY and PATH.
  ASSERT_GE(lines.size(), 8u);
  // The first six lines are compared exactly. SEEN-BY and PATH are checked only by their start,
  // since the tosser extends them.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{"\x01MSGID: 2:200/100 12345678\n", "\x01PID: pkt 1\n",
                                            "Hello echo\n", "\xe4 high byte\n", "--- tear\n",
                                            " * Origin: Remote origin (2:200/100)\n"}));
  EXPECT_EQ(lines[6].rfind("SEEN-BY: 200/100", 0), 0u) << lines[6];
  EXPECT_EQ(lines.back().rfind("\x01PATH: 200/100", 0), 0u) << lines.back();

  MsgBaseFido net(tmp.file("msg/netmail"), "lastread", 0);
  ASSERT_TRUE(net.open());
  ASSERT_EQ(net.msgCount(), 1);
  ASSERT_TRUE(net.selectMsg(1));
  ASSERT_TRUE(net.readMsg(readflag::kText));
  MsgRecord& n = net.record;
  parseControlLines(n, n.bodyLines.head(), baseformat::kFido);
  EXPECT_STREQ(n.from, "Remote Sysop");
  EXPECT_STREQ(n.to, "Test Sysop");
  EXPECT_STREQ(n.subject, "Net subject");
  EXPECT_TRUE(n.attr & attr::kPvt);
  // The point number 3 comes from the FMPT line, joined with the node.
  EXPECT_EQ(getaddress(n.orig), "2:200/100.3");
  EXPECT_EQ(getaddress(n.dest), "2:200/108");
  EXPECT_EQ(texts(n.bodyLines.head()),
            (std::vector<std::string>{"\x01INTL 2:200/108 2:200/100\n", "\x01" "FMPT 3\n",
                                      "\x01MSGID: 2:200/100.3 87654321\n", "Netmail body\n"}));
}

TEST_F(CrashmailTest, CrashmailExportsANetmailTheKitWrote) {
  toss();
  MsgBaseFido net(tmp.file("msg/netmail"), "lastread", 0);
  ASSERT_TRUE(net.open());
  MsgRecord& r = net.record;
  // Clears whatever the earlier read left in record before filling the new message.
  r.clear();
  setField(r.from, "Test Sysop");
  setField(r.to, "Remote Point");
  setField(r.subject, "Outgoing netmail");
  setaddress(r.orig, "2:200/108");
  setaddress(r.dest, "2:200/100.7");
  // tm_year counts from 1900, so 124 shows as "24" in the packet date.
  r.written.tm_year = 124;
  r.written.tm_mon = 6;
  r.written.tm_mday = 6;
  r.written.tm_hour = 10;
  r.written.tm_min = 11;
  r.written.tm_sec = 12;
  r.attr = attr::kPvt | attr::kLoc;
  // Control lines are held apart from the body, and the packet below expects them first, in this
  // order.
  r.controlLines.append("\x01INTL 2:200/100 2:200/108\n");
  r.controlLines.append("\x01TOPT 7\n");
  r.controlLines.append("\x01MSGID: 2:200/108 0badcafe\n");
  r.bodyLines.append("Hello from the kit\n");
  r.bodyLines.append("Second line\n");
  ASSERT_TRUE(net.writeMsg(0));
  EXPECT_EQ(r.number, 3u);  // after the tossed message 2
  // Closed so the tosser's scan finds the written message.
  net.close();

  const kvtest::ProcessResult s = crashmail("SCAN");
  ASSERT_EQ(s.exitCode, 0) << s.out << s.err;

  // The exported packet for the route node 2:200/100.
  std::string pkt;
  // Either extension counts; when several files match, the last one read is used.
  for (const auto& e : std::filesystem::directory_iterator(tmp.file("out")))
    if (e.path().extension() == ".out" || e.path().extension() == ".pkt") pkt = kvtest::readBytes(e.path());
  // The packet must hold at least the 58-byte header and the 14 fixed message bytes.
  ASSERT_GE(pkt.size(), 58u + 14u) << "no packet in the outbound";
  const auto* p = reinterpret_cast<const std::uint8_t*>(pkt.data());
  EXPECT_EQ(le::get16(p + 0), 108);   // from our node
  EXPECT_EQ(le::get16(p + 2), 100);   // to the route node
  EXPECT_EQ(le::get16(p + 18), 2);    // packet version
  const std::uint8_t* m = p + 58;
  EXPECT_EQ(le::get16(m + 0), 2);     // packed message type
  EXPECT_EQ(le::get16(m + 2), 108);   // orig node
  EXPECT_EQ(le::get16(m + 4), 100);   // dest node
  EXPECT_EQ(le::get16(m + 6), 200);   // orig net
  EXPECT_EQ(le::get16(m + 8), 200);   // dest net
  EXPECT_TRUE(le::get16(m + 10) & 0x0001);  // private
  // The rest starts with the date string.
  const std::string rest = pkt.substr(58 + 14);
  // The date, to, from and subject follow in the order packedMsg writes them. rfind at 0 tests the
  // start.
  EXPECT_EQ(rest.rfind(std::string("06 Jul 24  10:11:12") + '\0' + "Remote Point" + '\0' + "Test Sysop" +
                           '\0' + "Outgoing netmail" + '\0',
                       0),
            0u);
  const std::string want =
      "\x01INTL 2:200/100 2:200/108\r\x01TOPT 7\r\x01MSGID: 2:200/108 0badcafe\r"
      "Hello from the kit\rSecond line\r";
  // The kit's \n line ends come out as \r in the packet.
  EXPECT_NE(rest.find(want), std::string::npos);

  // The tosser marked it sent and left its high-water mark in 1.msg, which
  // is listed like any message.
  MsgBaseFido again(tmp.file("msg/netmail"), "lastread", 0);
  ASSERT_TRUE(again.open());
  ASSERT_EQ(again.msgCount(), 3);
  // Position 1 holds message number 1, the high-water message.
  EXPECT_EQ(again.posToNumber(1), 1u);
  ASSERT_TRUE(again.selectMsg(3));
  ASSERT_TRUE(again.readMsg(readflag::kHeader));
  EXPECT_TRUE(again.record.attr & attr::kSnt);
  EXPECT_STREQ(again.record.subject, "Outgoing netmail");
}
