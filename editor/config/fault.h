// How the configuration code reports a fault to the user: the text of one
// message box (already filled in from its language text).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "editor/tui/textformat.h"

// Shows one fault; reading goes on afterwards. Control bytes taken from a
// damaged file are shown as '?'. A fault shown in a message box is also
// kept (see shownFaults); headless, the box is printed at once instead.
void showFault(const std::string& message);

// The faults shown in message boxes so far, in order: the editor prints
// them again when it ends, after the boxes are long gone.
const std::vector<std::string>& shownFaults();

// Shows language text n filled with args.
void showFaultText(int n, std::initializer_list<FormatArg> args);

// Makes every later fault count in *counter (none: nullptr); returns the
// counter in use before, for the caller to put back.
int* setFaultCounter(int* counter);
