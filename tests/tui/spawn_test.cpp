#include "editor/tui/spawn.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/fileio.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / ("spawn_test." + std::to_string(::getpid()) + "." + name);
  fs::remove(p);
  return p;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Spawn, OptionsAddAndRemove) {
  using namespace tui;
  std::uint32_t o = kSpawnDefault;
  o = applySpawnOption(o, 0xF001);  // no CLS
  o = applySpawnOption(o, 0x0002);  // PAUSE
  o = applySpawnOption(o, 0xF040);  // removes a bit nobody set
  EXPECT_EQ(o, kSpawnPauseOnError | kSpawnSwap | kSpawnPause);
}

TEST(Spawn, ProgramThatCannotStart) {
  const tui::SpawnResult r = tui::runProgram({"/nonexistent/program", "x"});
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.error, ENOENT);
  const std::string line = tui::spawnErrorLine(ENOENT);
  EXPECT_EQ(line, "spawnlp: " + std::string("No such file or directory") + std::string(27, ' ') +
                      " press any key...");
  // Found along PATH, and its exit status comes back.
  const tui::SpawnResult ok = tui::runProgram({"sh", "-c", "exit 3"});
  ASSERT_TRUE(ok.started);
  EXPECT_EQ(WEXITSTATUS(ok.status), 3);
}

TEST(Spawn, ChildGetsDefaultSignalsAndNoDescriptors) {
  // Our own state that must not reach the child: an ignored and a blocked
  // signal, and open descriptors (all close-on-exec, as every File is).
  struct sigaction ign {}, old {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  ::sigaction(SIGUSR1, &ign, &old);
  sigset_t block, oldMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  ::sigprocmask(SIG_BLOCK, &block, &oldMask);
  std::vector<File> open;
  for (int i = 0; i < 4; ++i) open.push_back(File::openRaw("/dev/null", O_RDONLY));

  const fs::path out = scratch("child");
  const tui::SpawnResult r = tui::runProgram(
      {"/bin/sh", "-c", "grep -E '^Sig(Ign|Blk)' /proc/self/status > '" + out.string() + "'; ls /proc/self/fd >> '" +
                            out.string() + "'"});
  ::sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGUSR1, &old, nullptr);
  ASSERT_TRUE(r.started);
  const std::string got = slurp(out);
  fs::remove(out);
  // Signals 32 up to SIGRTMIN belong to the C library, which lets no
  // program change them; whatever started the tests may have left them
  // ignored, so they are not ours to check.
  const auto maskOf = [&got](const std::string& name) {
    const std::size_t at = got.find(name + ":\t");
    return at == std::string::npos ? ~0ULL : std::stoull(got.substr(at + name.size() + 2, 16), nullptr, 16);
  };
  std::uint64_t reserved = 0;
  for (int sig = 32; sig < SIGRTMIN; ++sig) reserved |= 1ULL << (sig - 1);
  EXPECT_EQ(maskOf("SigIgn") & ~reserved, 0u) << got;
  EXPECT_EQ(maskOf("SigBlk") & ~reserved, 0u) << got;
  // ls sees 0, 1, 2 and the directory it reads: nothing of ours.
  const std::size_t listed = got.find("0\n1\n2\n3\n");
  ASSERT_NE(listed, std::string::npos) << got;
  EXPECT_EQ(got.substr(listed), "0\n1\n2\n3\n") << got;
}

TEST(Spawn, WithoutTerminalOnlyRuns) {
  const fs::path out = scratch("words");
  const tui::SpawnResult r =
      tui::spawn("/bin/sh", "-c \"printf '%s|' \\\"$@\\\" > '" + out.string() + "'\" x \"a b\" c>d", tui::kSpawnDefault);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(slurp(out), "a b|c>d|");
  fs::remove(out);
}

}  // namespace
