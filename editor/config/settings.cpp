/*
 * Keeps the single Config instance as a function-local static made on first use, and lets callers
 * reset it or add their own addresses.
 */
#include "editor/config/settings.h"

#include "editor/msgbase/attrtext.h"
#include "editor/tui/program.h"

namespace {
Config& instance() {
  static Config c;
  return c;
}
}  // namespace

Config& config() { return instance(); }

void resetConfig() {
  Config& c = instance();
  // The defaults go in first; the values derived from programDir are set after them.
  c = Config{};
  c.dataDir = programDir;
  setHeaderMonthNames(c.monthNames);
  c.macroFile = programDir.empty() ? std::string("zephkeys.cfg") : programDir + "/zephkeys.cfg";
}

void addOwnAddress(const address& a) {
  Config& c = instance();
  // Only an address added to an empty list sets mainaka.
  if (c.addresses.empty()) mainaka = a.this_aka;
  c.addresses.push_back(a);
}
