/*
 * Ends the program when memory runs out: the new-handler restores the terminal, writes a message
 * straight to standard output and exits at once.
 */
#include "editor/outofmemory.h"

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "editor/tui/language.h"
#include "editor/tui/terminal.h"

void outofmemory() {
  tui::ttyRestore();
  const std::string& message = text(2);
  // Before the language file is loaded there is no text 2 yet.
  const std::string_view shown = message.empty() ? std::string_view("Out of memory!\n") : std::string_view(message);
  std::size_t done = 0;
  while (done < shown.size()) {
    // Raw write() instead of stdio, looping over partial writes; a failed or zero-length write
    // gives up.
    const ssize_t put = ::write(STDOUT_FILENO, shown.data() + done, shown.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  // _Exit skips atexit handlers and destructors.
  std::_Exit(1);
}

void installOutOfMemoryHandler() {
  std::set_new_handler([] { outofmemory(); });
}
