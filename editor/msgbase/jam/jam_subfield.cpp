/*
 * Encodes the 8-byte subfield header and walks or builds whole subfield blocks in that layout.
 * JamSubfieldReader::next decodes a header at pos_, hands out a view of the data that follows it
 * and moves pos_ past both; appendJamSubfield writes the same layout with id2 set to 0. A block
 * built by appending reads back field by field until kEnd.
 */
#include "editor/msgbase/jam/jam_subfield.h"

#include <cassert>

#include "common/le.h"

bool JamSubfieldHeader::decode(std::span<const std::uint8_t> in, JamSubfieldHeader& out) {
  if (in.size() < kSize) return false;
  out.id = le::get16(in.data());
  out.id2 = le::get16(in.data() + 2);
  out.length = le::get32(in.data() + 4);
  return true;
}

void JamSubfieldHeader::encode(std::span<std::uint8_t> out) const {
  assert(out.size() >= kSize);
  le::put16(out.data(), id);
  le::put16(out.data() + 2, id2);
  le::put32(out.data() + 4, length);
}

JamSubfieldReader::Step JamSubfieldReader::next(JamSubfield& out) {
  if (damaged_) return Step::kDamaged;
  if (pos_ == block_.size()) return Step::kEnd;
  JamSubfieldHeader h;
  if (!JamSubfieldHeader::decode(block_.subspan(pos_), h) ||
      h.length > block_.size() - pos_ - JamSubfieldHeader::kSize) {
    damaged_ = true;
    return Step::kDamaged;
  }
  out.id = h.id;
  out.data = block_.subspan(pos_ + JamSubfieldHeader::kSize, h.length);
  pos_ += JamSubfieldHeader::kSize + h.length;
  return Step::kField;
}

void appendJamSubfield(std::vector<std::uint8_t>& block, std::uint16_t id,
                       std::string_view data) {
  const std::size_t at = block.size();
  block.resize(at + JamSubfieldHeader::kSize + data.size());
  JamSubfieldHeader h{id, 0, static_cast<std::uint32_t>(data.size())};
  h.encode(std::span(block).subspan(at));
  for (std::size_t i = 0; i < data.size(); ++i)
    block[at + JamSubfieldHeader::kSize + i] = static_cast<std::uint8_t>(data[i]);
}
