// Squish frame header codec.
#include "editor/msgbase/squish/squish_frame.h"

#include "common/le.h"
#include "editor/msgbase/squish/squish_msghdr.h"

namespace squish {

// Reads the eight fields at the offsets of the layout table, in file order; the 28 bytes checked
// on the line below are exactly what the last field at offset 26 needs.
bool FrameHeader::decode(std::span<const std::uint8_t> in) {
  if (in.size() < kSize) return false;
  const std::uint8_t* p = in.data();
  id = le::get32(p + 0);
  next = le::get32(p + 4);
  prev = le::get32(p + 8);
  frameLength = le::get32(p + 12);
  msgLength = le::get32(p + 16);
  ctlLength = le::get32(p + 20);
  type = le::get16(p + 24);
  reserved = le::get16(p + 26);
  return true;
}

void FrameHeader::encode(std::span<std::uint8_t> out) const {
  std::uint8_t* p = out.data();
  le::put32(p + 0, id);
  le::put32(p + 4, next);
  le::put32(p + 8, prev);
  le::put32(p + 12, frameLength);
  le::put32(p + 16, msgLength);
  le::put32(p + 20, ctlLength);
  le::put16(p + 24, type);
  le::put16(p + 26, reserved);
}

int FrameHeader::checkMessageLengths() const {
  // The order of the checks matters: the second one ensures msgLength is at least 238, so the
  // subtraction in the third cannot wrap.
  if (msgLength > frameLength) return 12;
  if (msgLength < MsgHeader::kSize) return 12;
  // For example, msgLength 300 leaves at most 62 bytes for the control block.
  if (ctlLength > msgLength - MsgHeader::kSize) return 12;
  return 0;
}

std::uint32_t FrameHeader::textLength() const {
  // For example, msgLength 300 with ctlLength 20 gives 300 - 238 - 20 = 42 text bytes.
  return msgLength - std::uint32_t(MsgHeader::kSize) - ctlLength;
}

}  // namespace squish
