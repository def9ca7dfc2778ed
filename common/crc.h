// The two table-driven checksums the formats and the configuration use.
//
// CRC-16: polynomial 1021h, most significant bit first, start FFFFh, no
// final inversion (CRC-16/IBM-3740, "CCITT-FALSE"). Configuration keywords
// and window commands are identified by keywordHash, this CRC over the
// upper-cased word.
//
// CRC-32: the reflected CRC-32 (polynomial 04C11DB7h, table of EDB88320h).
// Callers start the register at FFFFFFFFh and store the final register as
// it is, without the usual inversion: stored values are the complement of
// the common CRC-32 of the same bytes. Language file, JAM bases, message
// identities and the tosser import rely on exactly this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::uint16_t kCrc16Start = 0xFFFF;
inline constexpr std::uint32_t kCrc32Start = 0xFFFFFFFF;

// The 256-entry tables (entry 1 is 1021h and 77073096h).
const std::uint16_t* crc16Table();
const std::uint32_t* crc32Table();

// Feeds bytes into a CRC-16 register and returns the new register.
std::uint16_t crc16Update(std::uint16_t reg, std::span<const std::uint8_t> bytes);
std::uint16_t crc16Update(std::uint16_t reg, std::string_view bytes);
// CRC-16 of the word with every ASCII letter upper-cased, from FFFFh.
std::uint16_t keywordHash(std::string_view word);

// Feeds bytes into a CRC-32 register and returns the new register.
std::uint32_t crc32Update(std::uint32_t reg, std::span<const std::uint8_t> bytes);
std::uint32_t crc32Update(std::uint32_t reg, std::string_view bytes);
