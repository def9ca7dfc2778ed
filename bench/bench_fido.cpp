// *.MSG area of 10,000 messages: open and read every header, and open and
// read every message in full, each against a plain read of all the files
// (what `cat dir/* > /dev/null` does) measured in the same run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/msgbase/fido/fido.h"

namespace {

constexpr int kMessages = 10000;

// The area, created once per run in a scratch directory.
const std::string& area() {
  static const std::string dir = [] {
    const std::string d = bench::scratchDir("kvbench");
    MsgBaseFido b(d, "lastread", 0);
    if (!b.open()) std::abort();
    for (int i = 0; i < kMessages; ++i) {
      bench::fillMessage(b.record, i, 20);
      if (!b.writeMsg(0)) std::abort();
    }
    return d;
  }();
  return dir;
}

// Reads every file of the directory once, like cat into /dev/null.
std::size_t plainRead(const std::string& dir) {
  std::size_t total = 0;
  DIR* d = ::opendir(dir.c_str());
  char buf[65536];
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const int fd = ::open((dir + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) total += static_cast<std::size_t>(n);
    ::close(fd);
  }
  ::closedir(d);
  return total;
}

// Seconds of one plain read of the area, the best of five.
double baselineSeconds() {
  static const double best = bench::bestOfFive([] { return plainRead(area()); });
  return best;
}

void readAll(benchmark::State& state, int flags) {
  const std::string& dir = area();
  bench::againstPlainRead(state, baselineSeconds(), [&] {
    MsgBaseFido b(dir, "lastread", 0);
    return bench::readEveryMessage(b, flags);
  });
  state.counters["messages"] = kMessages;
}

void BM_PlainReadOfAllFiles(benchmark::State& state) {
  const std::string& dir = area();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(dir));
  state.counters["messages"] = kMessages;
}

void BM_OpenAndReadEveryHeader(benchmark::State& state) { readAll(state, readflag::kHeader); }

void BM_OpenAndReadEveryMessage(benchmark::State& state) {
  readAll(state, readflag::kText | readflag::kChain);
}

}  // namespace

BENCHMARK(BM_PlainReadOfAllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryMessage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
