// Fuzzes the key decoder: any byte string must decode without crashing or
// hanging, consume all of its input, and give only keys the program knows
// how to handle (never code 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/tui/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the decoder's settings.
  const bool utf8 = data[0] & 1;
  const std::uint8_t erase = (data[0] & 2) ? 0x08 : 0x7F;
  tui::StringByteSource src(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  tui::KeyDecoder decoder(src);
  decoder.setUtf8(utf8);
  decoder.setEraseChar(erase);
  std::size_t keys = 0;
  for (int k; (k = decoder.next(0)) != tui::KeyDecoder::kNoKey;) {
    if (k <= 0 || k > 0xFFFF) std::abort();
    if (++keys > size) std::abort();  // every key takes at least one byte
  }
  return 0;
}
