// Squish frame header: starts every frame of the ".sqd" data file.
//
// Offset Width Field
//      0     4 frame id 0xAFAE4453
//      4     4 offset of the next frame in its chain (0 = none)
//      8     4 offset of the previous frame in its chain (0 = none)
//     12     4 frame length: bytes available after this header
//     16     4 message length: message header + control block + text
//     20     4 control block length
//     24     2 frame type: 0 message, 1 free, 3 being replaced
//     26     2 reserved, 0
// All integers little-endian. A message frame holds, after this header, the
// 238-byte message header, the control block and the text.
#pragma once

#include <cstdint>
#include <span>

namespace squish {

struct FrameHeader {
  static constexpr std::size_t kSize = 28;
  static constexpr std::uint32_t kId = 0xAFAE4453u;
  // Frames never start inside the base header.
  static constexpr std::uint32_t kMinOffset = 256;

  enum Type : std::uint16_t { kMessage = 0, kFree = 1, kUpdating = 3 };

  std::uint32_t id = kId;
  std::uint32_t next = 0;
  std::uint32_t prev = 0;
  std::uint32_t frameLength = 0;
  std::uint32_t msgLength = 0;
  std::uint32_t ctlLength = 0;
  std::uint16_t type = kMessage;
  std::uint16_t reserved = 0;

  // Fills *this from the first kSize bytes of in; false when in is shorter.
  bool decode(std::span<const std::uint8_t> in);
  // Writes kSize bytes to out. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;
  // Error code of the lengths of a message frame, 0 when they are sound: the
  // message must fit its frame and hold at least its header and control
  // block (12 otherwise). Lengths are checked before anything is allocated.
  int checkMessageLengths() const;
  // Length of the text after the message header and control block.
  // REQUIRES: checkMessageLengths() == 0.
  std::uint32_t textLength() const;

  bool operator==(const FrameHeader&) const = default;
};

}  // namespace squish
