// JAM index record: 8 bytes per slot in the ".jdx" file; slot i describes
// message number (base message number + i).
//
//   offset width field
//   0      4     CRC of the lower-cased recipient name (see jam_crc.h)
//   4      4     offset of the message header in ".jhr"; 0xFFFFFFFF = deleted
//
// A deleted message's record is 0xFFFFFFFF in both fields. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/le.h"

struct JamIndexRecord {
  static constexpr std::size_t kSize = 8;
  static constexpr std::uint32_t kDeleted = 0xFFFFFFFFu;

  std::uint32_t nameCrc = kDeleted;
  std::uint32_t hdrOffset = kDeleted;

  // True when the slot no longer refers to a message.
  bool deleted() const { return hdrOffset == kDeleted; }

  // Fills `out` from `in`; false when `in` is shorter than kSize.
  static bool decode(std::span<const std::uint8_t> in, JamIndexRecord& out) {
    if (in.size() < kSize) return false;
    out.nameCrc = le::get32(in.data());
    out.hdrOffset = le::get32(in.data() + 4);
    return true;
  }
  // Writes kSize bytes. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const {
    le::put32(out.data(), nameCrc);
    le::put32(out.data() + 4, hdrOffset);
  }
};
