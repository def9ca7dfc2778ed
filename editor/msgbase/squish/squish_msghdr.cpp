// Squish message header codec.
#include "editor/msgbase/squish/squish_msghdr.h"

#include <algorithm>

#include "common/le.h"

namespace squish {
namespace {

// Four signed 16-bit values at two-byte steps. putAddr casts each one to unsigned, which keeps the
// bit pattern, so zone -1 is stored as 0xFFFF.
HdrAddr getAddr(const std::uint8_t* p) {
  return {le::gets16(p), le::gets16(p + 2), le::gets16(p + 4), le::gets16(p + 6)};
}

void putAddr(std::uint8_t* p, const HdrAddr& a) {
  le::put16(p, static_cast<std::uint16_t>(a.zone));
  le::put16(p + 2, static_cast<std::uint16_t>(a.net));
  le::put16(p + 4, static_cast<std::uint16_t>(a.node));
  le::put16(p + 6, static_cast<std::uint16_t>(a.point));
}

// Copies exactly N bytes, padding included. A field filled to its last byte therefore stays
// without a NUL in the array.
template <std::size_t N>
void getText(std::array<char, N>& dst, const std::uint8_t* p) {
  std::transform(p, p + N, dst.begin(), [](std::uint8_t b) { return static_cast<char>(b); });
}

template <std::size_t N>
void putText(std::uint8_t* p, const std::array<char, N>& src) {
  std::transform(src.begin(), src.end(), p, [](char c) { return static_cast<std::uint8_t>(c); });
}

}  // namespace

// The nine reply ids run from 178 to 214, where the message's own id starts. The 20-byte date text
// then ends at 238, which equals kSize.
bool MsgHeader::decode(std::span<const std::uint8_t> in) {
  if (in.size() < kSize) return false;
  const std::uint8_t* p = in.data();
  attr = le::get32(p + 0);
  getText(from, p + 4);
  getText(to, p + 40);
  getText(subject, p + 76);
  orig = getAddr(p + 148);
  dest = getAddr(p + 156);
  written = {le::get16(p + 164), le::get16(p + 166)};
  arrived = {le::get16(p + 168), le::get16(p + 170)};
  utcOffset = le::gets16(p + 172);
  replyTo = le::get32(p + 174);
  for (std::size_t i = 0; i < kReplies; ++i) replies[i] = le::get32(p + 178 + 4 * i);
  uid = le::get32(p + 214);
  // The date text is kept as raw bytes, so encode writes back whatever decode read.
  std::copy_n(p + 218, kDateTextSize, dateText.begin());
  return true;
}

void MsgHeader::encode(std::span<std::uint8_t> out) const {
  std::uint8_t* p = out.data();
  le::put32(p + 0, attr);
  putText(p + 4, from);
  putText(p + 40, to);
  putText(p + 76, subject);
  putAddr(p + 148, orig);
  putAddr(p + 156, dest);
  le::put16(p + 164, written.date);
  le::put16(p + 166, written.time);
  le::put16(p + 168, arrived.date);
  le::put16(p + 170, arrived.time);
  le::put16(p + 172, static_cast<std::uint16_t>(utcOffset));
  le::put32(p + 174, replyTo);
  for (std::size_t i = 0; i < kReplies; ++i) le::put32(p + 178 + 4 * i, replies[i]);
  le::put32(p + 214, uid);
  std::copy(dateText.begin(), dateText.end(), p + 218);
}

}  // namespace squish
