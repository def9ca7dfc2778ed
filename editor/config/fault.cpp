#include "editor/config/fault.h"

#include <cstdio>

#include "editor/tui/language.h"

void showFault(const std::string& message) {
  // Until the message box lands this goes to standard error, which is also
  // where a headless run's message boxes go.
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
}

void showFaultText(int n, std::initializer_list<FormatArg> args) {
  showFault(formatText(text(n), args));
}
