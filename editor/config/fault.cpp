#include "editor/config/fault.h"

#include <cstdio>

#include "editor/tui/language.h"

namespace {
int* currentCounter = nullptr;
}

void showFault(const std::string& message) {
  if (currentCounter != nullptr) ++*currentCounter;
  std::string shown = message;
  for (char& c : shown) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\n') || b == 0x7F) c = '?';
  }
  // Until the message box lands this goes to standard error, which is also
  // where a headless run's message boxes go.
  std::fputs(shown.c_str(), stderr);
  std::fputc('\n', stderr);
}

void showFaultText(int n, std::initializer_list<FormatArg> args) {
  showFault(formatText(text(n), args));
}

int* setFaultCounter(int* counter) {
  int* before = currentCounter;
  currentCounter = counter;
  return before;
}
