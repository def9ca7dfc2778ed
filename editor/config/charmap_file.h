// The layout of the charset translation map files "readmaps.dat" (maps
// into the PC character set) and "writmaps.dat" (maps out of it), shared by
// the editor's loader and the mkmaps compiler so that both always agree.
//
// File header (12 bytes):
//   0   4    not interpreted (mkmaps writes zeros)
//   4   8    local charset name; must begin with "IBMPC"
// Map records (288 bytes each) follow until the end of the file:
//   0   6    not interpreted (zeros)
//   6   2    level, 16-bit LE: 1 (7-bit characters) or 2 (characters 128-255);
//            records of any other level are ignored
//   8   8    not interpreted (zeros)
//   16  8    source charset name, blank or NUL padded
//   24  8    target charset name, blank or NUL padded
//   32  256  128 entries of two bytes b0, b1: a level-1 map holds the entry
//            of character c (0-127) at 32 + 2c, a level-2 map that of c
//            (128-255) at 32 + 2(c - 128)
// A short piece after the last whole record is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace charmapfile {
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kRecordSize = 288;
inline constexpr std::size_t kNameSize = 8;        // both charset names
inline constexpr std::size_t kLevelOffset = 6;
inline constexpr std::size_t kSourceOffset = 16;
inline constexpr std::size_t kTargetOffset = 24;
inline constexpr std::size_t kEntriesOffset = 32;
inline constexpr std::size_t kEntryCount = 128;
inline constexpr std::string_view kLocalCharset = "IBMPC";
}  // namespace charmapfile

// One map record as stored. Names are kept without their padding.
struct CharMap {
  std::uint16_t level = 0;
  std::string source;  // at most 8 characters
  std::string target;  // at most 8 characters
  // entries[2i] and entries[2i + 1] are b0 and b1 of the i-th character of
  // the map's range (0-127 for level 1, 128-255 for level 2).
  std::array<std::uint8_t, 2 * charmapfile::kEntryCount> entries{};

  // b0 and b1 of character c, which must lie in the map's range.
  std::uint8_t b0(std::uint8_t c) const { return entries[2 * (c & 0x7F)]; }
  std::uint8_t b1(std::uint8_t c) const { return entries[2 * (c & 0x7F) + 1]; }

  // Decodes one record; false when in holds fewer than 288 bytes.
  static bool decode(std::span<const std::uint8_t> in, CharMap& out);
  // Appends the 288 bytes of the record; names longer than 8 characters
  // are cut, shorter ones padded with NULs.
  void encodeTo(std::vector<std::uint8_t>& out) const;
};

// A charset name field without its padding: it ends at the first NUL, and
// trailing blanks are dropped.
std::string unpadName(std::span<const std::uint8_t> field);

// True when a file header (at least its first 12 bytes) names the local
// charset "IBMPC".
bool mapHeaderValid(std::span<const std::uint8_t> header);
// Appends the 12-byte header of a new map file.
void encodeMapHeader(std::vector<std::uint8_t>& out);

// Splits the records of a whole map file (header included) into level-1
// and level-2 maps, appending them in file order; other levels are
// skipped. False (nothing appended) when the header is short or invalid.
bool parseMapFile(std::span<const std::uint8_t> file, std::vector<CharMap>& level1,
                  std::vector<CharMap>& level2);
