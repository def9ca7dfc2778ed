// Rebuilding reply links: a *.MSG area of 10,000 messages on 200 subjects
// and JAM and Squish bases of 100,000 messages threaded by MSGID, each
// against reading every header of the same base in the same run. The first
// rebuild (every link written) is timed once while the base is made; the
// benchmark loop times the rebuild of a base whose links are already right
// (every message read, nothing written).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_support.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/relink.h"

namespace {

struct Setup {
  int format;
  int messages;
  const char* name;
};

constexpr Setup kMsg{baseformat::kFido, 10000, "msg"};
constexpr Setup kJam{baseformat::kJam, 100000, "jam"};
constexpr Setup kSquish{baseformat::kSquish, 100000, "squish"};

std::unique_ptr<MsgBase> makeBase(const Setup& s, const std::string& path) {
  MsgBaseParams p;
  p.format = s.format;
  p.path = path;
  auto b = createMsgBase(p);
  if (b) b->setAreaKind(areakind::kEcho);
  return b;
}

// Message i: *.MSG areas thread by subject (200 of them, half the messages
// with a reply prefix); the others by MSGID, each message replying to one of
// the 50 before it.
void fill(const Setup& s, MsgRecord& r, int i) {
  bench::fillMessage(r, i, 8);
  if (s.format == baseformat::kFido) {
    setField(r.subject, std::string(i % 2 ? "Re: " : "") + "Topic " + std::to_string(i % 200));
    return;
  }
  if (i > 0) r.controlLines.append("\x01REPLY: 2:240/1 " + std::to_string(10000000 + i - 1 - (i * 7) % 50) + "\n");
}

struct Base {
  std::string path;
  double firstSeconds = 0;
  std::int32_t firstRewritten = 0;
};

const Base& base(const Setup& s) {
  static Base made[3];
  Base& b = made[s.format == baseformat::kFido ? 0 : s.format == baseformat::kJam ? 1 : 2];
  if (!b.path.empty()) return b;
  b.path = bench::scratchDir(std::string("kvrelink-") + s.name) + "/area";
  bench::inChild([&] {
    auto m = makeBase(s, b.path);
    if (!m || !m->open()) return false;
    for (int i = 0; i < s.messages; ++i) {
      fill(s, m->record, i);
      if (!m->writeMsg(0)) return false;
    }
    return true;
  });
  auto m = makeBase(s, b.path);
  if (!m->open()) std::abort();
  const auto t0 = std::chrono::steady_clock::now();
  const RelinkResult r = relinkReplies(*m, s.format, RelinkOptions{});
  b.firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  b.firstRewritten = r.rewritten;
  if (!r.ok()) std::abort();
  m->close();
  return b;
}

double headerSeconds(const Setup& s) {
  return bench::bestOfFive([&] {
    auto m = makeBase(s, base(s).path);
    return bench::readEveryMessage(*m, readflag::kHeader);
  });
}

void BM_ReadEveryHeader(benchmark::State& state, const Setup& s) {
  base(s);
  for (auto _ : state) {
    auto m = makeBase(s, base(s).path);
    if (!bench::readEveryMessage(*m, readflag::kHeader)) state.SkipWithError("read failed");
  }
  state.counters["messages"] = s.messages;
}

void BM_Relink(benchmark::State& state, const Setup& s) {
  const Base& b = base(s);
  const double headers = headerSeconds(s);
  double spent = 0;
  for (auto _ : state) {
    auto m = makeBase(s, b.path);
    const auto t0 = std::chrono::steady_clock::now();
    if (!m->open()) state.SkipWithError("open failed");
    const RelinkResult r = relinkReplies(*m, s.format, RelinkOptions{});
    m->close();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok() || r.rewritten != 0) state.SkipWithError("a linked base was written again");
  }
  state.counters["messages"] = s.messages;
  state.counters["x_read_headers"] = spent / double(state.iterations()) / headers;
  state.counters["first_x_read_headers"] = b.firstSeconds / headers;
  state.counters["first_rewritten"] = b.firstRewritten;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReadEveryHeader, msg, kMsg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relink, msg, kMsg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadEveryHeader, jam, kJam)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relink, jam, kJam)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadEveryHeader, squish, kSquish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Relink, squish, kSquish)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
