// korved: the editor's entry point.
#include <string_view>

#include "editor/lifetime.h"
#include "editor/startup.h"
#include "editor/tui/keytest.h"

int main(int argc, char** argv) {
  // The key test needs neither configuration nor language file.
  if (argc == 2 && std::string_view(argv[1]) == "--keytest") return tui::runKeyTest();
  if (const auto code = startUp(argc, argv)) return *code;
  // The screen, the load phase and the user interface take over from here.
  return runEditor();
}
