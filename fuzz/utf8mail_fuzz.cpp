// libFuzzer target: UTF-8 mail both ways. The first byte picks the display
// code page. Reading any bytes must bring in no control byte the input did
// not hold (a line end, a NUL or an escape from a "glyph" would break the
// text or reach the screen); writing any internal text must give valid
// UTF-8 that reads back to the same bytes; a field written within a byte
// limit must keep it and stay whole characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/codepage.h"
#include "editor/config/utf8mail.h"
#include "editor/tui/cp437.h"

namespace {

std::size_t controlBytes(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20;
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  setDisplayCodePage(data[0] & 1 ? CodePage::k866 : CodePage::k437);
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string read = utf8ToInternal(in);
  if (controlBytes(read) != controlBytes(in)) std::abort();
  if (utf8ToInternal(in, 35).size() > 35) std::abort();

  const std::string written = internalToUtf8(in);
  if (!tui::isValidUtf8(written)) std::abort();
  if (utf8ToInternal(written) != in) std::abort();

  const std::string field = internalToUtf8(in, 35);
  if (field.size() > 35 || !tui::isValidUtf8(field)) std::abort();
  return 0;
}
