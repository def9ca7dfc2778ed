// Squish base of 100,000 messages: open, read every header, read every
// message in full, each against a plain read of the three files measured in
// the same run (as a ratio), and the peak memory of a full read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/msgbase/squish/squish.h"

namespace {

constexpr int kMessages = 100000;

// The base, written once per run through the kit in a scratch directory.
const std::string& basePath() {
  static const std::string path = [] {
    const std::string p = bench::scratchDir("kvbenchsq") + "/echo";
    MsgBaseSquish b(p, 0);
    if (!b.open()) std::abort();
    for (int i = 0; i < kMessages; ++i) {
      bench::fillMessage(b.record, i, 20);
      if (!b.writeMsg(0)) std::abort();
    }
    b.close();
    return p;
  }();
  return path;
}

// Reads the three files once from start to end, like cat into /dev/null.
std::size_t plainRead(const std::string& base) { return bench::readFiles(base, {".sqd", ".sqi", ".sql"}); }

// Seconds of one plain read, the best of five.
double baselineSeconds() {
  static const double best = bench::bestOfFive([] { return plainRead(basePath()); });
  return best;
}

double peakRssMb() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

// Opens the base and reads every message with flags (0 = open only).
void readAll(benchmark::State& state, int flags) {
  const std::string& base = basePath();
  bench::againstPlainRead(state, baselineSeconds(), [&] {
    MsgBaseSquish b(base, 0);
    return bench::readEveryMessage(b, flags);
  });
  state.counters["messages"] = kMessages;
  state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_PlainReadOfAllFiles(benchmark::State& state) {
  const std::string& base = basePath();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(base));
  state.counters["messages"] = kMessages;
  state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_Open(benchmark::State& state) { readAll(state, 0); }
void BM_OpenAndReadEveryHeader(benchmark::State& state) { readAll(state, readflag::kHeader); }
void BM_OpenAndReadEveryMessage(benchmark::State& state) { readAll(state, readflag::kText); }

}  // namespace

BENCHMARK(BM_PlainReadOfAllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryMessage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
