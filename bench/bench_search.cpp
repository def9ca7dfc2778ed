// Message search over a JAM area holding about 100 MB of message text
// (KORVANE_BENCH_SEARCH_MB to change it), through the kvmsg program:
//  - a body search for a word that is in 1% of the messages, case-sensitive
//    ("=word") and not, against grep -F -c and grep -F -i -c over a file
//    holding the same message texts (the baseline, written in the same run);
//    the counters x_grep are the ratios;
//  - a search that looks only at the sender (headers only) against reading
//    every header through the kit (x_headers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/msgbase.h"

namespace {

using namespace bench;

constexpr const char* kWord = "zanzibar";

struct Fixture {
  std::string base;  // "jam:<path>"
  std::string textFile;
  int messages = 0;
  int withWord = 0;
};

const Fixture& fixture() {
  static const Fixture f = [] {
    Fixture x;
    const std::string dir = scratchDir("kvbench-search");
    const char* mb = std::getenv("KORVANE_BENCH_SEARCH_MB");
    const std::size_t target = std::size_t(mb ? std::atoi(mb) : 100) << 20;
    x.base = "jam:" + dir + "/area";
    x.textFile = dir + "/texts.txt";
    MsgBaseParams p;
    p.format = baseformat::kJam;
    p.path = dir + "/area";
    std::unique_ptr<MsgBase> b = createMsgBase(p);
    if (!b || !b->open()) std::abort();
    std::ofstream out(x.textFile, std::ios::binary);
    std::size_t bytes = 0;
    for (int i = 0; bytes < target; ++i) {
      MsgRecord& r = b->record;
      fillMessage(r, i, 30);
      // One message in a hundred names the word, in the middle of its text.
      if (i % 100 == 50) {
        r.bodyLines.append("We met at the " + std::string(kWord) + " market again.\n");
        ++x.withWord;
      }
      for (const LINE& l : r.controlLines) out << l.text;
      for (const LINE& l : r.bodyLines) {
        out << l.text;
        bytes += l.text.size();
      }
      if (!b->writeMsg(0)) std::abort();
      ++x.messages;
    }
    b->close();
    return x;
  }();
  return f;
}

const std::string& kvmsgPath() {
  static const std::string path = std::string(KORVANE_BIN_DIR) + "/kvmsg";
  return path;
}

// Seconds one shell command takes; aborts when it fails.
double timeCommand(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double bestCommand(const std::string& cmd) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, timeCommand(cmd));
  return best;
}

void searchAgainstGrep(benchmark::State& state, bool exact) {
  const Fixture& f = fixture();
  const std::string grep =
      std::string("grep -F ") + (exact ? "" : "-i ") + "-c " + kWord + " '" + f.textFile + "' >/dev/null";
  const double grepSeconds = bestCommand(grep);
  const std::string search =
      "'" + kvmsgPath() + "' search '" + f.base + "' '" + (exact ? "=" : "") + kWord + "' >/dev/null";
  double spent = 0;
  for (auto _ : state) spent += timeCommand(search);
  state.counters["x_grep"] = spent / double(state.iterations()) / grepSeconds;
  state.counters["grep_s"] = grepSeconds;
  state.counters["messages"] = f.messages;
}

void BM_BodySearchCaseSensitive(benchmark::State& state) { searchAgainstGrep(state, true); }
void BM_BodySearchIgnoringCase(benchmark::State& state) { searchAgainstGrep(state, false); }

// The sender alone needs the headers only; the baseline reads every header.
void BM_SenderSearch(benchmark::State& state) {
  const Fixture& f = fixture();
  MsgBaseParams p;
  p.format = baseformat::kJam;
  p.path = f.base.substr(4);
  const double headers = bestOfFive([&] {
    std::unique_ptr<MsgBase> b = createMsgBase(p);
    return readEveryMessage(*b, readflag::kHeader);
  });
  const std::string search = "'" + kvmsgPath() + "' search '" + f.base + "' '%<Sender 96' >/dev/null";
  double spent = 0;
  for (auto _ : state) spent += timeCommand(search);
  state.counters["x_headers"] = spent / double(state.iterations()) / headers;
}

BENCHMARK(BM_BodySearchCaseSensitive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BodySearchIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SenderSearch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
