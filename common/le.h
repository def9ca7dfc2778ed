// Little-endian field access for on-disk records.
//
// Every binary record of the message bases, the index files and the
// language file is read and written field by field through these helpers;
// nothing is ever cast from a byte buffer to a struct.
#pragma once

#include <cstddef>
#include <cstdint>

namespace le {

inline std::uint16_t get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline std::int16_t gets16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(get16(p));
}

inline std::int32_t gets32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(get32(p));
}

inline void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace le
