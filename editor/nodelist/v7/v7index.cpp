/*
 * Reads a B-tree index of Version 7 nodelist keys and turns it into one ordered chain of leaves.
 * open checks the control block and the descent from the root, then follows the leaf links once,
 * recording each leaf's block number in chain_ and its chain index in place_. Every position after
 * that is a spot of chain index and key index. locate descends with the caller's comparison to a
 * leaf and scans forward along the chain; first, last, next and prev move along the chain and skip
 * empty leaves. leafKeys keeps the keys of the leaf read last, so steps within one leaf read it
 * once.
 */
#include "editor/nodelist/v7/v7index.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_set>

#include "common/le.h"
#include "common/strutil.h"

namespace nodelist {

namespace {

// Stands for -1: the first link of a leaf, and the end mark for walking block links.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kControlSize = 26;
constexpr std::size_t kBlockHead = 16;
constexpr std::uint32_t kMinBlock = 32;
constexpr std::uint32_t kMaxBlock = 32768;

aka keyAddress(std::string_view key) {
  auto field = [&](std::size_t at) -> std::int16_t {
    // A key too short for a field gives 0 for it.
    if (at + 2 > key.size()) return 0;
    return le::gets16(reinterpret_cast<const std::uint8_t*>(key.data()) + at);
  };
  return {field(0), field(2), field(4), key.size() >= 8 ? field(6) : std::int16_t{0}};
}

}  // namespace

int compareV7Address(std::string_view key, const aka& wanted) {
  const aka k = keyAddress(key);
  const auto a = std::tie(k.zone, k.net, k.node, k.point);
  const auto b = std::tie(wanted.zone, wanted.net, wanted.node, wanted.point);
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareV7Name(std::string_view key, std::string_view wanted) {
  // Searching "SMITH" compares six bytes: key "SMITH\0" is equal, while key "SMITH JOHN" has a
  // blank where the search has 0, so it sorts after.
  const std::size_t n = std::min(wanted.size() + 1, key.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int k = static_cast<std::uint8_t>(toUpperAscii(key[i]));
    const int w = i < wanted.size() ? static_cast<std::uint8_t>(toUpperAscii(wanted[i])) : 0;
    if (k != w) return k - w;
  }
  return 0;
}

bool V7Index::readBlock(std::uint32_t n, Block& out) {
  // Block 0 is the control block, so it is never a tree block.
  if (n == 0 || n >= blocks_) return false;
  std::vector<std::uint8_t> raw(blockSize_);
  if (!file_.readExactAt(std::int64_t{n} * blockSize_, raw)) return false;
  const std::uint8_t* p = raw.data();
  out = Block{};
  out.first = le::get32(p);
  out.leaf = out.first == kNone;
  out.back = le::get32(p + 4);
  out.forward = le::get32(p + 8);
  const std::int16_t count = le::gets16(p + 12);
  const std::size_t refSize = out.leaf ? 8 : 12;
  // A negative count, or references that would run past the block, mark the block as damaged.
  if (count < 0 || kBlockHead + std::size_t(count) * refSize > blockSize_) return false;
  for (std::int16_t i = 0; i < count; ++i) {
    const std::uint8_t* r = p + kBlockHead + std::size_t(i) * refSize;
    const std::size_t at = le::get16(r), len = le::get16(r + 2);
    // Each key's bytes must lie inside the block.
    if (at + len > blockSize_) return false;
    Ref ref;
    ref.key.assign(reinterpret_cast<const char*>(p + at), len);
    ref.data = le::get32(r + 4);
    if (!out.leaf) ref.child = le::get32(r + 8);
    out.refs.push_back(std::move(ref));
  }
  return true;
}

bool V7Index::open(File file) {
  file_ = std::move(file);
  // Clears the cached leaf and the chain, so nothing from a previously opened file is served.
  cachedLeaf_ = SIZE_MAX;
  cachedKeys_.clear();
  chain_.clear();
  place_.clear();
  const std::int64_t size = file_.size();
  std::uint8_t ctl[kControlSize];
  if (size < static_cast<std::int64_t>(kControlSize) || !file_.readExactAt(0, ctl)) return false;
  blockSize_ = le::get16(ctl);
  if (blockSize_ < kMinBlock || blockSize_ > kMaxBlock) return false;
  // Clamped so that a block count always fits the 32-bit block numbers.
  blocks_ = static_cast<std::uint32_t>(std::min<std::int64_t>(size / blockSize_, kNone));
  root_ = le::get32(ctl + 2);
  const std::uint32_t firstLeaf = le::get32(ctl + 10);

  // The root must lead down to a leaf within the levels an index can have.
  Block b;
  std::uint32_t n = root_;
  int level = 0;
  for (; level < kV7MaxLevels; ++level) {
    if (!readBlock(n, b)) return false;
    if (b.leaf) break;
    n = b.first;
  }
  // No leaf was reached within kV7MaxLevels levels, so the index is unusable.
  if (level == kV7MaxLevels) return false;

  std::unordered_set<std::uint32_t> seen;
  std::uint32_t previous = kNone;
  // Stops on a block already seen, which ends a looping chain.
  for (n = firstLeaf; n != kNone && seen.insert(n).second; n = b.forward) {
    if (!readBlock(n, b) || !b.leaf) break;
    // The first leaf's backward link is not checked, because previous starts at kNone.
    if (previous != kNone && b.back != previous) break;
    place_[n] = chain_.size();
    chain_.push_back(n);
    previous = n;
  }
  // Usable only when at least one leaf joined the chain.
  return !chain_.empty();
}

const std::vector<V7Key>& V7Index::leafKeys(std::size_t leaf) {
  if (leaf == cachedLeaf_) return cachedKeys_;
  cachedLeaf_ = leaf;
  cachedKeys_.clear();
  Block b;
  // On a failed read the empty list is cached for this leaf, so it is not reread until another
  // leaf has been asked for.
  if (leaf >= chain_.size() || !readBlock(chain_[leaf], b) || !b.leaf) return cachedKeys_;
  // Keys are moved out of the local block, which is dropped on return.
  for (Ref& r : b.refs) cachedKeys_.push_back({std::move(r.key), r.data});
  return cachedKeys_;
}

std::optional<V7Spot> V7Index::scanFrom(std::size_t leaf, const V7Compare& compare) {
  for (; leaf < chain_.size(); ++leaf) {
    const std::vector<V7Key>& keys = leafKeys(leaf);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (compare(keys[i].bytes) >= 0) return V7Spot{leaf, i};
  }
  return std::nullopt;
}

std::optional<V7Spot> V7Index::locate(const V7Compare& compare) {
  // Down from the root: left of the first key that does not sort before
  // the target, since equal keys may go on at the end of that subtree.
  std::uint32_t n = root_;
  Block b;
  for (int level = 0; level < kV7MaxLevels; ++level) {
    if (!readBlock(n, b)) break;
    if (b.leaf) {
      const auto it = place_.find(n);
      // A leaf off the chain: the chain is searched from its start.
      return scanFrom(it == place_.end() ? 0 : it->second, compare);
    }
    std::size_t i = 0;
    while (i < b.refs.size() && compare(b.refs[i].key) < 0) ++i;
    // Inner keys B, D, F and target D: only B sorts before, so i is 1 and the descent takes B's
    // subtree, where D keys can also end.
    n = i == 0 ? b.first : b.refs[i - 1].child;
  }
  // A damaged or too-deep descent falls back to scanning the whole chain.
  return scanFrom(0, compare);
}

std::optional<V7Spot> V7Index::first() {
  for (std::size_t leaf = 0; leaf < chain_.size(); ++leaf)
    if (!leafKeys(leaf).empty()) return V7Spot{leaf, 0};
  return std::nullopt;
}

std::optional<V7Spot> V7Index::last() {
  for (std::size_t leaf = chain_.size(); leaf-- > 0;)
    if (const std::size_t n = leafKeys(leaf).size(); n > 0) return V7Spot{leaf, n - 1};
  return std::nullopt;
}

std::optional<V7Spot> V7Index::next(V7Spot s) {
  if (s.key + 1 < leafKeys(s.leaf).size()) return V7Spot{s.leaf, s.key + 1};
  for (std::size_t leaf = s.leaf + 1; leaf < chain_.size(); ++leaf)
    if (!leafKeys(leaf).empty()) return V7Spot{leaf, 0};
  return std::nullopt;
}

std::optional<V7Spot> V7Index::prev(V7Spot s) {
  // Within the same leaf when the key is not its first one; otherwise the search moves back over
  // earlier leaves.
  if (s.key > 0 && s.leaf < chain_.size()) return V7Spot{s.leaf, s.key - 1};
  // Clamps a leaf index beyond the chain, so the search starts from the last leaf.
  for (std::size_t leaf = std::min(s.leaf, chain_.size()); leaf-- > 0;)
    if (const std::size_t n = leafKeys(leaf).size(); n > 0) return V7Spot{leaf, n - 1};
  return std::nullopt;
}

}  // namespace nodelist
