// What the reader's toggles change for the rest of the run: the show
// options, the display options and the default filter action of an area's
// settings block. The block itself is configuration and shared, so the
// reader keeps its changes here, per block, and applies them over it; every
// area of a group sees the same toggles, as with the block itself.
#pragma once

#include <cstdint>

#include "editor/config/area.h"

// Bits of the display options the reader reads.
namespace displayopt {
inline constexpr std::uint8_t kShowBlanks = 0x01;  // blanks as 250, line end as 20
inline constexpr std::uint8_t kScrollBar = 0x04;
}  // namespace displayopt

// The show options (hidden, kludge, quote lines) as they apply now.
std::uint8_t readerShowOptions(const AreaRecord& area);
// Flips bits of the show options.
void flipReaderShowOptions(const AreaRecord& area, std::uint8_t bits);
// The display options as they apply now.
std::uint8_t readerDisplayOptions(const AreaRecord& area);
// Flips bits of the display options.
void flipReaderDisplayOptions(const AreaRecord& area, std::uint8_t bits);
// The default filter action (0-4) as it applies now.
int readerDefaultFilterAction(const AreaRecord& area);
// Sets the default filter action (0-4).
void setReaderDefaultFilterAction(const AreaRecord& area, int action);
// Forgets every change (tests, a new configuration).
void resetReaderState();
