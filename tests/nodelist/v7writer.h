// A Version 7 nodelist writer for the tests: the .dat records, both
// indexes and the .dtp file, from a list of systems. Blocks are small so
// that a few dozen systems fill several leaves and two index levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/addrmisc.h"

namespace v7test {

struct Node {
  aka address{};
  std::string board, sysop, city, phone, password;
  std::uint16_t flags = 0;
  std::uint8_t modem = 0;
  std::uint8_t baud300 = 0;  // baud rate / 300
  std::string line;          // the nodelist line for the .dtp file
};

struct Options {
  std::uint16_t blockSize = 128;
  bool dtp = true;            // a V7+ nodelist: .dtp file and offsets in the records
  bool sixByteKeys = false;   // address keys without point for point 0
};

struct Files {
  std::string dat, ndx, sdx, dtp;
  std::vector<std::uint32_t> datOffsets;  // of each node, in the order given
};

// The packed words of a text (upper-cased, filled with blanks to a
// multiple of three characters).
std::string pack(std::string_view text);
// One .dat record.
std::string record(const Node& n, std::optional<std::uint32_t> dtpOffset);
Files write(const std::vector<Node>& nodes, const Options& o = {});
// Writes the files as <dir>/<base>.dat, .ndx, .sdx and (when made) .dtp.
void save(const Files& f, const std::string& dir, const std::string& base);

// Block n of an index file, for tests that damage it.
inline std::size_t blockAt(const std::string& index, std::uint32_t n) {
  return std::size_t(n) * (std::uint8_t(index[0]) | std::uint8_t(index[1]) << 8);
}

}  // namespace v7test
