/*
 * Converts the 14-byte index record to and from its stored form, with every 16-bit field
 * big-endian and pos split into its low half and then its high half. It also supplies the two
 * orders the index files are kept in, plus the name turning that builds user keys. Because the
 * address comes first and is big-endian, a bytewise compare of the first 8 bytes orders
 * non-negative zone, net, node and point numerically.
 */
#include "bp/nodeidx.h"

#include <algorithm>

namespace {

void put_be16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

std::uint16_t get_be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// Returns the difference of the first unequal byte within the first min(sizes, max) bytes, or 0
// when one span is a prefix of the other. So a 5-byte key equal to the start of a 14-byte key
// compares equal.
int bytes_comp(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t max) {
  const std::size_t n = std::min({a.size(), b.size(), max});
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] - b[i];
  return 0;
}

// Only a-z are changed; bytes 80h-FFh keep their value.
int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

}  // namespace

// For example, pos 00012345h is stored as bytes 23 45 at offset 10 and 00 01 at offset 12.
std::array<std::uint8_t, kNodeIdxSize> encode_nodeidx(const nodeidxrec& r) {
  std::array<std::uint8_t, kNodeIdxSize> out{};
  put_be16(&out[0], static_cast<std::uint16_t>(r.zone));
  put_be16(&out[2], static_cast<std::uint16_t>(r.net));
  put_be16(&out[4], static_cast<std::uint16_t>(r.node));
  put_be16(&out[6], static_cast<std::uint16_t>(r.point));
  put_be16(&out[8], r.status);
  const auto pos = static_cast<std::uint32_t>(r.pos);
  put_be16(&out[10], static_cast<std::uint16_t>(pos));
  put_be16(&out[12], static_cast<std::uint16_t>(pos >> 16));
  return out;
}

nodeidxrec decode_nodeidx(std::span<const std::uint8_t> in) {
  nodeidxrec r;
  r.zone = static_cast<std::int16_t>(get_be16(&in[0]));
  r.net = static_cast<std::int16_t>(get_be16(&in[2]));
  r.node = static_cast<std::int16_t>(get_be16(&in[4]));
  r.point = static_cast<std::int16_t>(get_be16(&in[6]));
  r.status = get_be16(&in[8]);
  r.pos = static_cast<std::int32_t>(std::uint32_t{get_be16(&in[10])} |
                                    std::uint32_t{get_be16(&in[12])} << 16);
  return r;
}

int addr_comp(const EntryView& a, const EntryView& b) {
  return bytes_comp(a.key, b.key, kNodeIdxAddrSize);
}

// Because the names are compared only over the shorter length, the typed name "SMITH" equals a
// stored "Smith, John". Ties, such as one sysop at several addresses, are ordered by the address
// bytes of the data.
int user_comp(const EntryView& a, const EntryView& b) {
  const std::size_t n = std::min(a.key.size(), b.key.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = ascii_upper(a.key[i]), cb = ascii_upper(b.key[i]);
    if (ca != cb) return ca - cb;
  }
  return bytes_comp(a.data, b.data, kNodeIdxAddrSize);
}

// Only blanks are trimmed and split on, not tabs. Inner runs are kept: "Ann  Lee" gives "Lee, Ann
// " with a trailing blank.
std::string turn_name(std::string_view name) {
  const std::size_t b = name.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  name = name.substr(b, name.find_last_not_of(' ') - b + 1);
  const std::size_t last = name.rfind(' ');
  if (last == std::string_view::npos) return std::string(name);
  std::string out(name.substr(last + 1));
  out += ", ";
  out += name.substr(0, last);
  return out;
}
