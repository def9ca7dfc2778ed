// libFuzzer target: help files from anywhere (the help window opens any file
// the user picks). Any input must open or be refused cleanly; every topic
// its index lists is loaded, drawn and walked with the window's keys.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/tui/help.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool screen = [] {
    tui::screenInit(80, 25);
    return true;
  }();
  (void)screen;
  const int fd = ::memfd_create("korved.hlp", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  {
    tui::THelpWindow window(1, "/proc/self/fd/" + std::to_string(fd));
    const std::vector<tui::HelpIndexEntry> entries = window.index.entries;
    for (std::size_t i = 0; i < entries.size() && window.index.usable(); ++i) {
      if (!window.index.loadTopic(entries[i].topic, window.topic)) break;
      window.selected = -1;
      window.top = window.curX = window.curY = 0;
      window.draw();
      // Keys that never open a box (a box would wait for the terminal).
      for (const std::uint16_t key : {tui::kbTab, tui::kbTab, tui::kbShiftTab, tui::kbEnd, tui::kbPgDn,
                                      tui::kbDown, tui::kbRight, tui::kbPgUp, tui::kbHome})
        window.handleKey(key);
    }
  }
  ::close(fd);
  return 0;
}
