// The file prompt: a window with a file list, for picking one file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tui {

// Shows the files of path (a directory and a pattern, "/docs/*.HLP") in a
// list titled title, centred on the screen; Enter on a directory goes into
// it, Alt-C or Ctrl-C takes another path. Returns the full path of the file
// chosen with Enter, or nothing on Esc; F1 shows the help on file lists.
// The screen under it comes back.
std::optional<std::string> filePrompt(std::string_view title, std::string_view path);

}  // namespace tui
