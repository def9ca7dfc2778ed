#include "editor/areafilemode.h"

#include <cstdio>
#include <string>

#include "editor/config/areacomplete.h"
#include "editor/config/areafile.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/lastreadstate.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/tui/language.h"
#include "editor/tui/program.h"

namespace {

// Without a screen the status line is a line on standard error.
void status(int n) {
  const std::string& s = text(n);
  if (!s.empty()) std::fprintf(stderr, "%s\n", s.c_str());
}

}  // namespace

bool saveAreafile() {
  if (const auto failed = writeAreafileTo(config().dataDir, areaList().areas)) {
    showFaultText(172, {*failed});
    return false;
  }
  return true;
}

int runAreafileMode() {
  status(4);
  readConfig(configPath);
  const bool usable = completeAreaList(areaList(), config());
  applyGroupBlocks(areaList().areas, config().groups);
  status(75);
  int code = exitCode;
  if (!usable) {
    // Nothing to write for a configuration the editor refuses, and the
    // lastread state of a half-read configuration must not replace the
    // file of the good one.
    code = 1;
  } else {
    status(261);
    if (!saveAreafile()) code = 1;
    if ((config().areaListOptions & arealistopt::kKeepLastread) != 0)
      writeLastreadStateFile(config().dataDir, areaList().areas);
  }
  std::printf("\n%s\n", kBannerText);
  return code;
}
