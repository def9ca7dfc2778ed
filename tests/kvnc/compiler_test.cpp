// The compiler called inside another program (a benchmark, a fuzzer): it
// must leave the host's own signal handling alone.
#include "kvnc/compiler.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/nlgen.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_ticks = 0;
extern "C" void count_tick(int) { g_ticks = g_ticks + 1; }

// A host that handles SIGALRM itself (libFuzzer's timeout timer does) gets
// its ticks during a compile; the compiler catches only signals that would
// end the program. It used to take SIGALRM over and end the host at the
// first tick.
TEST(CompileAll, HostSignalHandlersStayTheHosts) {
  char tmpl[] = "/tmp/kvcompXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  std::ofstream(dir / "nodelist.122", std::ios::binary) << nlgen::generate(3000, 3, nullptr);
  _config cfg;
  cfg.base = dir.string();
  cfg.count = 1;
  cfg.nodelist[0].name = cfg.nodelist[0].file = (dir / "nodelist.122").string();

  struct sigaction sa {}, old {};
  sa.sa_handler = count_tick;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &sa, &old), 0);
  itimerval every_ms{{0, 1000}, {0, 1000}}, off{};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every_ms, nullptr), 0);
  std::FILE* null = std::fopen("/dev/null", "w");
  const int rc = compile_all(cfg, null, false);
  setitimer(ITIMER_REAL, &off, nullptr);
  std::fclose(null);
  EXPECT_EQ(rc, 0);
  EXPECT_GT(g_ticks, 0);
  struct sigaction now {};
  sigaction(SIGALRM, &old, &now);
  EXPECT_EQ(now.sa_handler, count_tick) << "the host's handler is back in place";
  fs::remove_all(dir);
}

}  // namespace
