/*
 * Builds the Version 7 files for the tests in memory. record() lays out one .dat record, whose
 * text fields are packed three characters to a word through the alphabet. write() appends a record
 * for each node, plus a .dtp entry when asked, and collects an address key and a name key pointing
 * at that record's .dat offset. It sorts both key lists and hands each to an IndexBuilder. The
 * builder fills leaf blocks bottom-up, stacks inner levels over them until one root remains, and
 * writes the control block 0 last. save() only copies the finished strings to disk.
 */
#include "tests/nodelist/v7writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <tuple>

#include "bp/nodeidx.h"
#include "common/le.h"

namespace v7test {

namespace {

// 39 characters: a blank at place 0, 26 letters, '-', '\'' and the digits. A word holds c1×1600 +
// c2×40 + c3, which is at most 62358 and so fits 16 bits.
constexpr std::string_view kAlphabet = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";
// Marks a missing block, neighbour or link.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

void put16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, std::uint16_t(v));
  put16(s, std::uint16_t(v >> 16));
}
void set16(std::string& s, std::size_t at, std::uint16_t v) {
  le::put16(reinterpret_cast<std::uint8_t*>(s.data()) + at, v);
}
void set32(std::string& s, std::size_t at, std::uint32_t v) {
  le::put32(reinterpret_cast<std::uint8_t*>(s.data()) + at, v);
}

// Upper-cases ASCII letters only; other bytes pass unchanged.
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Compares without case. The shorter text is extended with 0, so a prefix sorts before its longer
// forms; equal texts are not less.
bool nameLess(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int ca = i < a.size() ? upper(std::uint8_t(a[i])) : 0, cb = i < b.size() ? upper(std::uint8_t(b[i])) : 0;
    if (ca != cb) return ca < cb;
  }
  return false;
}

struct Key {
  std::string bytes;
  // The record's .dat offset; inner references reuse it from the child's lowest key.
  std::uint32_t data;
};

// One level of an index: its blocks and the lowest key under each.
struct Level {
  std::vector<std::uint32_t> blocks;
  std::vector<Key> lowest;
};

// Builds the tree bottom-up: leaves filled in key order, then inner levels
// whose blocks take a run of children (the first as the block's "first"
// subtree, each further one under its lowest key) until one root is left.
class IndexBuilder {
 public:
  explicit IndexBuilder(std::uint16_t size) : size_(size) {}

  // Block 0 is reserved for the control block. With no keys at all, there is still one empty leaf,
  // which becomes the root at level 1.
  std::string build(const std::vector<Key>& keys) {
    blocks_.assign(1, std::string(size_, '\0'));
    Level level = leaves(keys);
    const std::uint32_t loLeaf = level.blocks.front(), hiLeaf = level.blocks.back();
    std::uint16_t levels = 1;
    while (level.blocks.size() > 1) {
      level = inner(level);
      ++levels;
    }
    std::string& ctl = blocks_[0];
    set16(ctl, 0, size_);
    set32(ctl, 2, level.blocks.front());
    // The number of blocks after the control block.
    set32(ctl, 6, std::uint32_t(blocks_.size() - 1));
    set32(ctl, 10, loLeaf);
    set32(ctl, 14, hiLeaf);
    set32(ctl, 18, kNone);
    set16(ctl, 22, levels);
    std::uint16_t parity = 0;
    // The check word XORs the eleven words at offsets 0 to 20.
    for (std::size_t i = 0; i < 22; i += 2) parity ^= le::get16(reinterpret_cast<const std::uint8_t*>(ctl.data()) + i);
    set16(ctl, 24, parity);
    return std::accumulate(blocks_.begin(), blocks_.end(), std::string());
  }

