// Rebuilding links and copying on areas a real tosser shares: crashmail
// tosses a thread into a *.MSG echo area (with its high-water file 1.msg)
// that the rebuild then links, and exports a message copied into such an
// area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/fido/fido.h"
#include "editor/msgbase/msgops.h"
#include "editor/msgbase/relink.h"
#include "tests/msgbase/pkt_support.h"
#include "tests/msgbase/relink_support.h"

namespace {

using pkttest::Addr4;
using pkttest::PktMessage;

const Addr4 kSelf{2, 250, 10, 0};
const Addr4 kPeer{2, 250, 1, 0};

std::tm date(int day, int hour) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 4;
  t.tm_mday = day;
  t.tm_hour = hour;
  return t;
}

class RelinkCrashmail : public kvtest::TempDirTest {
 protected:
  void SetUp() override {
    crashmail_ = pkttest::findProgram("crashmail");
    if (crashmail_.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
    const std::string root = tmp.path();
    kvtest::writeBytes(root + "/crashmail.prefs",
                       pkttest::crashmailConfig(root, kSelf, kPeer,
                                                {{"NETMAIL", "MSG", root + "/netmail"},
                                                 {"ECHO", "MSG", root + "/echo"}}) +
                           "MSG_HIGHWATER\n");
  }
  int crashmail(const std::string& what) {
    const std::string root = tmp.path();
    return pkttest::runProgram({crashmail_, "SETTINGS", root + "/crashmail.prefs", what, "NOSECURITY"},
                               root + "/run.log");
  }
  std::string log() { return kvtest::readBytes(tmp.file("run.log")) + kvtest::readBytes(tmp.file("crashmail.log")); }

  std::string crashmail_;
};

PktMessage echo(const std::string& subject, int n) {
  PktMessage m;
  m.orig = kPeer;
  m.dest = kSelf;
  m.written = date(1 + n, 10);
  m.from = "Peer Sysop";
  m.to = "All";
  m.subject = subject;
  m.lines = {"AREA:ECHO", "\x01MSGID: 2:250/1 0000000" + std::to_string(n), "Text " + std::to_string(n),
             "--- ", " * Origin: Peer (2:250/1)"};
  return m;
}

}  // namespace

// x, Re: x and Re^2: x become one chain in order; the high-water file is a
// message of its own and stays out of it.
TEST_F(RelinkCrashmail, TossedThreadBecomesOneChain) {
  kvtest::writeBytes(tmp.file("in/00000001.pkt"),
                     pkttest::buildPacket(kPeer, kSelf, date(5, 12),
                                          {echo("x", 1), echo("Re: x", 2), echo("Re^2: x", 3)}));
  ASSERT_EQ(crashmail("TOSS"), 0) << log();
  ASSERT_EQ(crashmail("SCAN"), 0) << log();  // leaves the high-water mark in 1.msg
  MsgBaseFido b(tmp.file("echo"), "lastread", 0);
  ASSERT_TRUE(b.open());
  ASSERT_EQ(b.msgCount(), 4) << "three messages and 1.msg";
  ASSERT_EQ(b.posToNumber(1), 1u);
  const RelinkResult r = relinkReplies(b, baseformat::kFido, RelinkOptions{});
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(rltest::readLinks(b, baseformat::kFido, 1), rltest::Links{});
  EXPECT_EQ(rltest::readLinks(b, baseformat::kFido, 2), rltest::chain(0, 3));
  EXPECT_EQ(rltest::readLinks(b, baseformat::kFido, 3), rltest::chain(2, 4));
  EXPECT_EQ(rltest::readLinks(b, baseformat::kFido, 4), rltest::chain(3, 0));

  // The tosser still finds its high-water mark: a second toss adds after it.
  kvtest::writeBytes(tmp.file("in/00000002.pkt"),
                     pkttest::buildPacket(kPeer, kSelf, date(6, 12), {echo("Re^3: x", 4)}));
  ASSERT_EQ(crashmail("TOSS"), 0) << log();
  b.close();
  ASSERT_TRUE(b.open());
  EXPECT_EQ(b.msgCount(), 5);
}

// A local message copied into the echo area is exported by the tosser's
// scan, with its text and the echo's AREA line.
TEST_F(RelinkCrashmail, CopiedMessageIsExportedByScan) {
  const std::string root = tmp.path();
  ASSERT_EQ(crashmail("TOSS"), 0) << log();  // makes the directories
  auto src = rltest::openBase(rltest::baseSpot(baseformat::kFido, root, "local"));
  MsgRecord& r = src->record;
  r.reset();
  setField(r.from, "Test Sysop");
  setField(r.to, "All");
  setField(r.subject, "Copied for export");
  setaddress(r.orig, "2:250/10");
  r.written = date(7, 9);
  r.attr = attr::kLoc;
  r.controlLines.append("\x01MSGID: 2:250/10 0c0ffee0\n");
  r.bodyLines.append("Copied text\n");
  r.bodyLines.append("--- \n * Origin: Here (2:250/10)\n");
  ASSERT_TRUE(src->writeMsg(0));
  const std::uint32_t number = src->posToNumber(1);

  MsgBaseFido dst(tmp.file("echo"), "lastread", 0);
  dst.setAreaKind(areakind::kEcho);
  ASSERT_TRUE(dst.open());
  ASSERT_EQ(copyMessage(*src, dst, number, ""), CopyStep::kNone);
  dst.close();

  ASSERT_EQ(crashmail("SCAN"), 0) << log();
  // The outbound's flow file names the packet, which stays in the packet
  // directory.
  std::string pkt;
  for (const auto& e : std::filesystem::directory_iterator(tmp.file("pkt")))
    if (e.path().extension() == ".pkt") pkt += kvtest::readBytes(e.path().string());
  ASSERT_FALSE(pkt.empty()) << "nothing exported\n" << log();
  EXPECT_NE(pkt.find(std::string("Copied for export") + '\0'), std::string::npos);
  EXPECT_NE(pkt.find("AREA:ECHO\r"), std::string::npos);
  EXPECT_NE(pkt.find("Copied text\r"), std::string::npos);
  // The scan marked the copy sent.
  ASSERT_TRUE(dst.open());
  ASSERT_TRUE(dst.selectMsg(dst.msgCount()) && dst.readMsg(readflag::kHeader));
  EXPECT_TRUE(dst.record.attr & attr::kSnt);
  EXPECT_STREQ(dst.record.subject, "Copied for export");
}
