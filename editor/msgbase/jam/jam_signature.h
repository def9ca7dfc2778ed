// The four-byte signature that starts the JAM base header and every message
// header: "JAM" followed by a 0 byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace jam {

inline constexpr std::uint8_t kSignature[4] = {'J', 'A', 'M', 0};

// True when the four bytes at `p` are the JAM signature.
inline bool hasSignature(const std::uint8_t* p) {
  return std::memcmp(p, kSignature, sizeof kSignature) == 0;
}

// Writes the signature into the four bytes at `p`.
inline void putSignature(std::uint8_t* p) {
  std::memcpy(p, kSignature, sizeof kSignature);
}

}  // namespace jam
