// The standard input box: a titled one-line prompt centred on the screen,
// with an optional history and help topic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/tlist.h"

namespace tui {

// Widest input field of an input box; longer texts scroll inside it.
constexpr std::int32_t kInputBoxMaxField = 60;

// Asks for a text: buffer gives the initial value and receives the result
// (at most maxLength characters) when the user accepts with Enter, F10 or
// Ctrl-Enter; Esc leaves it unchanged. With a help topic, F1 shows that
// topic and asks again. True when accepted. Headless (no screen) it asks
// nothing and returns false.
bool inputBox(std::string_view title, std::string& buffer, std::int32_t maxLength, TSTRLIST* history,
              int helpTopic);

// Replaces the help window (showHelp) for F1 in input boxes; tests use it to
// see which topic was asked for. No handler: the help window.
void setHelpHandler(std::function<void(int topic)> handler);

}  // namespace tui
