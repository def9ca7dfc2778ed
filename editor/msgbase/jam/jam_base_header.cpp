/*
 * Converts the 1024-byte JAM base header between raw bytes and its fields, with every integer
 * little-endian at a fixed offset after the four-byte signature.
 */
#include "editor/msgbase/jam/jam_base_header.h"

#include <algorithm>
#include <cassert>

#include "common/le.h"
#include "editor/msgbase/jam/jam_signature.h"

bool JamBaseHeader::decode(std::span<const std::uint8_t> in, JamBaseHeader& out) {
  // A short buffer or a wrong signature returns before any field of out is touched, so a failed
  // decode leaves it unchanged.
  if (in.size() < kSize || !jam::hasSignature(in.data())) return false;
  const std::uint8_t* p = in.data();
  out.dateCreated = le::get32(p + 4);
  out.modCounter = le::get32(p + 8);
  out.activeMsgs = le::get32(p + 12);
  out.passwordCrc = le::get32(p + 16);
  out.baseMsgNum = le::get32(p + 20);
  std::copy_n(p + 24, kReservedSize, out.reserved.begin());
  return true;
}

void JamBaseHeader::encode(std::span<std::uint8_t> out) const {
  assert(out.size() >= kSize);
  std::uint8_t* p = out.data();
  jam::putSignature(p);
  le::put32(p + 4, dateCreated);
  le::put32(p + 8, modCounter);
  le::put32(p + 12, activeMsgs);
  le::put32(p + 16, passwordCrc);
  le::put32(p + 20, baseMsgNum);
  std::copy(reserved.begin(), reserved.end(), p + 24);
}
