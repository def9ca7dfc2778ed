// Hudson base of 30,000 messages over 50 boards: open one board, read every
// header of it, and the all-board summary of the area scan, each against a
// plain read of the base files measured in the same run (as a ratio).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "editor/msgbase/hudson/hudson.h"

namespace {

// Set-up failures end the run with the step and the base's error code.
[[noreturn]] void die(const char* step, int code) {
  std::fprintf(stderr, "bench_hudson: %s failed (code %d)\n", step, code);
  std::exit(1);
}

constexpr int kMessages = 30000;
constexpr int kBoards = 50;
constexpr int kBoard = 17;  // the board the per-board runs open

// The base, written once per run through the kit in a scratch directory.
// Messages go round the boards so that every board's records are spread
// over the whole index, as a tosser leaves them.
const std::string& baseDir() {
  static const std::string dir = [] {
    const std::string tmpl = bench::scratchDir("kvbenchhu");
    if (!createHudsonBase(tmpl)) die("create", 0);
    for (int board = 1; board <= kBoards; ++board) {
      MsgBaseHudson b(board, tmpl, "", 0);
      if (!b.open()) die("open empty board", b.lastError);
      b.close();
    }
    for (int i = 0; i < kMessages; ++i) {
      MsgBaseHudson b(1 + i % kBoards, tmpl, "", 0);
      if (!b.open()) die("open", b.lastError);
      // Six lines keep each text within two 255-byte blocks: 30,000 messages
      // must stay under the format's 65,535 blocks.
      bench::fillMessage(b.record, i, 6, false);
      b.record.controlLines.reset();
      if (!b.writeMsg(0)) die("write", b.lastError);
      b.close();
    }
    return tmpl;
  }();
  return dir;
}

// Reads the index, header and information files once from start to end:
// what opening a board and listing it must touch.
std::size_t plainRead(const std::string& dir) {
  return bench::readFiles(dir + "/", {"msginfo.bbs", "msgidx.bbs", "msghdr.bbs"});
}

// Seconds of one plain read, the best of five.
double baselineSeconds() {
  static const double best = bench::bestOfFive([] { return plainRead(baseDir()); });
  return best;
}

template <class Work>
void againstPlainRead(benchmark::State& state, Work work) {
  bench::againstPlainRead(state, baselineSeconds(), work);
}

void BM_PlainReadOfBaseFiles(benchmark::State& state) {
  const std::string& dir = baseDir();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(dir));
}

void BM_OpenOneBoard(benchmark::State& state) {
  againstPlainRead(state, [] {
    MsgBaseHudson b(kBoard, baseDir(), "", 0);
    const bool ok = b.open() && b.msgCount() == kMessages / kBoards;
    b.close();
    return ok;
  });
}

void BM_ReadEveryHeaderOfOneBoard(benchmark::State& state) {
  againstPlainRead(state, [] {
    MsgBaseHudson b(kBoard, baseDir(), "", 0);
    return bench::readEveryMessage(b, readflag::kHeader);
  });
}

void BM_BoardSummary(benchmark::State& state) {
  againstPlainRead(state, [] {
    HudsonBoardSummary s;
    return hudsonBoardSummary(baseDir(), "", 0, s) && s.total[kBoard - 1] == kMessages / kBoards;
  });
}

}  // namespace

BENCHMARK(BM_PlainReadOfBaseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryHeaderOfOneBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardSummary)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
