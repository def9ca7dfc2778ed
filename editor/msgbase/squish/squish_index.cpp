// Squish index entry codec.
#include "editor/msgbase/squish/squish_index.h"

#include "common/le.h"

namespace squish {

// The fields sit at offsets 0, 4 and 8; encode writes the same layout, so decoding its output
// gives an equal entry.
bool IndexEntry::decode(std::span<const std::uint8_t> in) {
  if (in.size() < kSize) return false;
  frame = le::get32(in.data());
  uid = le::get32(in.data() + 4);
  hash = le::get32(in.data() + 8);
  return true;
}

void IndexEntry::encode(std::span<std::uint8_t> out) const {
  le::put32(out.data(), frame);
  le::put32(out.data() + 4, uid);
  le::put32(out.data() + 8, hash);
}

}  // namespace squish
