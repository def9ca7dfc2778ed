// A Version 7 nodelist: the data records (.dat), the index by address
// (.ndx), the index by sysop name (named freely) and, when the nodelist has
// one, the .dtp file with each system's nodelist line.
//
// The .dtp file starts with its control part: 0 size of the control part
// (u16), 2 version (u8), 3 size of every entry's fixed link part (u8), 4
// size of the downlink part that follows it in a node's (not a point's)
// entry (u8). An entry: the link part, the downlink part, the length of
// the line (u16), then the line as the nodelist writes it, without line
// end, ending with a 0 byte.
//
// Positions: a = leaf of the index's chain, b = key within it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/fileio.h"
#include "editor/nodelist/entry.h"
#include "editor/nodelist/v7/v7index.h"
#include "editor/nodelist/v7/v7record.h"

namespace nodelist {

// The texts of the node-flag bits and of the modem-type bits.
using FlagNames = std::array<std::string, 16>;

class V7Nodelist : public NodelistBackend {
 public:
  // Opens "<dir>/<data>.dat", "<dir>/<data>.ndx", "<dir>/<sysopIndex>"
  // (".ndx" added when it has no extension) and "<dir>/<data>.dtp"; none
  // when the .dat file or an index cannot be opened or an index is
  // damaged. Without .dtp the entries show what the records hold.
  static std::unique_ptr<V7Nodelist> open(const std::string& dir, const std::string& data,
                                          const std::string& sysopIndex, const FlagNames& nodeFlags,
                                          const FlagNames& modemFlags);

  std::optional<NodePos> locate(std::string_view text, bool byAddress) override;
  std::optional<NodePos> first(bool byAddress) override;
  std::optional<NodePos> last(bool byAddress) override;
  std::optional<NodePos> next(const NodePos& p) override;
  std::optional<NodePos> prev(const NodePos& p) override;
  NodeEntry entry(const NodePos& p) override;

  bool hasDtp() const { return dtp_.isOpen(); }
  // The flags text of node-flag and modem-type bits through the tables.
  static std::string flagsText(std::uint16_t nodeFlags, std::uint8_t modemType, const FlagNames& nodeNames,
                               const FlagNames& modemNames);

 private:
  V7Nodelist() = default;
  V7Index& index(bool byAddress) { return byAddress ? ndx_ : sdx_; }
  static std::optional<NodePos> posOf(std::optional<V7Spot> s, bool byAddress);
  // The nodelist line of a record's .dtp entry; empty when there is none.
  std::string dtpLine(std::uint32_t offset, bool point);

  File dat_;
  File dtp_;
  std::int64_t datSize_ = 0;
  std::int64_t dtpSize_ = 0;
  std::uint8_t dtpLinkSize_ = 0;
  std::uint8_t dtpDownSize_ = 0;
  V7Index ndx_;
  V7Index sdx_;
  FlagNames nodeNames_;
  FlagNames modemNames_;
};

}  // namespace nodelist
