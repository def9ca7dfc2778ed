// An index file of a Version 7 nodelist (.ndx by address, the sysop index
// by name): a B-tree of equal-sized blocks whose keys point at .dat
// records. All numbers little-endian.
//
// Block 0, the control block: 0 block size (u16), 2 root block (u32),
//   6 last block (u32), 10 first leaf (u32), 14 last leaf (u32), 18 free
//   list (u32), 22 levels (u16), 24 parity (u16).
// Block n lies at n × block size: 0 first (u32; -1 in a leaf, else the
//   subtree of the keys below the first key), 4 previous and 8 next block
//   of the same level (u32), 12 key count (s16), 14 start of the key bytes
//   (u16), 16 the references:
//   inner (12 bytes): key offset (u16), key length (u16), .dat offset (u32),
//     subtree of the keys from this one on (u32);
//   leaf (8 bytes): key offset (u16), key length (u16), .dat offset (u32).
//
// The file comes from outside and may be damaged: every block is checked
// before use, a descent gives up after kMaxLevels levels, and the leaf
// level is followed once at opening, forward from the first leaf, ending
// where a link leaves the file, comes back to a block already seen, or
// names a block whose backward link does not point back; the entries lie
// in the leaves of that chain, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/addrmisc.h"
#include "common/fileio.h"

namespace nodelist {

inline constexpr int kV7MaxLevels = 32;

struct V7Key {
  std::string bytes;
  std::uint32_t data = 0;  // .dat offset
};

// Where a key stands: the leaf's place in the chain and the key's in it.
struct V7Spot {
  std::size_t leaf = 0;
  std::size_t key = 0;
};

// Orders a stored key against what is searched: <0 when the key sorts
// before it, 0 equal, >0 after.
using V7Compare = std::function<int(std::string_view key)>;

// Address keys: zone, net, node, point as signed 16-bit numbers; a key of
// 6 bytes (no point) is point 0.
int compareV7Address(std::string_view key, const aka& wanted);
// Name keys: without regard to (ASCII) case, over the length of the
// searched text plus one (its end counting as a 0 byte), at most the key's.
int compareV7Name(std::string_view key, std::string_view wanted);

class V7Index {
 public:
  // Takes the file and checks the control block, the path from the root to
  // the leftmost leaf and the leaf chain; false when the index is unusable.
  bool open(File file);

  std::size_t leafCount() const { return chain_.size(); }
  // The keys of a leaf of the chain (none when it cannot be read again);
  // valid until the next call.
  const std::vector<V7Key>& leafKeys(std::size_t leaf);
  // The first key not sorting before what compare looks for; none when all
  // sort before it.
  std::optional<V7Spot> locate(const V7Compare& compare);
  // The first / last key of the chain, the key after / before s.
  std::optional<V7Spot> first();
  std::optional<V7Spot> last();
  std::optional<V7Spot> next(V7Spot s);
  std::optional<V7Spot> prev(V7Spot s);

 private:
  struct Ref {
    std::string key;
    std::uint32_t data = 0;
    std::uint32_t child = 0;
  };
  struct Block {
    bool leaf = false;
    std::uint32_t first = 0, back = 0, forward = 0;
    std::vector<Ref> refs;
  };
  // Reads and checks block n; false when it lies outside the file or does
  // not hold together.
  bool readBlock(std::uint32_t n, Block& out);
  // The first key from leaf on that does not sort before compare's target.
  std::optional<V7Spot> scanFrom(std::size_t leaf, const V7Compare& compare);

  File file_;
  std::uint32_t blockSize_ = 0;
  std::uint32_t blocks_ = 0;
  std::uint32_t root_ = 0;
  std::vector<std::uint32_t> chain_;
  std::unordered_map<std::uint32_t, std::size_t> place_;  // block -> chain index
  // The leaf read last: walking reads the same leaf once per step.
  std::size_t cachedLeaf_ = SIZE_MAX;
  std::vector<V7Key> cachedKeys_;
};

}  // namespace nodelist
