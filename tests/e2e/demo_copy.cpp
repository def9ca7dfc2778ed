/*
 * Builds the demo setup once per process by running mkdemo into a temporary directory named after
 * the process id, and arranges for that directory to be removed at exit. Each test copies the
 * demo, points the absolute paths in korved.cfg at its copy, and later removes its own tree with
 * retries.
 */
#include "tests/e2e/demo_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Where the pristine demo is, for removing it at exit: a plain array, which
// is still there when exit handlers run.
char removeAtExit[4096];

// Errors are ignored. Nothing is removed when the path was too long to be recorded.
void removeDemo() {
  std::error_code ec;
  if (removeAtExit[0] != '\0') fs::remove_all(removeAtExit, ec);
}

}  // namespace

const fs::path& pristineDemo() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("kvdemo-" + std::to_string(::getpid()));
    fs::remove_all(d);
    if (d.string().size() < sizeof removeAtExit) {
      // At most size-1 bytes are copied into the zero-filled array, so the last byte stays as the
      // terminator.
      d.string().copy(removeAtExit, sizeof removeAtExit - 1);
      std::atexit(removeDemo);
    }
    const std::string cmd = std::string(KORVANE_BIN_DIR) + "/mkdemo '" + d.string() + "' >/dev/null";
    // When mkdemo fails, the result is an empty path, which DemoEditorTest::SetUp checks.
    if (std::system(cmd.c_str()) != 0) return fs::path();
    return d;
  }();
  return dir;
}

std::string copyDemo(const fs::path& dir) {
  const fs::path& from = pristineDemo();
  fs::copy(from, dir, fs::copy_options::recursive);
  std::string cfg = slurp(dir / "korved.cfg");
  // Every occurrence is replaced, not just the first.
  for (std::size_t at; (at = cfg.find(from.string())) != std::string::npos;)
    cfg.replace(at, from.string().size(), dir.string());
  std::ofstream(dir / "korved.cfg", std::ios::trunc) << cfg;
  return cfg;
}

void removeTestTree(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!ec && !std::filesystem::exists(dir, ec)) return;
    ::usleep(20 * 1000);
  }
}

}  // namespace e2e
