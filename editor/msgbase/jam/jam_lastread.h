// JAM lastread record: 16 bytes per user in the ".jlr" file.
//
//   offset width field
//   0      4     user key: CRC of the lower-cased user name (see jam_crc.h)
//   4      4     user id; this program writes the record's own index
//   8      4     number of the last message read
//   12     4     highest message number read; written as the highest
//                number in the base
//
// Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/le.h"

struct JamLastRead {
  static constexpr std::size_t kSize = 16;

  std::uint32_t userCrc = 0;
  std::uint32_t userId = 0;
  std::uint32_t lastReadMsg = 0;
  std::uint32_t highReadMsg = 0;

  // Fills `out` from `in`; false when `in` is shorter than kSize.
  static bool decode(std::span<const std::uint8_t> in, JamLastRead& out) {
    if (in.size() < kSize) return false;
    out.userCrc = le::get32(in.data());
    out.userId = le::get32(in.data() + 4);
    out.lastReadMsg = le::get32(in.data() + 8);
    out.highReadMsg = le::get32(in.data() + 12);
    return true;
  }
  // Writes kSize bytes. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const {
    le::put32(out.data(), userCrc);
    le::put32(out.data() + 4, userId);
    le::put32(out.data() + 8, lastReadMsg);
    le::put32(out.data() + 12, highReadMsg);
  }
};
