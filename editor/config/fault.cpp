#include "editor/config/fault.h"

#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"

namespace {
int* currentCounter = nullptr;
std::vector<std::string> faults;
}  // namespace

void showFault(const std::string& message) {
  if (currentCounter != nullptr) ++*currentCounter;
  // A damaged file must not reach the terminal with its control bytes
  // when a headless run prints the box.
  std::string shown = message;
  for (char& c : shown) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\n') || b == 0x7F) c = '?';
  }
  if (tui::screenStarted()) faults.push_back(shown);
  tui::messageBox(shown);
}

const std::vector<std::string>& shownFaults() { return faults; }

void showFaultText(int n, std::initializer_list<FormatArg> args) {
  showFault(formatText(text(n), args));
}

int* setFaultCounter(int* counter) {
  int* before = currentCounter;
  currentCounter = counter;
  return before;
}
