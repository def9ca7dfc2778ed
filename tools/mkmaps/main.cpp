// mkmaps: compiles readable charset map sources (see mapsource.h) into the
// two map files of the editor.
//
//   mkmaps <readmaps.dat> <writmaps.dat> <source.txt>...
//
// Maps into the PC set go to the read file, maps out of it to the write
// file, each in the order of the sources given. Exit code 0 on success, 1
// with every error on standard error otherwise; existing outputs are only
// ever replaced by complete new files.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"
#include "common/fileops.h"
#include "editor/config/charmap_file.h"
#include "tools/mkmaps/mapsource.h"

namespace {

bool writeOutput(const char* path, const std::vector<std::uint8_t>& bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (writeWholeFile(path, data)) return true;
  std::fprintf(stderr, "mkmaps: cannot write %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: mkmaps <readmaps.dat> <writmaps.dat> <source.txt>...\n", stderr);
    return 1;
  }
  std::vector<std::uint8_t> readFile, writeFile;
  encodeMapHeader(readFile);
  encodeMapHeader(writeFile);
  bool ok = true;
  for (int i = 3; i < argc; ++i) {
    std::string source;
    if (!readWholeFile(argv[i], source)) {
      std::fprintf(stderr, "mkmaps: cannot read %s\n", argv[i]);
      ok = false;
      continue;
    }
    CharMap map;
    std::vector<std::string> errors;
    if (!parseMapSource(source, map, errors)) {
      for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", argv[i], e.c_str());
      ok = false;
      continue;
    }
    map.encodeTo(isReadMap(map) ? readFile : writeFile);
  }
  if (!ok) return 1;
  return writeOutput(argv[1], readFile) && writeOutput(argv[2], writeFile) ? 0 : 1;
}
