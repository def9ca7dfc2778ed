// The compiled nodelist of kvnc: nodelist.kvn names the source nodelists,
// nodelist.kvi lists every system by address and userlist.kvi by sysop
// name; each index entry points into its source nodelist, whose line gives
// the rest.
//
// Positions: key = the index entry's key bytes followed by its data bytes,
// a = the key's length. The index files are read through the B-tree
// module, whose block cache is shared: one compiled nodelist is open at a
// time. A damaged index is a fatal error there, as for every index file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bp/bplus.h"
#include "common/fileio.h"
#include "editor/nodelist/entry.h"

namespace nodelist {

// At most this many records of nodelist.kvn are read.
inline constexpr int kMaxSourceLists = 30;
// Bytes of a nodelist line read from its system-name field.
inline constexpr std::size_t kLineRead = 200;

class CompiledNodelist : public NodelistBackend {
 public:
  // Opens the three files in dir; none when nodelist.kvn or an index cannot
  // be opened. Source nodelists that cannot be opened only leave their
  // entries without line.
  static std::unique_ptr<CompiledNodelist> open(const std::string& dir);
  ~CompiledNodelist() override;

  std::optional<NodePos> locate(std::string_view text, bool byAddress) override;
  std::optional<NodePos> first(bool byAddress) override;
  std::optional<NodePos> last(bool byAddress) override;
  std::optional<NodePos> next(const NodePos& p) override;
  std::optional<NodePos> prev(const NodePos& p) override;
  NodeEntry entry(const NodePos& p) override;

  // The source nodelists as nodelist.kvn names them.
  const std::vector<std::string>& sourceNames() const { return names_; }

 private:
  CompiledNodelist() = default;
  IX_DESC& index(bool byAddress) { return byAddress ? nodeIx_ : userIx_; }
  // The position of the index entry e.
  static NodePos posOf(const ENTRY& e, bool byAddress);
  // Puts the index cursor on the entry at p; false when it is gone.
  bool seek(const NodePos& p, ENTRY& e);
  // Reads the line of the source nodelist at offset pos into e.
  void readLine(NodeEntry& e, std::uint16_t list, std::int32_t pos);

  std::vector<std::string> names_;
  std::vector<File> sources_;  // closed where the list could not be opened
  IX_DESC nodeIx_;
  IX_DESC userIx_;
  bool nodeOpen_ = false;
  bool userOpen_ = false;
};

}  // namespace nodelist
