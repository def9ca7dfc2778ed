// Interop with crashmail, a tosser that writes JAM areas: a packet built
// here is tossed by it, and the kit must read every field as sent.
//
// crashmail's own JAM work is not trusted where it is unreliable on 64-bit
// machines: the MSGID/REPLY CRC fields and base-header password CRC it
// writes, and its reading of JAM bases. Only what it stores as sent is
// checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/jam/jam.h"
#include "tests/msgbase/jam_support.h"
#include "tests/msgbase/pkt_support.h"

namespace {

using pkttest::Addr4;
using pkttest::PktMessage;

const Addr4 kSelf{2, 250, 10, 0};
const Addr4 kPeer{2, 250, 1, 0};

class JamCrashmail : public kvtest::TempDirTest {
 protected:
  void SetUp() override {
    crashmail_ = pkttest::findProgram("crashmail");
    if (crashmail_.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
  }
  // Tosses the messages in one packet from kPeer into a JAM echo area ECHO
  // and the JAM netmail area; fails the test when crashmail does.
  void toss(const std::vector<PktMessage>& msgs) {
    const std::string root = tmp.path();
    const std::string cfg = pkttest::crashmailConfig(
        root, kSelf, kPeer, {{"NETMAIL", "JAM", root + "/netmail"}, {"ECHO", "JAM", root + "/echo"}});
    kvtest::writeBytes(root + "/crashmail.prefs", cfg);
    kvtest::writeBytes(root + "/in/0badcafe.pkt",
                       pkttest::buildPacket(kPeer, kSelf, jamtest::date(124, 5, 1, 10, 0, 0), msgs));
    const int rc = pkttest::runProgram(
        {crashmail_, "SETTINGS", root + "/crashmail.prefs", "TOSS", "NOSECURITY"}, root + "/run.log");
    ASSERT_EQ(rc, 0) << kvtest::readBytes(root + "/run.log") << kvtest::readBytes(root + "/crashmail.log");
  }
  std::string crashmail_;
};

PktMessage echo(const std::string& subject, const std::vector<std::string>& lines) {
  PktMessage m;
  m.orig = kPeer;
  m.dest = kSelf;
  m.written = jamtest::date(124, 4, 30, 23, 15, 42);
  m.from = "Peer Sysop";
  m.to = "All";
  m.subject = subject;
  m.lines = lines;
  return m;
}

// The record and lines of the message at pos, control lines applied as the
// reader applies them.
struct Read {
  bool ok = false;
  MsgRecord* rec = nullptr;
  std::vector<std::string> lines;
};
Read readAt(MsgBaseJam& b, int pos) {
  Read r;
  if (!b.selectMsg(pos) || !b.readMsg(2)) return r;
  r.rec = &b.record;
  r.lines = kvtest::texts(b.record.bodyLines.head());
  parseControlLines(b.record, b.record.bodyLines.head(), baseformat::kJam);
  r.ok = true;
  return r;
}

// A date as readers give it: the year modulo 100.
std::vector<int> dateFields(const std::tm& t) {
  return {t.tm_year % 100, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

TEST_F(JamCrashmail, KitReadsEveryFieldOfTossedMail) {
  PktMessage first = echo("First", {"AREA:ECHO", "\x01MSGID: 2:250/1 11111111", "\x01PID: TestPkt 1",
                                    "\x01TZUTC: 0200", "Hello all.", "", "--- TestPkt",
                                    " * Origin: The peer (2:250/1)", "SEEN-BY: 250/1 10",
                                    "\x01PATH: 250/1"});
  PktMessage reply = echo("Re: First", {"AREA:ECHO", "\x01MSGID: 2:250/1 22222222",
                                        "\x01REPLY: 2:250/1 11111111", "\x01PID: TestPkt 1",
                                        "\x01TZUTC: 0200", " PS> Hello all.", "", "Hi!",
                                        "--- TestPkt", " * Origin: The peer (2:250/1)",
                                        "SEEN-BY: 250/1 10", "\x01PATH: 250/1"});
  reply.to = "Peer Sysop";
  reply.written = jamtest::date(124, 4, 31, 0, 1, 2);
  PktMessage third = echo("Third \x84", {"AREA:ECHO", "\x01MSGID: 2:250/1.5 33333333",
                                         "\x01" "CHRS: CP437 2", "\x01TZUTC: -0500",
                                         "Line with \x84\x94\x81 bytes", std::string(300, 'x'),
                                         "--- TestPkt", " * Origin: A point (2:250/1.5)",
                                         "SEEN-BY: 250/1 10", "\x01PATH: 250/1"});
  third.from = "Point User";
  PktMessage net = echo("Netmail", {"\x01INTL 2:250/10 2:250/1", "\x01" "FMPT 5",
                                    "\x01MSGID: 2:250/1.5 44444444", "Private words.", "--- TestPkt"});
  net.to = "Test Sysop";
  net.attr = 1;  // private
  toss({first, reply, third, net});

  MsgBaseJam echoBase(tmp.file("echo"), 1);
  ASSERT_TRUE(echoBase.open()) << echoBase.error();
  ASSERT_EQ(echoBase.msgCount(), 3);
  struct Want {
    const PktMessage* sent;
    const char* orig;
    const char* msgId;
    const char* replyId;
  };
  const Want wants[] = {{&first, "2:250/1", "2:250/1 11111111", ""},
                        {&reply, "2:250/1", "2:250/1 22222222", "2:250/1 11111111"},
                        {&third, "2:250/1.5", "2:250/1.5 33333333", ""}};
  for (int pos = 1; pos <= 3; ++pos) {
    const Want& w = wants[pos - 1];
    const Read r = readAt(echoBase, pos);
    ASSERT_TRUE(r.ok) << pos << " " << echoBase.error();
    EXPECT_EQ(r.rec->number, static_cast<std::uint32_t>(pos));
    EXPECT_EQ(fieldView(r.rec->from), w.sent->from);
    EXPECT_EQ(fieldView(r.rec->to), w.sent->to);
    EXPECT_EQ(fieldView(r.rec->subject), w.sent->subject);
    EXPECT_EQ(getaddress(r.rec->orig), w.orig) << pos;
    EXPECT_EQ(dateFields(r.rec->written), dateFields(w.sent->written)) << pos;
    EXPECT_EQ(r.rec->arrivedValid, 1);  // the date crashmail processed it
    EXPECT_EQ(r.rec->attr & (attr::kLoc | attr::kDel | attr::kPvt), 0u);
    EXPECT_EQ(fieldView(r.rec->msgId), w.msgId);
    EXPECT_EQ(fieldView(r.rec->replyId), w.replyId);
    // Every line as sent, in order; AREA is the tosser's, and crashmail
    // adds its own node to the PATH.
    std::vector<std::string> lines;
    for (const std::string& l : w.sent->lines)
      if (l != "AREA:ECHO") lines.push_back(l == "\x01PATH: 250/1" ? "\x01PATH: 250/1 10\n" : l + "\n");
    EXPECT_EQ(r.lines, lines) << pos;
  }
  EXPECT_EQ(fieldView(echoBase.record.charset), "CP437 2");

  MsgBaseJam netBase(tmp.file("netmail"), 1);
  ASSERT_TRUE(netBase.open()) << netBase.error();
  ASSERT_EQ(netBase.msgCount(), 1);
  const Read r = readAt(netBase, 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(fieldView(r.rec->from), "Peer Sysop");
  EXPECT_EQ(fieldView(r.rec->to), "Test Sysop");
  EXPECT_EQ(fieldView(r.rec->subject), "Netmail");
  EXPECT_EQ(getaddress(r.rec->orig), "2:250/1.5");  // FMPT gives the point
  EXPECT_EQ(getaddress(r.rec->dest), "2:250/10");
  EXPECT_NE(r.rec->attr & attr::kPvt, 0u);
  EXPECT_EQ(dateFields(r.rec->written), dateFields(net.written));
  // crashmail keeps the addresses, the point included, in subfields and
  // drops the INTL and FMPT lines. (Its index name CRC is one of the values
  // it gets wrong on 64-bit machines, so toKey is not compared.)
  EXPECT_EQ(r.lines, (std::vector<std::string>{"\x01MSGID: 2:250/1.5 44444444\n", "Private words.\n",
                                               "--- TestPkt\n"}));
}

TEST_F(JamCrashmail, KitAppendsToABaseCrashmailCreated) {
  toss({echo("From the tosser", {"AREA:ECHO", "Tossed.", "SEEN-BY: 250/1 10", "\x01PATH: 250/1"})});
  {
    MsgBaseJam b(tmp.file("echo"), jam::nameCrc("test sysop"));
    ASSERT_TRUE(b.open());
    b.setAreaKind(areakind::kEcho);
    jamtest::fillRecord(b.record, "Test Sysop", "Peer Sysop", "Local reply",
                        {"\x01MSGID: 2:250/10 55555555\n"}, {"Written here.\n"});
    b.record.attr = attr::kLoc;
    ASSERT_TRUE(b.writeMsg(0)) << b.error();
    EXPECT_EQ(b.record.number, 2u);
  }
  // A second toss appends after the kit's message and keeps it.
  toss({echo("Tossed later", {"AREA:ECHO", "\x01MSGID: 2:250/1 66666666", "Later.", "SEEN-BY: 250/1 10"})});
  MsgBaseJam b(tmp.file("echo"), 1);
  ASSERT_TRUE(b.open());
  ASSERT_EQ(b.msgCount(), 3);
  const Read mine = readAt(b, 2);
  ASSERT_TRUE(mine.ok);
  EXPECT_EQ(fieldView(mine.rec->subject), "Local reply");
  EXPECT_EQ(mine.lines, (std::vector<std::string>{"\x01MSGID: 2:250/10 55555555\n", "Written here.\n"}));
  const Read later = readAt(b, 3);
  ASSERT_TRUE(later.ok);
  EXPECT_EQ(fieldView(later.rec->subject), "Tossed later");
}

}  // namespace
