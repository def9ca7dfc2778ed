// Fuzzes the configuration reader: any file must read without crashing or
// hanging, and whatever it adds must be consistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/config/arealist.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::scratchDir("kvcfgfuzz") + "/korved.cfg";
  fuzz::writeFile(path, data, size);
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
