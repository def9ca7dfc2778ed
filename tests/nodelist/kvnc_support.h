// Compiles nodelists with the built kvnc for the lookup tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/process_run.h"

namespace nodelisttest {

// Copies the two real nodelists of the test data into dir and compiles them
// there with kvnc (output in dir too); true when kvnc ended with code 0.
inline bool compileRealNodelists(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  {
    std::ofstream cfg(dir / "kvnc.cfg");
    for (const char* name : {"fidonet-nodelist.122", "tqwnet.233"}) {
      fs::copy_file(fs::path(KORVANE_TEST_DATA) / "nodelist" / name, dir / name, fs::copy_options::overwrite_existing);
      cfg << "NODELIST " << (dir / name).string() << "\n";
    }
    if (!cfg.flush()) return false;
  }
  e2e::ProcessSetup setup;
  setup.scratch = dir;
  setup.workDir = dir;
  return e2e::runProcess(KORVANE_BIN_DIR "/kvnc", {"kvnc.cfg"}, setup).exitCode == 0;
}

}  // namespace nodelisttest
