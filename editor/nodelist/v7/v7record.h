// The data record of a Version 7 nodelist (.dat), one per listed system,
// found at the offset an index entry gives. All numbers little-endian.
//
//   0  zone (s16)      2 net (s16)     4 node (s16)   6 hub node (s16; the
//      point number in a point's record)  8 call cost  10 message fee
//   12 node flags (u16)   14 modem type (u8)
//   15 phone length  16 password length  17 board-name length
//   18 sysop-name length  19 city length  20 packed length  21 baud / 300
//   22 phone, then password, then the packed text, each of its length
//
// Packed text: every two bytes, a little-endian word w, unpack to three
// characters T[w / 1600], T[(w / 40) % 40], T[w % 40] of the alphabet T
// below. Unpacked, it holds the board name, the sysop name and the city of
// their lengths; then eight hexadecimal digits give the offset of the
// system's entry in the .dtp file, when the nodelist has one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/addrmisc.h"

namespace nodelist {

inline constexpr std::size_t kV7Fixed = 22;
// The most that is read of one record.
inline constexpr std::size_t kV7RecordMax = 278;
inline constexpr std::string_view kV7Alphabet = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";
// Node-flag bit of a point's record.
inline constexpr std::uint16_t kV7PointFlag = 0x1000;

struct V7Record {
  aka address{};  // zone, net, node; the point from the hub-node field of a point
  std::uint16_t nodeFlags = 0;
  std::uint8_t modemType = 0;
  std::string phone;
  std::string password;
  std::uint32_t baud = 0;  // baud rate (the stored value × 300)
  std::string board;
  std::string sysop;
  std::string city;
  std::optional<std::uint32_t> dtpOffset;
};

// The characters of packed bytes (an odd last byte is ignored).
std::string unpackV7(std::span<const std::uint8_t> packed);
// Decodes the record at the start of bytes, which hold what could be read
// of it (at most kV7RecordMax bytes, never past the file's end): every part
// is taken only as far as bytes reach and cut to its entry field. False
// when not even the fixed part is there.
bool decodeV7Record(std::span<const std::uint8_t> bytes, V7Record& out);

}  // namespace nodelist
