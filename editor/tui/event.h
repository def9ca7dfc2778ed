// The event record that windows receive: nothing, a command or a key.
#pragma once

#include <cstdint>

// Values of TEvent::what.
enum : std::int32_t { evNothing = 1, evCommand = 2, evKey = 4 };

struct TEvent {
  std::int32_t what = evNothing;
  std::int32_t code = 0;  // key code or command number

  // Marks the event as dealt with, so no one else acts on it.
  void clear() { what = evNothing; }
};
