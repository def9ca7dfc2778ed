// Shared pieces of the importer tests: a byte buffer that fixtures are
// written into at the offsets of a tosser's layout, and one line per
// imported area so that a table can say what a fixture must give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/le.h"
#include "editor/config/area.h"

namespace importtest {

// A file image of a fixed size, zero-filled, written field by field.
struct Image {
  explicit Image(std::size_t size) : bytes(size, 0) {}
  Image& u8(std::size_t off, std::uint8_t v) {
    bytes.at(off) = v;
    return *this;
  }
  Image& u16(std::size_t off, std::uint16_t v) {
    le::put16(&bytes.at(off + 1) - 1, v);
    return *this;
  }
  Image& u32(std::size_t off, std::uint32_t v) {
    le::put32(&bytes.at(off + 3) - 3, v);
    return *this;
  }
  // A NUL-terminated text (the NUL is the zero already there).
  Image& text(std::size_t off, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) bytes.at(off + i) = static_cast<std::uint8_t>(s[i]);
    return *this;
  }
  // A length-prefixed text.
  Image& ptext(std::size_t off, std::string_view s) {
    u8(off, static_cast<std::uint8_t>(s.size()));
    return text(off + 1, s);
  }
  // Zone, net, node, point.
  Image& addr(std::size_t off, int zone, int net, int node, int point = 0) {
    return u16(off, static_cast<std::uint16_t>(zone))
        .u16(off + 2, static_cast<std::uint16_t>(net))
        .u16(off + 4, static_cast<std::uint16_t>(node))
        .u16(off + 6, static_cast<std::uint16_t>(point));
  }
  Image& append(const Image& other) {
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    return *this;
  }
  std::string str() const { return std::string(bytes.begin(), bytes.end()); }
  std::vector<std::uint8_t> bytes;
};

// "TAG|description|path|board|group|type|address|area text" of one area
// ("#n" for a numbered group, the character otherwise; type in hex; the
// area text only when its source is the definition); "--text" for a
// separator.
std::string describe(const AreaRecord& a);
// describe() of every entry of the area list, in order.
std::vector<std::string> describeAll();
// The address list, each as getaddress writes it.
std::vector<std::string> addressTexts();

}  // namespace importtest
