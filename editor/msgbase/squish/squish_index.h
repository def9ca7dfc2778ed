// Squish index entry: one per message, in message order, in ".sqi".
//
// Offset Width Field
//      0     4 frame offset of the message (0 while it is being written)
//      4     4 unique id (ascending from entry to entry)
//      8     4 name hash of the recipient, bit 31 set when the message has
//              been read; 0xFFFFFFFF while the message is being written
// All integers little-endian. Entry n-1 belongs to position n; entries past
// the base header's message count are stale and ignored.
//
// Lastread ".sql": one 32-bit little-endian unique id per user, at offset
// 4 x user number; 0 means nothing read.
#pragma once

#include <cstdint>
#include <span>

namespace squish {

struct IndexEntry {
  static constexpr std::size_t kSize = 12;
  static constexpr std::uint32_t kHashPending = 0xFFFFFFFFu;
  static constexpr std::uint32_t kReadBit = 0x80000000u;

  std::uint32_t frame = 0;
  std::uint32_t uid = 0;
  std::uint32_t hash = kHashPending;

  // Fills *this from the first kSize bytes of in; false when in is shorter.
  bool decode(std::span<const std::uint8_t> in);
  // Writes kSize bytes to out. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;

  bool operator==(const IndexEntry&) const = default;
};

struct LastreadEntry {
  static constexpr std::size_t kSize = 4;
  // Byte offset of the entry of a user in ".sql".
  static constexpr std::uint64_t offsetOf(std::uint32_t user) { return std::uint64_t(user) * kSize; }
};

}  // namespace squish
