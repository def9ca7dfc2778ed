// The program's colour palette: 128 one-byte entries numbered 1 to 128.
//
// Most entries are text attributes (foreground in the low nibble, background
// in the high nibble); a few hold a frame style (0 none, 1 single, 2 double).
// The language file supplies the palette at start-up, the configuration may
// change entries, and the language file keeps the result.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPaletteEntries = 128;

// Entry n (1..128); entry 0 and numbers outside the table read as 0.
std::uint8_t paletteEntry(int n);

// Sets entry n (1..128); other numbers are ignored.
void setPaletteEntry(int n, std::uint8_t value);

// Entries 1..128 as one block (index 0 holds entry 1), as the language file
// stores them.
std::array<std::uint8_t, kPaletteEntries> paletteBlock();

// Replaces entries 1..128 from a block in the language file's order.
void setPaletteBlock(const std::array<std::uint8_t, kPaletteEntries>& block);
