// Shared pieces of the message-base benchmarks: the plain read that every
// base operation is compared with, and its best-of-five timing.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace bench {

// Reads each file once from start to end, like cat into /dev/null; missing
// files count as empty. Returns the number of bytes read.
inline std::size_t readFiles(const std::string& prefix, std::initializer_list<const char*> names) {
  std::size_t total = 0;
  static char buf[65536];
  for (const char* name : names) {
    const int fd = ::open((prefix + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) total += std::size_t(n);
    ::close(fd);
  }
  return total;
}

// Seconds of the fastest of five runs of work.
template <class Work>
double bestOfFive(Work work) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace bench
