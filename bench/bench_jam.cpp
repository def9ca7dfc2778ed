// JAM base of 100,000 messages, made with the kit: open, read every header
// (flag 1), read every message in full (flags 2 and 8), each against a plain
// sequential read of the four files measured in the same run, and the peak
// memory of one pass of each, measured in a child process of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/msgbase/jam/jam.h"

namespace {

constexpr int kMessages = 100000;

// Writes the base in a child process, so that building it does not count in
// this process's memory.
void buildBase(const std::string& base) {
  bench::inChild([&] {
    MsgBaseJam b(base, 1);
    if (!b.open()) return false;
    b.setAreaKind(areakind::kEcho);
    for (int i = 0; i < kMessages; ++i) {
      MsgRecord& r = b.record;
      bench::fillMessage(r, i, 20);
      r.arrived = r.written;
      r.controlLines.append("\x01PID: bench\n");
      r.bodyLines.append("SEEN-BY: 240/1 2 3\n");
      r.bodyLines.append("\x01PATH: 240/1\n");
      if (!b.writeMsg(0)) return false;
    }
    return true;
  });
}

// The base name, created once per run in a scratch directory.
const std::string& base() {
  static const std::string name = [] {
    const std::string dir = bench::scratchDir("kvjambench");
    buildBase(dir + "/echo");
    return dir + "/echo";
  }();
  return name;
}

// Reads the four files once from start to end.
std::size_t plainRead() { return bench::readFiles(base(), {".jhr", ".jdt", ".jdx", ".jlr"}); }

// Seconds of one plain read, the best of five.
double baselineSeconds() {
  static const double best = bench::bestOfFive([] { return plainRead(); });
  return best;
}

// Opens the base and reads every message with flags (0: open only).
bool pass(int flags) {
  MsgBaseJam b(base(), 1);
  return bench::readEveryMessage(b, flags);
}

void measure(benchmark::State& state, int flags) {
  bench::againstPlainRead(state, baselineSeconds(), [flags] { return pass(flags); });
  const long idle = bench::childPeakKiB([] {});
  const long peak = bench::childPeakKiB([flags] { pass(flags); });
  state.counters["messages"] = kMessages;
  state.counters["peak_KiB"] = static_cast<double>(peak);
  state.counters["peak_over_idle_KiB"] = static_cast<double>(peak - idle);
}

void BM_PlainReadOfFourFiles(benchmark::State& state) {
  base();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead());
  state.counters["messages"] = kMessages;
  state.counters["bytes"] = static_cast<double>(plainRead());
}

void BM_Open(benchmark::State& state) { measure(state, 0); }
void BM_OpenAndReadEveryHeader(benchmark::State& state) { measure(state, readflag::kHeader); }
void BM_OpenAndReadEveryMessage(benchmark::State& state) {
  measure(state, readflag::kText | readflag::kChain);
}

}  // namespace

BENCHMARK(BM_PlainReadOfFourFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadEveryMessage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
