// kvnc: compiles the nodelists and point lists named in its configuration
// file into the address and sysop indexes of the editor's nodelist lookup.
//
// Exit codes: 0 done; 1 a configured nodelist could not be compiled (the
// index files of the previous run are kept); 255 for a configuration that
// cannot be read or holds faults, bad arguments, out of memory, or an index
// file that cannot be written.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <new>
#include <string_view>

#include "kvnc/compiler.h"
#include "kvnc/config.h"

namespace {

constexpr const char* kBanner = "KVNC 1.51.1 - Korvane nodelist compiler\n\n";

constexpr const char* kUsage =
    "Usage: kvnc [configuration file]\n"
    "\n"
    "Compiles the nodelists named in the configuration file (kvnc.cfg in the\n"
    "current directory when none is given) into nodelist.kvn, nodelist.kvi and\n"
    "userlist.kvi for the editor's nodelist lookup.\n"
    "\n"
    "  -h, --help   show this text\n";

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
    const std::string_view arg = argv[1];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A configuration file whose name starts with '-' is still reachable
    // as ./-name; an unknown option must not be read as one.
    if (arg.size() > 1 && arg[0] == '-') {
      std::printf("Unknown option %s.\n\n%s", argv[1], kUsage);
      return 255;
    }
    if (argc > 2) {
      std::printf("Too many arguments.\n\n%s", kUsage);
      return 255;
    }
    path = argv[1];
    std::printf("Using configuration file %s.\n\n", path);
  }
  _config cfg;
  if (read_config(path, cfg, day_of_year(), stdout) != 0) {
    std::fflush(stdout);
    return 255;
  }
  // The progress figure is for a person watching: backspaces in a log file
  // or a pipe are only noise.
  return compile_all(cfg, stdout, ::isatty(STDOUT_FILENO) == 1);
}
