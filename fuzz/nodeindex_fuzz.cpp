// Arbitrary bytes as the B-tree index files the nodelist lookup opens:
// nodelist.kvi (address order) and userlist.kvi (name order). Searches and
// walks in both directions must each end, with an entry or with the fatal
// index error that a damaged file deserves, never with a crash or a hang.
//
// Input: 8 bytes of search key (an address, or the start of a name), then
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bp/bp_err.h"
#include "bp/bplus.h"
#include "bp/nodeidx.h"
#include "fuzz/fuzz_support.h"

namespace {

// A fatal index error ends the program in the editor; here it ends the
// input, so the search unwinds back to the target.
struct IndexFatal {};
[[noreturn]] void throw_fatal(int, std::int32_t) { throw IndexFatal{}; }

// More steps than a walk over any file of this size can take when it ends.
constexpr int kWalkLimit = 1 << 20;

void check(const ENTRY& e) {
  if (e.key_length + e.dta_length > MAXKEY) std::abort();
}

void walk(IX_DESC& ix) {
  ENTRY e;
  int steps = 0;
  for (int r = first_key(e, ix); r == 1; r = next_key(e, ix)) {
    check(e);
    if (++steps > kWalkLimit) std::abort();
  }
  steps = 0;
  for (int r = last_key(e, ix); r == 1; r = prev_key(e, ix)) {
    check(e);
    if (++steps > kWalkLimit) std::abort();
  }
}

// The look-ups of the editor: an address (whole, then its node), a name,
// then a few steps on from what was found, as a list of matches is shown.
void search(IX_DESC& ix, const std::uint8_t* key, bool by_name) {
  for (int len : {8, 6, 3, 0}) {
    ENTRY e;
    if (by_name) {
      set_key(e, std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(len)));
    } else {
      set_key(e, std::span<const std::uint8_t>(key, static_cast<std::size_t>(len)));
    }
    ENTRY found = e;
    int r = locate_key(found, ix);
    for (int i = 0; i < 4 && r != EOIX; ++i) {
      check(found);
      if (!by_name && found.key_length >= kNodeIdxSize) decode_nodeidx({found.key.data(), kNodeIdxSize});
      if (by_name && found.dta_length >= kNodeIdxSize) decode_nodeidx(get_data(found));
      get_key(found);
      r = next_key(found, ix);
    }
    ENTRY f = e;
    find_key(f, ix);
    find_exact(e, ix);
  }
}

void exercise(const std::string& path, const std::uint8_t* key, bool by_name) {
  IX_DESC ix;
  try {
    open_index(path, ix, 1);
    ix.compare = by_name ? user_comp : addr_comp;
    walk(ix);
    search(ix, key, by_name);
    close_index(ix);
  } catch (const IndexFatal&) {
    // The blocks cached for the file would stand for another one that gets
    // the same descriptor: the cache goes with the file.
    if (ix.ixfile >= 0) ::close(ix.ixfile);
    free_index_cache();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  bp_err::set_handler(throw_fatal);
  const std::string& dir = fuzz::scratchDir("kvixfuzz");
  const std::string path = dir + "/index.kvi";
  fuzz::writeFile(path, data + 8, size - 8);
  exercise(path, data, false);
  exercise(path, data, true);
  // A look-up only reads: the file must be as it was.
  const std::vector<std::uint8_t> after = fuzz::readFile(path);
  if (after.size() != size - 8 || !std::equal(after.begin(), after.end(), data + 8)) std::abort();
  return 0;
}
