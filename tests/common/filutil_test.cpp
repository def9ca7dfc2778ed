#include "common/filutil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_dir.h"

namespace {

// Runs a child process that takes a classic or OFD write lock on bytes
// [pos, pos+len) of path, reports over a pipe, holds it for holdMs and exits.
class LockHolder {
 public:
  LockHolder(const std::string& path, std::uint32_t pos, std::uint32_t len, int holdMs,
             bool classic) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = pos;
      fl.l_len = len;
      const char ok = ::fcntl(fd, classic ? F_SETLK : F_OFD_SETLK, &fl) == 0 ? '1' : '0';
      [[maybe_unused]] auto n = ::write(fds[1], &ok, 1);
      ::usleep(static_cast<useconds_t>(holdMs) * 1000);
      ::_exit(0);
    }
    ::close(fds[1]);
    char ok = '0';
    locked_ = ::read(fds[0], &ok, 1) == 1 && ok == '1';
    ::close(fds[0]);
  }
  ~LockHolder() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

class Locks : public ::testing::Test {
 protected:
  void SetUp() override {
    initshare();
    path_ = dir_ / "msginfo.bbs";
    dir_.put("msginfo.bbs", std::string(1024, 'x'));
  }
  void TearDown() override { noshare = 0; }
  ScratchDir dir_;
  std::string path_;
};

TEST_F(Locks, FailsAfterSixteenTriesWhileAnotherProcessHoldsTheRegion) {
  for (bool classic : {true, false}) {
    LockHolder other(path_, 0, 406, 10000, classic);
    ASSERT_TRUE(other.locked());
    File f = fshopen(path_, "r+b", kDenyNone);
    ASSERT_TRUE(f);
    const std::uint64_t start = monoMillis();
    EXPECT_FALSE(fslock(f, 0, 406)) << "classic=" << classic;
    const std::uint64_t took = monoMillis() - start;
    // 15 pauses of 100 ms lie between the 16 tries.
    EXPECT_GE(took, 1450u);
    EXPECT_LT(took, 10000u);
    // A region that does not overlap is free at once.
    EXPECT_TRUE(fslock(f, 406, 1));
    EXPECT_TRUE(fsunlock(f, 406, 1));
  }
}

TEST_F(Locks, SucceedsWhenTheHolderLetsGoDuringTheRetries) {
  LockHolder other(path_, 0, 1, 300, false);
  ASSERT_TRUE(other.locked());
  File f = fshopen(path_, "r+b");
  EXPECT_TRUE(fslock(f, 0, 1));
  EXPECT_TRUE(fsunlock(f, 0, 1));
}

TEST_F(Locks, TwoDescriptorsOfOneProcessExcludeEachOther) {
  // The editor opens the same base twice; its own second descriptor must
  // see the lock, and closing it must not drop the first one's lock.
  File a = fshopen(path_, "r+b");
  File b = fshopen(path_, "r+b");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(slock(a.fd(), 0, 1));
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  EXPECT_NE(::fcntl(b.fd(), F_OFD_SETLK, &fl), 0);
  b.close();
  File c = fshopen(path_, "r+b");
  EXPECT_NE(::fcntl(c.fd(), F_OFD_SETLK, &fl), 0);
  EXPECT_TRUE(sunlock(a.fd(), 0, 1));
  EXPECT_EQ(::fcntl(c.fd(), F_OFD_SETLK, &fl), 0);
}

TEST_F(Locks, NoShareAndZeroLengthSucceedAtOnce) {
  LockHolder other(path_, 0, 10, 10000, true);
  ASSERT_TRUE(other.locked());
  File f = fshopen(path_, "r+b");
  noshare = 1;
  const std::uint64_t start = monoMillis();
  EXPECT_TRUE(fslock(f, 0, 10));
  EXPECT_TRUE(fsunlock(f, 0, 10));
  EXPECT_LT(monoMillis() - start, 1000u);
  noshare = 0;
  EXPECT_TRUE(fslock(f, 0, 0));  // nothing to lock
}

TEST_F(Locks, ReadOnlyDescriptorStillWaitsForWriters) {
  LockHolder other(path_, 0, 1, 10000, true);
  ASSERT_TRUE(other.locked());
  File f = fshopen(path_, "rb");
  ASSERT_TRUE(f);
  EXPECT_FALSE(fslock(f, 0, 1));
  EXPECT_TRUE(fslock(f, 1, 1));
}

TEST(SharedOpen, ModesAndCase) {
  ScratchDir dir;
  dir.put("ECHOMAIL.JAM", "abc");
  File r = fshopen(dir / "echomail.jam", "rb");
  ASSERT_TRUE(r);
  EXPECT_EQ(flength(r), 3);
  EXPECT_FALSE(r.write("x"));  // read-only descriptor

  File a = fshopen(dir / "Echomail.Jam", "ab");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a.write("de"));
  EXPECT_EQ(flength(a), 5);

  File w = fshopen(dir / "NEW.DAT", "w+b");
  ASSERT_TRUE(w);
  EXPECT_TRUE(_file_exist(dir / "new.dat"));
  EXPECT_TRUE(_file_exist(dir / "NEW.DAT"));
  EXPECT_FALSE(fshopen(dir / "new.dat", "wxb"));  // exclusive creation
  EXPECT_FALSE(fshopen(dir / "missing", "rb"));
  EXPECT_FALSE(fshopen(dir / "echomail.jam", "q"));
  EXPECT_FALSE(_file_exist(dir.path()));  // a directory is not a file

  // Descriptors are never inherited by child programs.
  EXPECT_EQ(::fcntl(r.fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

TEST(Clock, TdelaySleepsOnTheMonotonicClock) {
  const std::uint64_t start = monoMillis();
  tdelay(50);
  EXPECT_GE(monoMillis() - start, 50u);
}

}  // namespace
