// Shared pieces of the message-base benchmarks: the plain read that every
// base operation is compared with, its best-of-five timing, the scratch
// directory the bases live in, the typical message they are filled with,
// and peak-memory measuring in a child process.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgrecord.h"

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

// Runs work once per iteration and reports its time as x_plain_read, a
// ratio to plainSeconds (the baseline measured in the same run). A work that
// returns false marks the benchmark failed.
template <class Work>
void againstPlainRead(benchmark::State& state, double plainSeconds, Work work) {
  double spent = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!work()) state.SkipWithError("base operation failed");
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_plain_read"] = spent / double(state.iterations()) / plainSeconds;
}

// Opens b, reads every message with flags (0: open only) and closes it.
// False when the open or any read fails.
inline bool readEveryMessage(MsgBase& b, int flags) {
  bool ok = b.open();
  for (std::int32_t p = 1; ok && flags != 0 && p <= b.msgCount(); ++p) {
    ok = b.selectMsg(p) && b.readMsg(flags);
    benchmark::DoNotOptimize(b.record.subject[0]);
    b.releaseMsg();
  }
  b.close();
  return ok;
}

namespace detail {
inline std::vector<std::string>& scratchDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
inline void removeScratchDirs() {
  std::error_code ec;
  for (const std::string& d : scratchDirs()) std::filesystem::remove_all(d, ec);
}
}  // namespace detail

// A new directory under $TMPDIR (or /tmp) named prefix-XXXXXX, removed when
// the program ends. Aborts when it cannot be made.
inline std::string scratchDir(const std::string& prefix) {
  const char* t = std::getenv("TMPDIR");
  std::string tmpl = std::string(t && *t ? t : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  if (detail::scratchDirs().empty()) std::atexit(detail::removeScratchDirs);
  detail::scratchDirs().push_back(tmpl);
  return tmpl;
}

// Message i of a benchmark area: one of 97 senders to "All", a numbered
// subject, a MSGID, `lines` lines of text, a tear line and (with origin) an
// origin line. The caller adds what its format or test needs.
inline void fillMessage(MsgRecord& r, int i, int lines, bool origin = true) {
  r.clear();
  setField(r.from, "Sender " + std::to_string(i % 97));
  setField(r.to, "All");
  setField(r.subject, "Subject of message " + std::to_string(i));
  r.written.tm_year = 124;
  r.written.tm_mday = 1 + i % 28;
  r.controlLines.append("\x01MSGID: 2:240/1 " + std::to_string(10000000 + i) + "\n");
  for (int l = 0; l < lines; ++l)
    r.bodyLines.append("This is line " + std::to_string(l) + " of a typical echomail message text.\n");
  r.bodyLines.append("--- bench\n");
  if (origin) r.bodyLines.append(" * Origin: Benchmark (2:240/1)\n");
}

// Runs work in a child process and waits; aborts unless it returned true.
// Building a base this way keeps its memory out of this process's peak.
inline void inChild(const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::abort();
}

// Peak resident memory in KiB of a child process that runs work once.
inline long childPeakKiB(const std::function<void()>& work) {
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

}  // namespace bench
