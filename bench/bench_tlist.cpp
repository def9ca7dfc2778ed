// Sorted lists and address parsing against standard-library baselines
// measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "common/tlist.h"

namespace {

// The fixed seed 3 gives every run, and both text benchmarks, the same list of "AREA." names, so
// TSLIST and std::set sort identical input.
std::vector<std::string> randomTexts(int n) {
  std::mt19937 rng(3);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("AREA." + std::to_string(rng()));
  return out;
}

// Seed 4 and the modulo keep values within 0..999,999. With 10,000 draws some values repeat, so
// the baseline is a multiset, which keeps duplicates.
std::vector<std::uint32_t> randomNumbers(int n) {
  std::mt19937 rng(4);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(n));
  for (auto& v : out) v = rng() % 1000000;
  return out;
}

// Sorted text list, as the area and file lists use it.
void BM_TSListInsert(benchmark::State& state) {
  const auto texts = randomTexts(int(state.range(0)));
  for (auto _ : state) {
    // A new list each iteration means every pass times inserting into an empty list from scratch.
    TSLIST l(0, 64, 0);
    for (const auto& t : texts) l.insertText(t);
    benchmark::DoNotOptimize(l.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TSListInsert)->Arg(1000)->Arg(10000);

void BM_BaselineStdSetInsert(benchmark::State& state) {
  const auto texts = randomTexts(int(state.range(0)));
  for (auto _ : state) {
    std::set<std::string> s;
    for (const auto& t : texts) s.insert(t);
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineStdSetInsert)->Arg(1000)->Arg(10000);

// Marking messages in random order.
void BM_TListLongInsert(benchmark::State& state) {
  const auto nums = randomNumbers(int(state.range(0)));
  for (auto _ : state) {
    T_list_long l;
    for (auto n : nums) l.insert(n);
    benchmark::DoNotOptimize(l.getcount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TListLongInsert)->Arg(1000)->Arg(10000);

void BM_BaselineStdMultisetInsert(benchmark::State& state) {
  const auto nums = randomNumbers(int(state.range(0)));
  for (auto _ : state) {
    std::multiset<std::uint32_t> s;
    for (auto n : nums) s.insert(n);
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineStdMultisetInsert)->Arg(1000)->Arg(10000);

// The shapes covered are the full form with point and domain, zone:net/node, net/node only and a
// lone ".7" point, each parsed once per iteration.
const char* const kAddresses[] = {"2:240/5.1@fidonet", "1:105/42", "240/5",
                                  ".7", "21:1/100.3@fsxnet", "2:5020/1042"};

void BM_SetAddress(benchmark::State& state) {
  address a;
  for (auto _ : state)
    for (const char* t : kAddresses) {
      setparsedaddress(a, t, aka{});
      benchmark::DoNotOptimize(a);
    }
  // Items are addresses parsed, six per iteration.
  state.SetItemsProcessed(state.iterations() * std::size(kAddresses));
}
BENCHMARK(BM_SetAddress);

// sscanf of the full form: a floor for what reading an address costs.
void BM_BaselineSscanf(benchmark::State& state) {
  // sscanf stops at the first field that does not match: "240/5" fills only z before failing on
  // ':', and ".7" fills nothing. Short forms therefore do less work here than in the full parse.
  short z, n, d, p;
  char dom[60];
  for (auto _ : state)
    for (const char* t : kAddresses) {
      benchmark::DoNotOptimize(std::sscanf(t, "%hd:%hd/%hd.%hd@%59s", &z, &n, &d, &p, dom));
      // ClobberMemory makes the compiler treat memory as read, so it cannot drop the stores into
      // z, n, d, p and dom.
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * std::size(kAddresses));
}
BENCHMARK(BM_BaselineSscanf);

void BM_GetAddress(benchmark::State& state) {
  address a;
  // The address is parsed once before the loop, so only getaddress's formatting is timed.
  setparsedaddress(a, "2:240/5.1@fidonet", aka{});
  for (auto _ : state) benchmark::DoNotOptimize(getaddress(a));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetAddress);

}  // namespace

BENCHMARK_MAIN();
