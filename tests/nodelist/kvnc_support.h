// Compiles nodelists with the built kvnc for the lookup tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nodelisttest {

// Copies the two real nodelists of the test data into dir and compiles them
// there with kvnc (output in dir too); true when kvnc ended with code 0.
inline bool compileRealNodelists(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::string cfg;
  for (const char* name : {"fidonet-nodelist.122", "tqwnet.233"}) {
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "nodelist" / name, dir / name, fs::copy_options::overwrite_existing);
    cfg += "NODELIST " + (dir / name).string() + "\n";
  }
  std::FILE* f = std::fopen((dir / "kvnc.cfg").c_str(), "w");
  if (f == nullptr) return false;
  std::fputs(cfg.c_str(), f);
  std::fclose(f);
  const std::string cmd = "cd '" + dir.string() + "' && '" KORVANE_BIN_DIR "/kvnc' kvnc.cfg >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace nodelisttest
