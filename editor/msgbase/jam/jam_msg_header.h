// JAM message header: 76 bytes in the ".jhr" file, followed directly by
// `subfieldLen` bytes of subfields.
//
//   offset width field
//   0      4     signature "JAM" and a 0 byte
//   4      2     revision (1)
//   6      2     reserved word
//   8      4     length of all subfields that follow
//   12     4     times read
//   16     4     CRC of the MSGID text (0xFFFFFFFF = none)
//   20     4     CRC of the REPLY text (0xFFFFFFFF = none)
//   24     4     reply to: number of the parent message
//   28     4     first reply
//   32     4     next reply: the next sibling replying to the same parent
//   36     4     date written   (JAM local seconds since 1970)
//   40     4     date received  (0 = none)
//   44     4     date processed (0 = none)
//   48     4     message number
//   52     4     attributes
//   56     4     second attribute word
//   60     4     offset of the text in ".jdt"
//   64     4     length of the text
//   68     4     password CRC (0xFFFFFFFF = none)
//   72     4     cost
//
// All integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct JamMsgHeader {
  static constexpr std::size_t kSize = 76;
  static constexpr std::uint32_t kNoCrc = 0xFFFFFFFFu;

  std::uint16_t revision = 1;
  std::uint16_t reservedWord = 0;
  std::uint32_t subfieldLen = 0;
  std::uint32_t timesRead = 0;
  std::uint32_t msgIdCrc = kNoCrc;
  std::uint32_t replyCrc = kNoCrc;
  std::uint32_t replyTo = 0;
  std::uint32_t reply1st = 0;
  std::uint32_t replyNext = 0;
  std::uint32_t dateWritten = 0;
  std::uint32_t dateReceived = 0;
  std::uint32_t dateProcessed = 0;
  std::uint32_t msgNum = 0;
  std::uint32_t attribute = 0;
  std::uint32_t attribute2 = 0;
  std::uint32_t txtOffset = 0;
  std::uint32_t txtLen = 0;
  std::uint32_t passwordCrc = 0xFFFFFFFFu;
  std::uint32_t cost = 0;

  // Fills `out` from `in`; false when `in` is shorter than kSize or the
  // signature is not "JAM\0" (`out` is then unchanged).
  static bool decode(std::span<const std::uint8_t> in, JamMsgHeader& out);
  // Writes kSize bytes, signature included. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;
};
