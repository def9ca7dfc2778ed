// Reading a 1 MB UTF-8 message: the conversion into the internal code page
// against iconv(3) from UTF-8 to CP437//TRANSLIT of the same text, timed in
// the same run and reported as a ratio.
#include <iconv.h>

#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "editor/config/utf8mail.h"

namespace {

// About 1 MB of mail as a Russian and German echo mixes it: Cyrillic,
// accented Latin letters, typographic quotes and dashes, ASCII, line ends.
const std::string& text() {
  static const std::string t = [] {
    const std::string para =
        "Привет всем! Съешь же ещё этих мягких французских булок — да выпей чаю.\n"
        "Grüße aus Köln: „Straßenbahn“ fährt pünktlich… Preis 5 € – café, naïve.\n"
        " MB> Quoted text in plain ASCII, as most of a reply is.\n\n";
    std::string s;
    while (s.size() < (1u << 20)) s += para;
    return s;
  }();
  return t;
}

std::size_t viaIconv(const std::string& in) {
  iconv_t cd = iconv_open("CP437//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  std::string out(in.size(), '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    if (dstLeft == 0) break;
    // A character even TRANSLIT cannot write: skip it, as "?" would be.
    ++src;
    --srcLeft;
  }
  iconv_close(cd);
  return out.size() - dstLeft;
}

void BM_ReadUtf8Message(benchmark::State& state) {
  const std::string& in = text();
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToInternal(in).size());
  const double ours = bench::bestOfFive([&] { return utf8ToInternal(in).size(); });
  const double iconvTime = bench::bestOfFive([&] { return viaIconv(in); });
  state.counters["iconv_ms"] = iconvTime * 1e3;
  state.counters["korvane_ms"] = ours * 1e3;
  state.counters["ratio_to_iconv"] = ours / iconvTime;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(in.size()));
}
BENCHMARK(BM_ReadUtf8Message)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