 private:
  // Adds a reference to key k at slot count of block b; false when full
  // (a block always takes its first reference).
  bool add(std::string& b, std::size_t& count, std::size_t& low, std::size_t refSize, const Key& k) {
    // References grow up from offset 16 and key bytes grow down from the end, with low marking the
    // lowest key byte. With 128-byte leaves and 8-byte keys each key costs 16 bytes: seven give
    // exactly 128, and an eighth would need 144, so it is refused.
    if (count > 0 && 16 + (count + 1) * refSize + (size_ - low) + k.bytes.size() > size_) return false;
    low -= k.bytes.size();
    b.replace(low, k.bytes.size(), k.bytes);
    const std::size_t r = 16 + count * refSize;
    // A reference holds the key's offset, its length and its data word.
    set16(b, r, std::uint16_t(low));
    set16(b, r + 2, std::uint16_t(k.bytes.size()));
    set32(b, r + 4, k.data);
    ++count;
    return true;
  }

  std::uint32_t finish(std::string b, std::size_t count, std::size_t low) {
    // Offset 12 gets the key count and 14 the start of the key bytes.
    set16(b, 12, std::uint16_t(count));
    set16(b, 14, std::uint16_t(low));
    blocks_.push_back(std::move(b));
    return std::uint32_t(blocks_.size() - 1);
  }

  void link(const std::vector<std::uint32_t>& numbers) {
    for (std::size_t n = 0; n < numbers.size(); ++n) {
      // Offset 4 links to the previous block and 8 to the next; the ends get kNone.
      set32(blocks_[numbers[n]], 4, n == 0 ? kNone : numbers[n - 1]);
      set32(blocks_[numbers[n]], 8, n + 1 == numbers.size() ? kNone : numbers[n + 1]);
    }
  }

  Level leaves(const std::vector<Key>& keys) {
    Level l;
    std::size_t i = 0;
    // do/while makes at least one leaf even for an empty key list, whose lowest key is then empty.
    do {
      std::string b(size_, '\0');
      // Leaves have no first child.
      set32(b, 0, kNone);
      std::size_t count = 0, low = size_;
      if (i < keys.size()) l.lowest.push_back(keys[i]);
      while (i < keys.size() && add(b, count, low, 8, keys[i])) ++i;
      l.blocks.push_back(finish(std::move(b), count, low));
    } while (i < keys.size());
    if (l.lowest.empty()) l.lowest.push_back({});
    link(l.blocks);
    return l;
  }

  Level inner(const Level& below) {
    Level l;
    std::size_t i = 0;
    while (i < below.blocks.size()) {
      std::string b(size_, '\0');
      // The first child sits at offset 0 without a key. Each further child goes under its lowest
      // key in a 12-byte reference whose last word is the child block. With 128-byte blocks and
      // 8-byte keys, that makes five keys and six children.
      set32(b, 0, below.blocks[i]);
      l.lowest.push_back(below.lowest[i]);
      ++i;
      std::size_t count = 0, low = size_;
      while (i < below.blocks.size() && add(b, count, low, 12, below.lowest[i])) {
        set32(b, 16 + (count - 1) * 12 + 8, below.blocks[i]);
        ++i;
      }
      l.blocks.push_back(finish(std::move(b), count, low));
    }
    link(l.blocks);
    return l;
  }

  std::uint16_t size_;
  std::vector<std::string> blocks_;
};

}  // namespace

std::string pack(std::string_view text) {
  std::string t(text);
  while (t.size() % 3) t += ' ';
  std::string out;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    std::uint16_t w = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      const std::size_t idx = kAlphabet.find(char(upper(std::uint8_t(t[i + j]))));
      w = std::uint16_t(w * 40 + (idx == std::string_view::npos ? 0 : idx));
    }
    put16(out, w);
  }
  return out;
}

