// The message list over 100,000-message JAM and Squish areas: open the
// base, show the first page (around the lastread position, in the middle of
// the area) and jump to the last page, with and without the fast-list
// option (headers only). Counters: messages read per run (the list must
// read one page, not the area), and the peak memory of one run measured in
// a child process of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/jam.h"
#include "editor/msgbase/list/listmodel.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/squish.h"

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
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::unique_ptr<MsgBase> b = makeBase(format, path);
    if (!b->open()) ::_exit(1);
    b->setAreaKind(areakind::kEcho);
    for (int i = 0; i < kMessages; ++i) {
      MsgRecord& r = b->record;
      r.clear();
      setField(r.from, "Sender " + std::to_string(i % 97));
      setField(r.to, "All");
      setField(r.subject, "Subject of message " + std::to_string(i));
      r.written.tm_year = 124;
      r.written.tm_mday = 1 + i % 28;
      r.arrived = r.written;
      r.controlLines.append("\x01MSGID: 2:240/1 " + std::to_string(10000000 + i) + "\n");
      r.controlLines.append("\x01" "CHRS: LATIN-1 2\n");
      for (int l = 0; l < 20; ++l)
        r.bodyLines.append("This is line " + std::to_string(l) + " of a typical echomail message text.\n");
      r.bodyLines.append("--- bench\n");
      r.bodyLines.append(" * Origin: Benchmark (2:240/1)\n");
      r.bodyLines.append("SEEN-BY: 240/1 2 3\n");
      if (!b->writeMsg(0)) ::_exit(1);
    }
    if (!b->setLastRead(kLastread)) ::_exit(1);
    b->close();
    ::_exit(0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::abort();
}

// The scratch directory with both bases, made once per run.
const std::string& scratch() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvlistbench-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    const std::string d = buf.data();
    buildBase(baseformat::kJam, d + "/jam");
    buildBase(baseformat::kSquish, d + "/squish");
    std::atexit([] { std::filesystem::remove_all(scratch()); });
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

// Peak resident memory in KiB of a child process that runs work once.
long childPeakKiB(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    work();
    ::_exit(0);
  }
  int status = 0;
  rusage use{};
  if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) return -1;
  return use.ru_maxrss;
}

void BM_ListOpenAndLastPage(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const bool fast = state.range(1) != 0;
  scratch();
  int reads = 0;
  for (auto _ : state) reads = visit(format, fast);
  const long idle = childPeakKiB([] {});
  const long peak = childPeakKiB([&] { visit(format, fast); });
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
