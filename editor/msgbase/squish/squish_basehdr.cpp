// Squish base header codec and validation.
#include "editor/msgbase/squish/squish_basehdr.h"

#include <algorithm>
#include <cstring>

#include "common/le.h"

namespace squish {

// Reads each field at its fixed little-endian offset; the base name and the 124 reserved bytes are
// copied raw, and 132 + 124 ends exactly at kSize. Nothing is checked here beyond the span length,
// so callers run valid() afterwards.
bool BaseHeader::decode(std::span<const std::uint8_t> in) {
  if (in.size() < kSize) return false;
  const std::uint8_t* p = in.data();
  length = le::get16(p + 0);
  reserved = le::get16(p + 2);
  numMsg = le::get32(p + 4);
  highMsg = le::get32(p + 8);
  skipMsg = le::get32(p + 12);
  highWater = le::get32(p + 16);
  uid = le::get32(p + 20);
  std::copy_n(p + 24, kNameSize, name.begin());
  beginFrame = le::get32(p + 104);
  lastFrame = le::get32(p + 108);
  freeFrame = le::get32(p + 112);
  lastFreeFrame = le::get32(p + 116);
  endFrame = le::get32(p + 120);
  maxMsg = le::get32(p + 124);
  keepDays = le::get16(p + 128);
  frameSize = le::get16(p + 130);
  std::copy_n(p + 132, rest.size(), rest.begin());
  return true;
}

// Uses the same offsets as decode and writes exactly kSize bytes, so a decode followed by an
// encode gives back the same 256 bytes.
void BaseHeader::encode(std::span<std::uint8_t> out) const {
  std::uint8_t* p = out.data();
  le::put16(p + 0, length);
  le::put16(p + 2, reserved);
  le::put32(p + 4, numMsg);
  le::put32(p + 8, highMsg);
  le::put32(p + 12, skipMsg);
  le::put32(p + 16, highWater);
  le::put32(p + 20, uid);
  std::copy(name.begin(), name.end(), p + 24);
  le::put32(p + 104, beginFrame);
  le::put32(p + 108, lastFrame);
  le::put32(p + 112, freeFrame);
  le::put32(p + 116, lastFreeFrame);
  le::put32(p + 120, endFrame);
  le::put32(p + 124, maxMsg);
  le::put16(p + 128, keepDays);
  le::put16(p + 130, frameSize);
  std::copy(rest.begin(), rest.end(), p + 132);
}

bool BaseHeader::valid() const {
  // 64-bit so that a next unique id of 0xFFFFFFFF cannot wrap.
  const std::uint64_t uidLimit = std::uint64_t(uid) + 1;
  // Example: a next unique id of 5 gives uidLimit 6, so highMsg may be at most 6, and numMsg may
  // not exceed highMsg.
  if (numMsg > highMsg || highMsg > uidLimit) return false;
  if (numMsg > kMaxMessages || numMsg != highMsg) return false;
  if (length < 256 || length > 1023) return false;
  if (endFrame == 0) return false;
  // An empty chain stores offset 0, which always passes because endFrame is already known to be
  // nonzero.
  for (std::uint32_t ofs : {beginFrame, lastFrame, freeFrame, lastFreeFrame})
    if (endFrame < ofs) return false;
  return true;
}

void BaseHeader::setName(std::span<const char> text) {
  name.fill(0);
  std::size_t n = 0;
  while (n < text.size() && n < kNameSize - 1 && text[n] != '\0') ++n;
  std::memcpy(name.data(), text.data(), n);
}

}  // namespace squish
