// JAM base header: the first 1024 bytes of the ".jhr" file.
//
//   offset width field
//   0      4     signature "JAM" and a 0 byte
//   4      4     date created (JAM local seconds since 1970)
//   8      4     modification counter, raised on every change
//   12     4     active (not deleted) messages
//   16     4     password CRC (0xFFFFFFFF = none)
//   20     4     base message number: the number of index slot 0
//   24     1000  reserved; kept as read so other programs' bytes survive
//
// All integers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct JamBaseHeader {
  static constexpr std::size_t kSize = 1024;
  static constexpr std::size_t kReservedSize = 1000;

  std::uint32_t dateCreated = 0;
  std::uint32_t modCounter = 0;
  std::uint32_t activeMsgs = 0;
  std::uint32_t passwordCrc = 0xFFFFFFFFu;
  std::uint32_t baseMsgNum = 1;
  std::array<std::uint8_t, kReservedSize> reserved{};

  // Fills `out` from `in`; false when `in` is shorter than kSize or the
  // signature is not "JAM\0" (`out` is then unchanged).
  static bool decode(std::span<const std::uint8_t> in, JamBaseHeader& out);
  // Writes kSize bytes, signature included. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;
};
