// The 190-byte header of a stored message (*.MSG) file.
//
//   off  width  field
//     0   36    sender name, NUL-terminated
//    36   36    recipient name
//    72   72    subject
//   144   20    date written as text: "dd Mon yy  hh:mm:ss"
//   164    2    times read
//   166    2    destination node
//   168    2    origin node
//   170    2    cost
//   172    2    origin net
//   174    2    destination net
//   176    4    date written as DOS date and time words (written as 0)
//   180    2    date arrived, DOS date word
//   182    2    time arrived, DOS time word
//   184    2    number of the message this one replies to
//   186    2    attribute word
//   188    2    number of the next reply
// All integers little-endian. Zones, points and domains live in the INTL,
// FMPT and TOPT control lines of the text, not here. The text follows the
// header and ends with one 0 byte.
#pragma once

#include <cstdint>
#include <span>

#include "editor/msgbase/msgrecord.h"

struct FidoHeader {
  static constexpr std::size_t kSize = 190;

  // Fills the header fields of rec (names, subject, nodes and nets, dates,
  // counters, reply links, attributes mapped to attr:: bits with "UNS"
  // derived). Zones, points and domains of rec are left as they were.
  // REQUIRES: in.size() >= kSize.
  static void decode(std::span<const std::uint8_t> in, MsgRecord& rec);
  // Builds the header of rec. Message numbers above 65535, which the 16-bit
  // link fields cannot hold, are stored as 0 (no link).
  // REQUIRES: out.size() >= kSize.
  static void encode(const MsgRecord& rec, std::span<std::uint8_t> out);

  // Stored attribute word <-> attr:: bits (only the 16 storable bits).
  static std::uint32_t attrFromWord(std::uint16_t word);
  static std::uint16_t wordFromAttr(std::uint32_t bits);

  // Offset of the attribute word (protection rewrites only this word's bit 8).
  static constexpr std::size_t kAttrOffset = 186;
  // Stored bit of "local".
  static constexpr std::uint16_t kLocalBit = 0x0100;
};

// Parses the 20-byte text date ("dd Mon yy  hh:mm:ss") into t: day, month
// (unknown names give January), two-digit year, hour, minute, second.
void parseFidoDate(std::span<const std::uint8_t> text, std::tm& t);
