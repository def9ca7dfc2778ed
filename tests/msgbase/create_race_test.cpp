// Two programs creating the same new JAM or Squish base at the same moment:
// both must end up writing their message into one sound base. Writers are
// forked processes released together, round after round on fresh paths;
// a last race is against crashmail tossing into a new JAM area.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/clock.h"
#include "editor/msgbase/create.h"
#include "tests/msgbase/jam_support.h"
#include "tests/msgbase/pkt_support.h"
#include "tests/msgbase/testutil.h"

namespace {

// Processes that each wait at the gate until it opens, so they start their
// work together.
class Gate {
 public:
  Gate() {
    if (::pipe(fds_) != 0) ADD_FAILURE() << "pipe failed";
  }
  ~Gate() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  // In a child: blocks until open() is called in the parent.
  void wait() {
    ::close(fds_[1]);
    char c;
    while (::read(fds_[0], &c, 1) < 0 && errno == EINTR) {
    }
  }
  void open() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// The exit code of a finished child: its status, or 100 + signal number.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

MsgBaseParams params(int format, const std::string& path) {
  MsgBaseParams p;
  p.format = format;
  p.path = path;
  p.jamUserKey = 1;
  return p;
}

// In a forked child: opens (creating) the base and posts one message with
// the given subject; exits 0, or 10 + the kit's error code.
[[noreturn]] void postAndExit(Gate& gate, int format, const std::string& path, const std::string& subject) {
  gate.wait();
  std::unique_ptr<MsgBase> b = createMsgBase(params(format, path));
  if (!b->open()) ::_exit(10 + b->lastError);
  jamtest::fillRecord(b->record, "Sender", "All", subject, {}, {"Text of " + subject + "\n"});
  ::_exit(b->writeMsg(0) ? 0 : 10 + b->lastError);
}

// The subjects of every message of the base, in position order; a failure
// to open or read gives the error text.
std::vector<std::string> subjects(int format, const std::string& path) {
  std::unique_ptr<MsgBase> b = createMsgBase(params(format, path));
  if (!b->open()) return {"open failed with code " + std::to_string(b->lastError)};
  std::vector<std::string> out;
  for (std::int32_t pos = 1; pos <= b->msgCount(); ++pos) {
    if (!b->selectMsg(pos) || !b->readMsg(readflag::kText | readflag::kChain))
      return {"read failed with code " + std::to_string(b->lastError)};
    out.push_back(b->record.subject);
  }
  return out;
}

TEST(CreateRace, TwoWritersOnANewBaseBothPost) {
  // Races run a few at a time on paths of their own: a writer that finds
  // the base locked by the other waits a tenth of a second, and those waits
  // overlap.
  constexpr int kRounds = 40, kAtOnce = 5;
  struct Kind {
    const char* what;
    int format;
  };
  for (const Kind k : {Kind{"JAM", baseformat::kJam}, Kind{"Squish", baseformat::kSquish}}) {
    int failed = 0;
    for (int batch = 0; batch < kRounds / kAtOnce; ++batch) {
      kvtest::TempDir dir;
      Gate gate;
      pid_t kids[kAtOnce][2];
      for (int r = 0; r < kAtOnce; ++r) {
        for (int w = 0; w < 2; ++w) {
          kids[r][w] = ::fork();
          ASSERT_GE(kids[r][w], 0);
          if (kids[r][w] == 0)
            postAndExit(gate, k.format, dir.file("echo" + std::to_string(r)), "writer " + std::to_string(w));
        }
      }
      gate.open();
      for (int r = 0; r < kAtOnce; ++r) {
        const int rc[2] = {reap(kids[r][0]), reap(kids[r][1])};
        std::vector<std::string> got = subjects(k.format, dir.file("echo" + std::to_string(r)));
        std::sort(got.begin(), got.end());
        const bool ok = rc[0] == 0 && rc[1] == 0 && got == std::vector<std::string>{"writer 0", "writer 1"};
        if (!ok && ++failed <= 3) {
          ADD_FAILURE() << k.what << " round " << batch * kAtOnce + r << ": exit codes " << rc[0] << " "
                        << rc[1] << ", " << got.size() << " message(s)"
                        << (got.empty() ? "" : ", first: " + got[0]);
        }
      }
    }
    EXPECT_EQ(failed, 0) << k.what << ": failed rounds of " << kRounds;
  }
}

// Other programs create a base in their own order: the header file (JAM)
// or the data file (Squish) is made empty first, the other files next, and
// the header is written last. An opener that comes in between waits for the
// header and then posts; an opener that finds a base with messages but a
// file missing still fails at once with code 5.
TEST(CreateRace, OpenerWaitsForTheHeaderOfAForeignCreator) {
  struct Kind {
    const char* what;
    int format;
    std::vector<std::string> order;  // extensions, the header file first
  };
  const Kind kinds[] = {{"JAM", baseformat::kJam, {".jhr", ".jdt", ".jdx", ".jlr"}},
                        {"Squish", baseformat::kSquish, {".sqd", ".sqi"}}};
  for (const Kind& k : kinds) {
    kvtest::TempDir dir;
    // The header a creator writes: that of a new base made elsewhere.
    {
      std::unique_ptr<MsgBase> ref = createMsgBase(params(k.format, dir.file("ref")));
      ASSERT_TRUE(ref->open());
    }
    const std::string header = kvtest::readBytes(dir.file("ref" + k.order[0]));
    ASSERT_FALSE(header.empty());
    const std::string path = dir.file("echo");
    const pid_t creator = ::fork();
    ASSERT_GE(creator, 0);
    if (creator == 0) {
      for (const std::string& ext : k.order) kvtest::writeBytes(path + ext, "");
      ::usleep(300 * 1000);
      const int fd = ::open((path + k.order[0]).c_str(), O_WRONLY);
      ::_exit(fd >= 0 && ::write(fd, header.data(), header.size()) == ssize_t(header.size()) ? 0 : 1);
    }
    while (!kvtest::fileExists(path + k.order.back())) ::usleep(1000);
    std::unique_ptr<MsgBase> b = createMsgBase(params(k.format, path));
    const bool opened = b->open();
    EXPECT_TRUE(opened) << k.what << ": code " << b->lastError;
    if (opened) {
      jamtest::fillRecord(b->record, "Sender", "All", "posted", {}, {"Text\n"});
      EXPECT_TRUE(b->writeMsg(0)) << k.what << ": code " << b->lastError;
      b->close();
    }
    EXPECT_EQ(reap(creator), 0);
    EXPECT_EQ(subjects(k.format, path), std::vector<std::string>{"posted"}) << k.what;

    // The same base with a file gone is damaged, not being made.
    ASSERT_EQ(::unlink((path + k.order[1]).c_str()), 0);
    const std::uint64_t start = monoMillis();
    std::unique_ptr<MsgBase> damaged = createMsgBase(params(k.format, path));
    EXPECT_FALSE(damaged->open()) << k.what;
    EXPECT_EQ(damaged->lastError, 5) << k.what;
    EXPECT_LT(monoMillis() - start, 1000u) << k.what;
  }
}

// crashmail creates a JAM base in its own way (all four files created empty,
// then the header written under its lock); a kit writer racing it on a new
// area must wait for that header and post, and crashmail must toss.
TEST(CreateRace, KitAndCrashmailOnANewJamArea) {
  const std::string crashmail = pkttest::findProgram("crashmail");
  if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
  constexpr int kRounds = 20;
  const pkttest::Addr4 self{2, 250, 10, 0}, peer{2, 250, 1, 0};
  pkttest::PktMessage m;
  m.orig = peer;
  m.dest = self;
  m.written = jamtest::date(124, 4, 30, 23, 15, 42);
  m.from = "Peer Sysop";
  m.to = "All";
  m.subject = "tossed";
  m.lines = {"AREA:ECHO", "Tossed.", "SEEN-BY: 250/1 10"};
  int failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    kvtest::TempDir root;
    const std::string path = root.file("echo");
    kvtest::writeBytes(root.file("crashmail.prefs"),
                       pkttest::crashmailConfig(root.path(), self, peer, {{"ECHO", "JAM", path}}));
    kvtest::writeBytes(root.file("in/0badcafe.pkt"),
                       pkttest::buildPacket(peer, self, jamtest::date(124, 5, 1, 10, 0, 0), {m}));
    Gate gate;
    const pid_t kit = ::fork();
    ASSERT_GE(kit, 0);
    if (kit == 0) postAndExit(gate, baseformat::kJam, path, "posted");
    const pid_t tosser = ::fork();
    ASSERT_GE(tosser, 0);
    if (tosser == 0) {
      gate.wait();
      ::_exit(pkttest::runProgram(
                  {crashmail, "SETTINGS", root.file("crashmail.prefs"), "TOSS", "NOSECURITY"},
                  root.file("run.log")) & 0xFF);
    }
    gate.open();
    const int rcKit = reap(kit), rcTosser = reap(tosser);
    std::vector<std::string> got = subjects(baseformat::kJam, path);
    std::sort(got.begin(), got.end());
    const bool ok = rcKit == 0 && rcTosser == 0 && got == std::vector<std::string>{"posted", "tossed"};
    if (!ok && ++failed <= 3) {
      ADD_FAILURE() << "round " << round << ": kit " << rcKit << ", crashmail " << rcTosser << ", "
                    << got.size() << " message(s)" << (got.empty() ? "" : ", first: " + got[0]) << "\n"
                    << kvtest::readBytes(root.file("run.log"));
    }
  }
  EXPECT_EQ(failed, 0) << "failed rounds of " << kRounds;
}

}  // namespace
