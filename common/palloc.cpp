// The allocation stop.
#include "common/palloc.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

// Weak, so that a program's own outofmemory replaces it at link time.
[[gnu::weak]] void outofmemory() {
  static const char kText[] = "\nMemory allocation failed.\n";
  [[maybe_unused]] const auto n = ::write(STDOUT_FILENO, kText, sizeof kText - 1);
  std::_Exit(255);
}

void installAllocationStop() {
  std::set_new_handler([] { outofmemory(); });
}
