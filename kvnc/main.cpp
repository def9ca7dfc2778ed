// kvnc: compiles the nodelists and point lists named in its configuration
// file into the address and sysop indexes of the editor's nodelist lookup.
//
// Exit codes: 0 done (also when a nodelist could not be opened); 255 for a
// configuration that cannot be read or holds faults, out of memory, or an
// index file that cannot be written.
#include <cstdio>
#include <ctime>
#include <new>

#include "kvnc/compiler.h"
#include "kvnc/config.h"

namespace {

constexpr const char* kBanner = "KVNC 1.51.1 - Korvane nodelist compiler\n\n";

[[noreturn]] void out_of_memory() {
  std::fputs("\nMemory allocation failed.\n", stdout);
  std::fflush(stdout);
  std::_Exit(255);
}

int day_of_year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_yday;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(out_of_memory);
  std::fputs(kBanner, stdout);
  const char* path = "kvnc.cfg";
  if (argc > 1) {
    path = argv[1];
    std::printf("Using configuration file %s.\n\n", path);
  }
  _config cfg;
  if (read_config(path, cfg, day_of_year(), stdout) != 0) {
    std::fflush(stdout);
    return 255;
  }
  return compile_all(cfg, stdout);
}
