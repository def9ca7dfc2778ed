// Composed mail in *.MSG areas, exported by a real tosser: crashmail's scan
// packs a point-to-point netmail, a netmail reply and an echomail written
// through the same building and saving code the editor uses, and every
// control line, the tear and origin lines and the text arrive as composed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/compose/savemsg.h"
#include "tests/compose/reader_support.h"
#include "tests/msgbase/pkt_support.h"
#include "tests/msgbase/testutil.h"

namespace {

using pkttest::Addr4;

// These are the local node and its peer in the crashmail configuration; the messages below travel
// between their points.
const Addr4 kSelf{2, 250, 10, 0};
const Addr4 kPeer{2, 250, 1, 0};

class ComposeCrashmail : public testing::Test {
 protected:
  // Skips when crashmail is absent. Otherwise it configures two *.MSG areas under the temp dir and
  // runs TOSS once so crashmail creates its directories. It also points the after-write setup at
  // the same options the bases use.
  void SetUp() override {
    crashmail_ = pkttest::findProgram("crashmail");
    if (crashmail_.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
    const std::string root = tmp.path();
    std::string prefs = pkttest::crashmailConfig(root, kSelf, kPeer,
                                                 {{"NETMAIL", "MSG", root + "/netmail"},
                                                  {"ECHO", "MSG", root + "/echo"}});
    // Netmail is packed into the packet directory too, beside the echomail.
    const std::size_t node = prefs.find("NODE ");
    ASSERT_NE(node, std::string::npos);
    // PACKNETMAIL is appended at the end of the NODE line so crashmail puts netmail into packets
    // beside echomail.
    prefs.insert(prefs.find('\n', node), " PACKNETMAIL");
    kvtest::writeBytes(root + "/crashmail.prefs", prefs);
    ASSERT_EQ(crashmail("TOSS"), 0) << log();  // makes the directories
    after.options = &options;
  }
  // Runs crashmail on the temp settings and returns its exit code, logging to run.log.
  int crashmail(const std::string& what) {
    const std::string root = tmp.path();
    return pkttest::runProgram({crashmail_, "SETTINGS", root + "/crashmail.prefs", what, "NOSECURITY"},
                               root + "/run.log");
  }
  std::string log() { return kvtest::readBytes(tmp.file("run.log")) + kvtest::readBytes(tmp.file("crashmail.log")); }
  // Joins every .pkt file under pkt, so expectations can search all exports regardless of which
  // packet holds them.
  std::string packets() {
    std::string pkt;
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.file("pkt")))
      if (e.path().extension() == ".pkt") pkt += kvtest::readBytes(e.path().string());
    return pkt;
  }

  // Post-processes and saves a message as compose does.
  SaveResult save(const AreaRecord& area, ComposedMessage msg, std::vector<std::string> lines,
                  std::int32_t timeZone) {
    auto base = readertest::openArea(area, options);
    EXPECT_TRUE(base);
    if (!base) return {};
    LineList body;
    for (std::string& l : lines) body.append(std::move(l));
    postProcessBody(body, {area.kind(), "Korvane/386 1.51.1+"});
    SaveOptions o;
    o.control.areaKind = area.kind();
    o.control.timeZone = timeZone;
    o.control.flagsLine = true;
    o.serial = ++serial;
    o.after = &after;
    return saveComposed(*base, area, msg, std::move(body), o);
  }

  kvtest::TempDir tmp;
  std::string crashmail_;
  MsgBaseOptions options;
  AfterWriteSetup after;
  std::uint32_t serial = 0x5a5a0000;
};

// Every message is private and local and carries an origin text, which the expectations show only
// in echomail.
ComposedMessage message(const char* from, const char* to, const char* subject) {
  ComposedMessage m;
  m.fromName = "Test Sysop";
  setparsedaddress(m.from, from, aka{});
  m.toName = "Peer Sysop";
  setparsedaddress(m.to, to, aka{});
  m.subject = subject;
  m.attributes = attr::kPvt | attr::kLoc;
  m.origin = "Composed here";
  m.written.tm_year = 126;
  m.written.tm_mon = 11;
  m.written.tm_mday = 16;
  m.written.tm_hour = 12;
  return m;
}

TEST_F(ComposeCrashmail, ScanExportsComposedMailAsWritten) {
  const AreaRecord net = readertest::makeArea("NETMAIL", tmp.file("netmail"), baseformat::kFido, areakind::kNet);
  const AreaRecord echo = readertest::makeArea("ECHO", tmp.file("echo"), baseformat::kFido, areakind::kEcho);

  ComposedMessage p2p = message("2:250/10.1", "2:250/1.5", "Point to point");
  // DIR appears as "FLAGS DIR". The point addresses give FMPT 1 and TOPT 5 plus an INTL line
  // naming only the nodes.
  p2p.attributes |= attr::kDir;
  ASSERT_TRUE(save(net, p2p, {"Hello from a point\n"}, 0).written);
  ComposedMessage reply = message("2:250/10", "2:250/1", "Re: Earlier");
  reply.replyId = "2:250/1 11223344";
  ASSERT_TRUE(save(net, reply, {"A netmail reply\n"}, 0).written);
  ComposedMessage ech = message("2:250/10", "0:0/0", "Echo words");
  ech.toName = "All";
  ech.attributes = attr::kLoc;
  // The packet must show "Echo text" without its trailing spaces, followed directly by the
  // program's tear and origin lines.
  ASSERT_TRUE(save(echo, ech, {"Echo text  \n", "--- my own tear\n"}, -100).written);

  ASSERT_EQ(crashmail("SCAN"), 0) << log();
  const std::string pkt = packets();
  ASSERT_FALSE(pkt.empty()) << "nothing exported\n" << log();
  for (const std::string& want : {
           std::string("\x01" "FMPT 1\r\x01" "TOPT 5\r"), std::string("\x01INTL 2:250/1 2:250/10\r"),
           std::string("\x01MSGID: 2:250/10.1 5a5a0001\r"), std::string("\x01PID: KRV386 1.51\r"),
           std::string("\x01" "FLAGS DIR \r"), std::string("Hello from a point\r--- Korvane/386 1.51.1+\r"),
           std::string("\x01MSGID: 2:250/10 5a5a0002\r\x01REPLY: 2:250/1 11223344\r"),
           std::string("A netmail reply\r"), std::string("AREA:ECHO\r"),
           std::string("\x01MSGID: 2:250/10 5a5a0003\r\x01PID: KRV386 1.51\r\x01TZUTC: -0100\r"),
           std::string("Echo text\r--- Korvane/386 1.51.1+\r * Origin: Composed here (2:250/10)\r"),
           std::string("Echo words") + '\0'})
    EXPECT_NE(pkt.find(want), std::string::npos) << want;
  // The origin built from the point address must not appear, so the netmail carries no origin
  // line.
  EXPECT_EQ(pkt.find(" * Origin: Composed here (2:250/10.1)"), std::string::npos) << "no origin in netmail";

  // The scan marked every message sent.
  for (const AreaRecord* a : {&net, &echo}) {
    auto b = readertest::openArea(*a, options);
    ASSERT_TRUE(b);
    for (std::int32_t pos = 1; pos <= b->msgCount(); ++pos) {
      ASSERT_TRUE(b->selectMsg(pos) && b->readMsg(readflag::kHeader));
      EXPECT_TRUE(b->record.attr & attr::kSnt) << a->tag << " " << pos;
      b->releaseMsg();
    }
  }
}

}  // namespace
