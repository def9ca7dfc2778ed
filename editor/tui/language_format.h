// On-disk layout of the language file korved.lng, all numbers little-endian:
//
//   offset  size  field
//   0       8     reserved; never interpreted, written back unchanged
//   8       2     revision, signed 16-bit; must be 9
//   10      128   colour palette, entries 1 to 128
//   138     4     stamp: 0 in a freshly made file, then the time of first use
//                 (seconds since 1970)
//   142     4     checksum: CRC-32 register (started at FFFFFFFFh, never
//                 inverted) over the 4 stamp bytes, then the bytes of every
//                 text in order; length bytes and palette are not covered
//   146     ...   text records: length L (1 byte, 0 to 249), then L bytes
//
// Record N (counting from 0) is language text N; L = 0 is an absent text.
// The table ends at the end of the file or at a length byte of 250 or more.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct LanguageHeader {
  static constexpr std::size_t kSize = 146;
  static constexpr std::int16_t kRevision = 9;
  static constexpr std::size_t kPaletteOffset = 10;
  static constexpr std::size_t kPaletteSize = 128;

  std::array<std::uint8_t, 8> reserved{};
  std::int16_t revision = kRevision;
  std::array<std::uint8_t, kPaletteSize> palette{};
  std::uint32_t stamp = 0;
  std::uint32_t checksum = 0;

  // Decodes a header; false when fewer than kSize bytes are given.
  static bool decode(std::span<const std::uint8_t> in, LanguageHeader& out);
  // Writes the kSize bytes of the header.
  void encodeTo(std::span<std::uint8_t, kSize> out) const;
};

// Longest text a record can hold, and the first length byte that ends the table.
inline constexpr std::size_t kMaxLanguageText = 249;
inline constexpr std::uint8_t kLanguageTableEnd = 250;

// CRC-32 register update (reflected polynomial EDB88320h, no inversion).
std::uint32_t languageCrcUpdate(std::uint32_t reg, std::span<const std::uint8_t> bytes);

// The register after the 4 little-endian stamp bytes, started at FFFFFFFFh.
std::uint32_t languageStampCrc(std::uint32_t stamp);

// A complete language file image: header (revision 9, zero reserved bytes,
// the given stamp, the matching checksum) and one record per text.
// REQUIRES: every text is at most kMaxLanguageText bytes.
std::vector<std::uint8_t> buildLanguageFile(
    const std::array<std::uint8_t, LanguageHeader::kPaletteSize>& palette,
    std::span<const std::string> texts, std::uint32_t stamp = 0);
