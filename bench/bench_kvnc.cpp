// The nodelist compiler on a generated nodelist of 30,000 entries (about a
// world nodelist with points): compiling it, against plain reading of the
// same file line by line, and 10,000 random look-ups by address and by
// name through locate_key.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/nlgen.h"
#include "bp/bplus.h"
#include "bp/nodeidx.h"
#include "common/textfile.h"
#include "kvnc/compiler.h"
#include "kvnc/config.h"
#include "kvnc/nlparse.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 30000;
constexpr int kLookups = 10000;

// The generated nodelist and a compiled copy of it, made once.
struct Fixture {
  fs::path dir;
  std::string nodelist;
  std::vector<nlgen::GenNode> nodes;

  Fixture() {
    // mkdtemp replaces the XXXXXX in this buffer in place, so the directory name is read back from
    // it.
    char tmpl[] = "/tmp/kvbenchXXXXXX";
    dir = mkdtemp(tmpl);
    nodelist = (dir / "nodelist.122").string();
    // The temporary ofstream is closed at the end of this statement, so the whole nodelist is on
    // disk before compile() reads it; generate also fills nodes with the entries it wrote, seed 42
    // giving the same list every run.
    std::ofstream(nodelist, std::ios::binary) << nlgen::generate(kEntries, 42, &nodes);
    // Compiled once here so the index files exist before any look-up benchmark opens them.
    compile();
  }
  ~Fixture() { fs::remove_all(dir); }

  void compile() const {
    _config cfg;
    cfg.base = dir.string();
    cfg.count = 1;
    cfg.nodelist[0].file = nodelist;
    // Compiler output goes to /dev/null so that printing does not count in the timing.
    std::FILE* devnull = std::fopen("/dev/null", "w");
    compile_all(cfg, devnull, false);
    std::fclose(devnull);
  }
};

Fixture& fixture() {
  // Built on first use by whichever benchmark runs first, and destroyed at exit, which removes the
  // directory.
  static Fixture f;
  return f;
}

void BM_ReadLinesBaseline(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    TextReader in(f.nodelist, 254);
    std::string line;
    std::size_t n = 0;
    while (in.readLine(line)) n += line.size();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(f.nodelist)));
}
BENCHMARK(BM_ReadLinesBaseline)->Unit(benchmark::kMillisecond);

void BM_CompileNodelist(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) f.compile();
  // ru_maxrss is the peak of the whole process, so it includes the fixture and any benchmarks that
  // ran earlier.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["entries"] = static_cast<double>(f.nodes.size());
  state.counters["peak_rss_kb"] = static_cast<double>(ru.ru_maxrss);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(f.nodelist)));
}
BENCHMARK(BM_CompileNodelist)->Unit(benchmark::kMillisecond);

void BM_LookupByAddress(benchmark::State& state) {
  Fixture& f = fixture();
  IX_DESC ix;
  open_index((f.dir / kNodelistKvi).string(), ix, 1);
  ix.compare = addr_comp;
  // A fixed seed picks the same addresses each run; the keys are built before the timed loop.
  std::mt19937 rng(7);
  std::vector<std::array<std::uint8_t, kNodeIdxSize>> keys;
  for (int i = 0; i < kLookups; ++i) {
    const aka a = f.nodes[rng() % f.nodes.size()].addr;
    // The two trailing zero fields do not affect the search: only the first kNodeIdxAddrSize bytes
    // become the key.
    keys.push_back(encode_nodeidx({a.zone, a.net, a.node, a.point, 0, 0}));
  }
  std::int64_t found = 0;
  for (auto _ : state) {
    for (const auto& k : keys) {
      ENTRY e;
      set_key(e, std::span<const std::uint8_t>(k.data(), kNodeIdxAddrSize));
      // Only a result of exactly 1 counts as found, so found_per_run equals kLookups when every
      // key is located.
      found += locate_key(e, ix) == 1;
    }
  }
  close_index(ix);
  state.counters["found_per_run"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LookupByAddress)->Unit(benchmark::kMillisecond);

void BM_LookupByName(benchmark::State& state) {
  Fixture& f = fixture();
  IX_DESC ix;
  open_index((f.dir / kUserlistKvi).string(), ix, 1);
  ix.compare = user_comp;
  std::mt19937 rng(9);
  std::vector<std::string> names;
  // Keys are the sysop names passed through turn_name, all built before timing.
  for (int i = 0; i < kLookups; ++i) names.push_back(turn_name(f.nodes[rng() % f.nodes.size()].sysop));
  std::int64_t found = 0;
  for (auto _ : state) {
    for (const std::string& n : names) {
      ENTRY e;
      set_key(e, n);
      found += locate_key(e, ix) == 1;
    }
  }
  close_index(ix);
  state.counters["found_per_run"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LookupByName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