std::string record(const Node& n, std::optional<std::uint32_t> dtpOffset) {
  std::string text = n.board + n.sysop + n.city;
  // For V7+, eight upper-case hex digits of the .dtp offset follow the city inside the packed
  // text.
  if (dtpOffset) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", *dtpOffset);
    text += hex;
  }
  const std::string packed = pack(text);
  std::string r;
  put16(r, std::uint16_t(n.address.zone));
  put16(r, std::uint16_t(n.address.net));
  put16(r, std::uint16_t(n.address.node));
  put16(r, std::uint16_t(n.address.point));  // hub node: the point number of a point
  put16(r, 0);                               // call cost
  put16(r, 0);                               // message fee
  put16(r, n.flags);
  r += char(n.modem);
  r += char(n.phone.size());
  r += char(n.password.size());
  r += char(n.board.size());
  r += char(n.sysop.size());
  r += char(n.city.size());
  r += char(packed.size());
  r += char(n.baud300);
  return r + n.phone + n.password + packed;
}

Files write(const std::vector<Node>& nodes, const Options& o) {
  Files f;
  if (o.dtp) {
    // The .dtp head ends with the node count as a word and a zero 32-bit word.
    f.dtp = std::string("\x05\x00\x00\x10\x06", 5);
    put16(f.dtp, std::uint16_t(nodes.size()));
    put32(f.dtp, 0);
  }
  std::vector<Key> byAddress, byName;
  for (const Node& n : nodes) {
    std::optional<std::uint32_t> dtpAt;
    if (o.dtp) {
      // A record's .dtp offset is the start of its entry: 16 zero bytes (22 for a node with point
      // 0), a word with the line length plus one, and the line with a closing NUL.
      dtpAt = std::uint32_t(f.dtp.size());
      f.dtp += std::string(16, '\0');
      if (n.address.point == 0) f.dtp += std::string(6, '\0');
      put16(f.dtp, std::uint16_t(n.line.size() + 1));
      f.dtp += n.line;
      f.dtp += '\0';
    }
    const auto at = std::uint32_t(f.dat.size());
    f.datOffsets.push_back(at);
    f.dat += record(n, dtpAt);
    std::string key;
    put16(key, std::uint16_t(n.address.zone));
    put16(key, std::uint16_t(n.address.net));
    put16(key, std::uint16_t(n.address.node));
    // With sixByteKeys, a node with point 0 drops its point word.
    if (!o.sixByteKeys || n.address.point != 0) put16(key, std::uint16_t(n.address.point));
    byAddress.push_back({key, at});
    byName.push_back({turn_name(n.sysop), at});
  }
  // Reads the address words as signed, takes a missing point word as 0, and breaks ties on the
  // .dat offset. That way six- and eight-byte keys of the same address sort consistently.
  auto addrOf = [](const Key& k) {
    auto g = [&](std::size_t i) { return i + 2 <= k.bytes.size() ? le::gets16(reinterpret_cast<const std::uint8_t*>(k.bytes.data()) + i) : std::int16_t(0); };
    return std::make_tuple(g(0), g(2), g(4), g(6), k.data);
  };
  std::stable_sort(byAddress.begin(), byAddress.end(), [&](const Key& a, const Key& b) { return addrOf(a) < addrOf(b); });
  std::stable_sort(byName.begin(), byName.end(), [](const Key& a, const Key& b) {
    if (nameLess(a.bytes, b.bytes)) return true;
    if (nameLess(b.bytes, a.bytes)) return false;
    return a.data < b.data;
  });
  f.ndx = IndexBuilder(o.blockSize).build(byAddress);
  f.sdx = IndexBuilder(o.blockSize).build(byName);
  return f;
}

void save(const Files& f, const std::string& dir, const std::string& base) {
  auto put = [&](const std::string& ext, const std::string& bytes) {
    // A temporary stream writes the bytes; failures are not checked.
    std::ofstream(dir + "/" + base + ext, std::ios::binary) << bytes;
  };
  put(".dat", f.dat);
  put(".ndx", f.ndx);
  put(".sdx", f.sdx);
  // The .dtp file is written only when write made one.
  if (!f.dtp.empty()) put(".dtp", f.dtp);
}

}  // namespace v7test
