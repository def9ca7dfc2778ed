// Squish base header: the first record of the ".sqd" data file.
//
// Offset Width Field
//      0     2 length of this header (256 when we write it; 256..1023 accepted)
//      2     2 reserved
//      4     4 number of messages
//      8     4 highest message (always equal to the number of messages)
//     12     4 skip count: leading messages the maximum rule never deletes
//     16     4 high water mark (kept as found)
//     20     4 next unique id
//     24    80 base name, NUL-padded (other writers often leave it empty)
//    104     4 offset of the first message frame (0 = none)
//    108     4 offset of the last message frame
//    112     4 offset of the first free frame
//    116     4 offset of the last free frame
//    120     4 end of the used file: where the next new frame is appended
//    124     4 maximum number of messages (0 = no limit)
//    128     2 days to keep (kept as found)
//    130     2 size of a frame header: 28
//    132   124 reserved (kept as found)
// All integers little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace squish {

struct BaseHeader {
  static constexpr std::size_t kSize = 256;
  static constexpr std::size_t kNameSize = 80;
  static constexpr std::uint32_t kMaxMessages = 1000000;

  std::uint16_t length = kSize;
  std::uint16_t reserved = 0;
  std::uint32_t numMsg = 0;
  std::uint32_t highMsg = 0;
  std::uint32_t skipMsg = 0;
  std::uint32_t highWater = 0;
  std::uint32_t uid = 1;  // next unique id
  std::array<std::uint8_t, kNameSize> name{};
  std::uint32_t beginFrame = 0;
  std::uint32_t lastFrame = 0;
  std::uint32_t freeFrame = 0;
  std::uint32_t lastFreeFrame = 0;
  std::uint32_t endFrame = kSize;
  std::uint32_t maxMsg = 0;
  std::uint16_t keepDays = 0;
  std::uint16_t frameSize = 28;
  std::array<std::uint8_t, 124> rest{};

  // Fills *this from the first kSize bytes of in; false when in is shorter.
  bool decode(std::span<const std::uint8_t> in);
  // Writes kSize bytes to out. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;
  // True when the counts, the header length and the frame offsets agree
  // with each other; a header that fails is a damaged base (code 2).
  bool valid() const;
  // Stores name (cut to 79 bytes, NUL-padded) into the base name field.
  void setName(std::span<const char> text);
  // The number of messages at the start that the maximum rule keeps.
  std::uint32_t skipCount() const { return skipMsg & 0xFFFFu; }

  bool operator==(const BaseHeader&) const = default;
};

}  // namespace squish
