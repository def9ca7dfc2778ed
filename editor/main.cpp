// korved: the editor's entry point.
#include <string_view>

#include "editor/areafilemode.h"
#include "editor/startup.h"
#include "editor/tui/keytest.h"
#include "editor/tui/program.h"

int main(int argc, char** argv) {
  // The key test needs neither configuration nor language file.
  if (argc == 2 && std::string_view(argv[1]) == "--keytest") return tui::runKeyTest();
  if (const auto code = startUp(argc, argv)) return *code;
  // -w: the areafile, without a user interface.
  if (noInterface) return runAreafileMode();
  // The screen, the load phase and the user interface take over from here.
  return exitCode;
}
