/*
 * Converts the 76-byte JAM message header between its stored little-endian form and JamMsgHeader,
 * each field at the fixed offset the header file lists. decode checks the length and the signature
 * before it writes any field, so a rejected buffer leaves `out` as it was. encode writes the
 * signature itself, because the struct has no field for it.
 */
#include "editor/msgbase/jam/jam_msg_header.h"

#include <cassert>

#include "common/le.h"
#include "editor/msgbase/jam/jam_signature.h"

bool JamMsgHeader::decode(std::span<const std::uint8_t> in, JamMsgHeader& out) {
  // Both checks come before the first write to `out`, which is what keeps `out` unchanged on
  // failure.
  if (in.size() < kSize || !jam::hasSignature(in.data())) return false;
  const std::uint8_t* p = in.data();
  out.revision = le::get16(p + 4);
  out.reservedWord = le::get16(p + 6);
  out.subfieldLen = le::get32(p + 8);
  out.timesRead = le::get32(p + 12);
  out.msgIdCrc = le::get32(p + 16);
  out.replyCrc = le::get32(p + 20);
  out.replyTo = le::get32(p + 24);
  out.reply1st = le::get32(p + 28);
  out.replyNext = le::get32(p + 32);
  out.dateWritten = le::get32(p + 36);
  out.dateReceived = le::get32(p + 40);
  out.dateProcessed = le::get32(p + 44);
  out.msgNum = le::get32(p + 48);
  out.attribute = le::get32(p + 52);
  out.attribute2 = le::get32(p + 56);
  out.txtOffset = le::get32(p + 60);
  out.txtLen = le::get32(p + 64);
  out.passwordCrc = le::get32(p + 68);
  out.cost = le::get32(p + 72);
  return true;
}

void JamMsgHeader::encode(std::span<std::uint8_t> out) const {
  assert(out.size() >= kSize);
  std::uint8_t* p = out.data();
  // The signature is written on every encode, so a header read and written back always carries it.
  jam::putSignature(p);
  le::put16(p + 4, revision);
  le::put16(p + 6, reservedWord);
  le::put32(p + 8, subfieldLen);
  le::put32(p + 12, timesRead);
  le::put32(p + 16, msgIdCrc);
  le::put32(p + 20, replyCrc);
  le::put32(p + 24, replyTo);
  le::put32(p + 28, reply1st);
  le::put32(p + 32, replyNext);
  le::put32(p + 36, dateWritten);
  le::put32(p + 40, dateReceived);
  le::put32(p + 44, dateProcessed);
  le::put32(p + 48, msgNum);
  le::put32(p + 52, attribute);
  le::put32(p + 56, attribute2);
  le::put32(p + 60, txtOffset);
  le::put32(p + 64, txtLen);
  le::put32(p + 68, passwordCrc);
  le::put32(p + 72, cost);
}
