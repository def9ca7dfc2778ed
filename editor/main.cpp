// korved: the editor's entry point.
#include "editor/startup.h"
#include "editor/tui/program.h"

int main(int argc, char** argv) {
  if (const auto code = startUp(argc, argv)) return *code;
  // The screen, the load phase and the user interface take over from here.
  return exitCode;
}
