// Squish message header: the 238 bytes after a message frame's header.
//
// Offset Width Field
//      0     4 attribute bits (see squish_attr.h)
//      4    36 sender name, NUL-padded
//     40    36 recipient name
//     76    72 subject
//    148     8 origin zone, net, node, point (16 bits each, signed)
//    156     8 destination zone, net, node, point
//    164     4 date written: DOS date word, then DOS time word
//    168     4 date arrived: DOS date word, then DOS time word
//    172     2 time zone offset (we write 0)
//    174     4 unique id of the message this one replies to
//    178    36 unique ids of up to 9 replies
//    214     4 the message's own unique id, valid with attribute 0x20000
//    218    20 date text (other writers fill it; we write zeros)
// All integers little-endian. The control block and then the text follow.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace squish {

// A FidoNet address as the message header stores it.
struct HdrAddr {
  std::int16_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const HdrAddr&) const = default;
};

// A DOS date word and a DOS time word, stored date first.
struct DosStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  bool operator==(const DosStamp&) const = default;
};

struct MsgHeader {
  static constexpr std::size_t kSize = 238;
  static constexpr std::size_t kNameSize = 36;
  static constexpr std::size_t kSubjectSize = 72;
  static constexpr std::size_t kReplies = 9;
  static constexpr std::size_t kDateTextSize = 20;

  std::uint32_t attr = 0;
  std::array<char, kNameSize> from{};
  std::array<char, kNameSize> to{};
  std::array<char, kSubjectSize> subject{};
  HdrAddr orig;
  HdrAddr dest;
  DosStamp written;
  DosStamp arrived;
  std::int16_t utcOffset = 0;
  std::uint32_t replyTo = 0;
  std::array<std::uint32_t, kReplies> replies{};
  std::uint32_t uid = 0;
  std::array<std::uint8_t, kDateTextSize> dateText{};

  // Fills *this from the first kSize bytes of in; false when in is shorter.
  bool decode(std::span<const std::uint8_t> in);
  // Writes kSize bytes to out. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;

  bool operator==(const MsgHeader&) const = default;
};

// Copies the NUL-terminated text src into the fixed field dst, cut to leave
// room for a terminating NUL, and NUL-pads the rest.
template <std::size_t N>
void setField(std::array<char, N>& dst, const char* src) {
  dst.fill('\0');
  for (std::size_t i = 0; src != nullptr && i + 1 < N && src[i] != '\0'; ++i)
    dst[i] = src[i];
}

}  // namespace squish
