// libFuzzer target over the four files of a JAM base. The input is a flag
// byte, three 16-bit little-endian lengths of ".jhr", ".jdt" and ".jdx",
// then the files' bytes one after another; the rest is ".jlr". Flag bit 0
// puts a valid base header at the start of ".jhr" so the fuzzer reaches the
// messages quickly; bit 1 also writes, rewrites, protects and deletes.
// Every operation must end with a result and an error code: no crash, no
// hang, no sanitizer report.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_base_header.h"
#include "fuzz/fuzz_support.h"

namespace {

std::size_t take(const std::uint8_t*& data, std::size_t& size, std::size_t want) {
  const std::size_t n = want < size ? want : size;
  data += n;
  size -= n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t lens[3] = {std::size_t(data[1] | data[2] << 8), std::size_t(data[3] | data[4] << 8),
                               std::size_t(data[5] | data[6] << 8)};
  data += 7;
  size -= 7;
  const std::string base = fuzz::scratchDir("kvjamfuzz") + "/f";
  const char* exts[] = {".jhr", ".jdt", ".jdx"};
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t* start = data;
    const std::size_t n = take(data, size, lens[i]);
    std::string bytes(reinterpret_cast<const char*>(start), n);
    if (i == 0 && (flags & 1)) {
      std::uint8_t hdr[JamBaseHeader::kSize];
      JamBaseHeader{}.encode(hdr);
      if (bytes.size() < sizeof hdr) bytes.resize(sizeof hdr, '\0');
      bytes.replace(0, 24, reinterpret_cast<const char*>(hdr), 24);
    }
    fuzz::writeFile(base + exts[i], reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  fuzz::writeFile(base + ".jlr", data, size);

  MsgBaseJam b(base, 0x12345678);
  if (!b.open()) return 0;
  const std::int32_t count = b.msgCount();
  for (std::int32_t pos = 1; pos <= count && pos <= 64; ++pos) {
    if (!b.selectMsg(pos)) continue;
    for (int f : {1, 2, 4, 8, 9, 10}) b.readMsg(f);
    b.numberToPos(b.posToNumber(pos));
    if (flags & 2) {
      b.readMsg(10);
      b.rewriteHeader();
      b.protectMsg();
      b.unprotectMsg();
      if (pos == 1) b.writeMsg(1);
    }
  }
  b.getLastRead();
  if (flags & 2) {
    b.setLastRead(count);
    b.writeMsg(0);
    if (b.selectMsg(1)) b.removeMsg();
  }
  return 0;
}
