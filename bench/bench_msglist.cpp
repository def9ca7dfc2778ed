// The message list over 100,000-message JAM and Squish areas: open the
// base, show the first page (around the lastread position, in the middle of
// the area) and jump to the last page, with and without the fast-list
// option (headers only). Counters: messages read per run (the list must
// read one page, not the area), and the peak memory of one run measured in
// a child process of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "editor/config/area.h"
#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/list/listmodel.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/squish/squish.h"

namespace {

constexpr int kMessages = 100000;
constexpr std::int32_t kLastread = kMessages / 2;
constexpr std::int32_t kScreenRows = 25;

// A base of the format that counts the messages the list reads.
template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  bool readMsg(int flags) override {
    ++reads;
    return Base::readMsg(flags);
  }
  int reads = 0;
};

std::unique_ptr<MsgBase> makeBase(int format, const std::string& path) {
  if (format == baseformat::kJam) return std::make_unique<Counting<MsgBaseJam>>(path, 1);
  return std::make_unique<Counting<MsgBaseSquish>>(path, 1);
}

int readsOf(MsgBase& b, int format) {
  if (format == baseformat::kJam) return static_cast<Counting<MsgBaseJam>&>(b).reads;
  return static_cast<Counting<MsgBaseSquish>&>(b).reads;
}

// Writes a base in a child process, so that building it does not count in
// this process's memory.
void buildBase(int format, const std::string& path) {
  bench::inChild([&] {
    std::unique_ptr<MsgBase> b = makeBase(format, path);
    if (!b->open()) return false;
    b->setAreaKind(areakind::kEcho);
    for (int i = 0; i < kMessages; ++i) {
      MsgRecord& r = b->record;
      bench::fillMessage(r, i, 20);
      r.arrived = r.written;
      r.controlLines.append("\x01" "CHRS: LATIN-1 2\n");
      r.bodyLines.append("SEEN-BY: 240/1 2 3\n");
      if (!b->writeMsg(0)) return false;
    }
    if (!b->setLastRead(kLastread)) return false;
    b->close();
    return true;
  });
}

// The scratch directory with both bases, made once per run.
const std::string& scratch() {
  static const std::string dir = [] {
    const std::string d = bench::scratchDir("kvlistbench");
    buildBase(baseformat::kJam, d + "/jam");
    buildBase(baseformat::kSquish, d + "/squish");
    return d;
  }();
  return dir;
}

std::string pathOf(int format) { return scratch() + (format == baseformat::kJam ? "/jam" : "/squish"); }

// One visit: open, first page around lastread, last page, close (which
// stores the lastread position; it is put back for the next run). Returns
// the messages read.
int visit(int format, bool fast) {
  AreaSettings settings;
  settings.listOptions = fast ? listopt::kFast : 0;
  AreaRecord area;
  area.tag = "BENCH";
  area.type = static_cast<std::uint8_t>(areakind::kEcho << 4 | format);
  area.settings = &settings;
  std::unique_ptr<MsgBase> base = makeBase(format, pathOf(format));
  if (!base->open()) std::abort();
  {
    ListModel list(*base, area, kScreenRows);
    list.start();
    benchmark::DoNotOptimize(list.page().data());
    list.goLast();
    if (list.cursorPosition() != kMessages) std::abort();
  }
  const int reads = readsOf(*base, format);
  base->setLastRead(kLastread);
  base->close();
  return reads;
}

void BM_ListOpenAndLastPage(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const bool fast = state.range(1) != 0;
  scratch();
  int reads = 0;
  for (auto _ : state) reads = visit(format, fast);
  const long idle = bench::childPeakKiB([] {});
  const long peak = bench::childPeakKiB([&] { visit(format, fast); });
  state.SetLabel(std::string(format == baseformat::kJam ? "JAM" : "Squish") + (fast ? " fast list" : " full"));
  state.counters["messages"] = kMessages;
  state.counters["reads"] = reads;
  state.counters["peak_over_idle_KiB"] = static_cast<double>(peak - idle);
}

}  // namespace

BENCHMARK(BM_ListOpenAndLastPage)
    ->ArgsProduct({{baseformat::kJam, baseformat::kSquish}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
