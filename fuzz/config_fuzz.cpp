// Fuzzes the configuration reader: any file must read without crashing or
// hanging, and whatever it adds must be consistent.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/config/arealist.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/korvane_config_fuzz_" + std::to_string(getpid()) + ".cfg";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  readConfig(path);
  const AreaList& list = areaList();
  int separators = 0;
  for (const AreaRecord& a : list.areas) {
    if (a.isSeparator()) {
      ++separators;
      continue;
    }
    if (a.settings == nullptr || a.tag.empty() || findArea(a.tag) < 0) std::abort();
  }
  if (separators != list.separatorCount) std::abort();
  return 0;
}
