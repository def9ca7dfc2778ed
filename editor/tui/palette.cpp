/*
 * Holds the palette in one file-local array of 129 bytes whose index is the entry number, so entry
 * 0 stays zero. Every read and write checks the range 1 to 128, and the block functions copy these
 * entries to and from indexes 0 to 127.
 */
#include "editor/tui/palette.h"

namespace {
// Index 0 is the permanent "entry 0", so look-ups need no offset.
std::array<std::uint8_t, kPaletteEntries + 1> entries{};
}  // namespace

std::uint8_t paletteEntry(int n) {
  return (n >= 1 && n <= kPaletteEntries) ? entries[static_cast<std::size_t>(n)] : 0;
}

void setPaletteEntry(int n, std::uint8_t value) {
  if (n >= 1 && n <= kPaletteEntries) entries[static_cast<std::size_t>(n)] = value;
}

std::array<std::uint8_t, kPaletteEntries> paletteBlock() {
  std::array<std::uint8_t, kPaletteEntries> block{};
  for (int i = 0; i < kPaletteEntries; ++i) block[static_cast<std::size_t>(i)] = paletteEntry(i + 1);
  return block;
}

void setPaletteBlock(const std::array<std::uint8_t, kPaletteEntries>& block) {
  for (int i = 0; i < kPaletteEntries; ++i) setPaletteEntry(i + 1, block[static_cast<std::size_t>(i)]);
}
