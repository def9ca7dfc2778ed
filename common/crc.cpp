// Table-driven CRC-16 (1021h, MSB first) and reflected CRC-32 (EDB88320h).
#include "common/crc.h"

#include <array>

#include "common/strutil.h"

namespace {

// Shifts byte i into the top of the register and runs eight MSB-first steps. For i=1 the bit
// reaches bit 15 on step seven and the eighth step yields 1021h.
constexpr std::array<std::uint16_t, 256> makeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i << 8;
    for (int k = 0; k < 8; ++k) r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
    t[i] = static_cast<std::uint16_t>(r);
  }
  return t;
}

// The reflected form shifts right; EDB88320h is 04C11DB7h with its bits reversed.
constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    t[i] = r;
  }
  return t;
}

constexpr auto kCrc16 = makeCrc16Table();
constexpr auto kCrc32 = makeCrc32Table();
// Checks both tables at compile time against their known entry 1.
static_assert(kCrc16[1] == 0x1021 && kCrc32[1] == 0x77073096);

// XORs the register's top byte with the input byte to pick the table entry, then XORs that entry
// into the register shifted left one byte. The cast drops the bits pushed above 16.
inline std::uint16_t step16(std::uint16_t reg, std::uint8_t b) {
  return static_cast<std::uint16_t>((reg << 8) ^ kCrc16[((reg >> 8) ^ b) & 0xFF]);
}

}  // namespace

const std::uint16_t* crc16Table() { return kCrc16.data(); }
const std::uint32_t* crc32Table() { return kCrc32.data(); }

std::uint16_t crc16Update(std::uint16_t reg, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) reg = step16(reg, b);
  return reg;
}

std::uint16_t crc16Update(std::uint16_t reg, std::string_view bytes) {
  for (char c : bytes) reg = step16(reg, static_cast<std::uint8_t>(c));
  return reg;
}

// Hashes the upper-cased word, so "Quit" and "QUIT" give the same hash.
std::uint16_t keywordHash(std::string_view word) {
  std::uint16_t reg = kCrc16Start;
  for (char c : word) reg = step16(reg, static_cast<std::uint8_t>(toUpperAscii(c)));
  return reg;
}

// Applies no final inversion, so the register is returned as it is.
std::uint32_t crc32Update(std::uint32_t reg, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) reg = (reg >> 8) ^ kCrc32[(reg ^ b) & 0xFF];
  return reg;
}

std::uint32_t crc32Update(std::uint32_t reg, std::string_view bytes) {
  for (char c : bytes) reg = (reg >> 8) ^ kCrc32[(reg ^ static_cast<std::uint8_t>(c)) & 0xFF];
  return reg;
}
