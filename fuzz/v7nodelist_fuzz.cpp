// Arbitrary bytes as the files of a Version 7 nodelist: the data records,
// the index (used for both the address and the sysop index) and the .dtp
// file. Opening, searching by address and by name and walking both orders
// both ways must each end, with entries or with the nodelist refused,
// never with a crash or a hang.
//
// Input: 8 bytes of search text, the index length and the data length
// (u16 each), the index, the data, and the rest as the .dtp file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/le.h"
#include "editor/nodelist/v7/v7nodelist.h"
#include "fuzz/fuzz_support.h"

namespace {

// More steps than any walk over these files can take when it ends.
constexpr int kWalkLimit = 1 << 16;

void walk(nodelist::V7Nodelist& nl, bool byAddress, bool forward) {
  int steps = 0;
  for (auto p = forward ? nl.first(byAddress) : nl.last(byAddress); p; p = forward ? nl.next(*p) : nl.prev(*p)) {
    const nodelist::NodeEntry e = nl.entry(*p);
    if (e.name.size() > nodelist::kSysopMax || e.system.size() > nodelist::kSystemMax ||
        e.flags.size() > nodelist::kFlagsMax || e.phone.size() > nodelist::kPhoneMax)
      std::abort();
    if (++steps > kWalkLimit) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  const std::string text(reinterpret_cast<const char*>(data), 8);
  const std::size_t ndxLen = le::get16(data + 8), datLen = le::get16(data + 10);
  const std::uint8_t* p = data + 12;
  std::size_t left = size - 12;
  const std::size_t n1 = ndxLen < left ? ndxLen : left;
  const std::size_t n2 = datLen < left - n1 ? datLen : left - n1;
  const std::string& dir = fuzz::scratchDir("kvv7fuzz");
  fuzz::writeFile(dir + "/nodex.ndx", p, n1);
  fuzz::writeFile(dir + "/nodex.sdx", p, n1);
  fuzz::writeFile(dir + "/nodex.dat", p + n1, n2);
  fuzz::writeFile(dir + "/nodex.dtp", p + n1 + n2, left - n1 - n2);
  const nodelist::FlagNames flags{"Hub", "Host", "Region", "Zone", "CM"};
  auto nl = nodelist::V7Nodelist::open(dir, "nodex", "nodex.sdx", flags, flags);
  if (!nl) return 0;
  for (bool byAddress : {true, false}) {
    walk(*nl, byAddress, true);
    walk(*nl, byAddress, false);
    for (const std::string& t : {text, std::string("2:240/5"), std::string("public")}) {
      auto at = nl->locate(t, byAddress);
      for (int i = 0; at && i < 4; ++i) {
        nl->entry(*at);
        at = nl->next(*at);
      }
    }
  }
  return 0;
}
