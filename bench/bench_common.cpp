// Costs of the common helpers that run per message or per byte: finding a
// file whose name differs in case (a *.MSG area copied from DOS), the two
// checksums, wildcard matching of directory names, and resolving a path
// of many levels.
//
// The case-insensitive look-up is measured against the exact-spelling
// look-up of the same files in the same run (the baseline).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/crc.h"
#include "common/dirutil.h"
#include "common/fileio.h"
#include "common/pathres.h"
#include "common/strutil.h"

namespace {

constexpr int kFiles = 2000;

// A directory of kFiles upper-case *.MSG names, made once per run.
const std::string& msgDir() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvbench.XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return std::string();
    for (int i = 1; i <= kFiles; ++i)
      File::openRaw(tmpl + "/" + std::to_string(i) + ".MSG", O_WRONLY | O_CREAT);
    std::atexit([] { std::filesystem::remove_all(msgDir()); });
    return tmpl;
  }();
  return dir;
}

void resolveAll(benchmark::State& state, const char* ext) {
  const std::string& dir = msgDir();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(resolvePath(dir + "/" + std::to_string(i % kFiles + 1) + ext));
    ++i;
  }
}

void BM_ResolveExactCase(benchmark::State& state) { resolveAll(state, ".MSG"); }
BENCHMARK(BM_ResolveExactCase);

void BM_ResolveOtherCase(benchmark::State& state) { resolveAll(state, ".msg"); }
BENCHMARK(BM_ResolveOtherCase);

void BM_ResolveMissing(benchmark::State& state) {
  const std::string name = msgDir() + "/99999.msg";
  for (auto _ : state) benchmark::DoNotOptimize(resolvePath(name));
}
BENCHMARK(BM_ResolveMissing);

void BM_Crc32(benchmark::State& state) {
  const std::vector<std::uint8_t> data(65536, 0xA5);
  for (auto _ : state) benchmark::DoNotOptimize(crc32Update(kCrc32Start, data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_Crc32);

void BM_KeywordHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(keywordHash("EchoArea"));
}
BENCHMARK(BM_KeywordHash);

// A path state.range(0) levels deep ("a/a/..."), made once per depth, and
// resolved in its upper-case spelling so that every level is looked up.
// The work must grow with the depth, not its square.
void BM_ResolveDeepPath(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  std::string lower = msgDir() + "/deep" + std::to_string(levels);
  for (int i = 0; i < levels; ++i) lower += "/a";
  if (!_dir_create(lower)) state.SkipWithError("cannot make the levels");
  std::string upper = lower;
  for (std::size_t i = msgDir().size() + 1; i < upper.size(); ++i) upper[i] = toUpperAscii(upper[i]);
  for (auto _ : state) benchmark::DoNotOptimize(resolvePath(upper));
  state.SetComplexityN(levels);
}
BENCHMARK(BM_ResolveDeepPath)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_Strimatch(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 1; i <= 1000; ++i) names.push_back(std::to_string(i) + (i % 2 ? ".MSG" : ".jhr"));
  for (auto _ : state) {
    int n = 0;
    for (const auto& s : names) n += strimatch(s, "*.msg");
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Strimatch);

}  // namespace

BENCHMARK_MAIN();
