// A user list: a text file of equally long lines sorted by name without
// regard to case, such as
//
//   Public, John Q                       2:240/12
//
// The record length is the length of the first line with its line end;
// the records are the file's size divided by it. A line gives its entry
// so: the address is its last word that is a valid address (none: the
// entry has no address), the name is the text before that word with the
// blanks around it dropped (the whole line without address). The file is
// searched by name; a search text that is an address looks for the first
// line with that address (the file is not in address order), and by name
// when no line has it.
//
// Positions: a = record number.
#pragma once

#include <memory>
#include <string>

#include "common/fileio.h"
#include "editor/nodelist/entry.h"

namespace nodelist {

// Usable record lengths, line end included.
inline constexpr std::int64_t kUserRecordMin = 10;
inline constexpr std::int64_t kUserRecordMax = 98;

class UserList : public NodelistBackend {
 public:
  // Opens the file; none when it cannot be read or its first line is
  // shorter than kUserRecordMin or longer than kUserRecordMax.
  static std::unique_ptr<UserList> open(const std::string& path);

  std::optional<NodePos> locate(std::string_view text, bool byAddress) override;
  std::optional<NodePos> first(bool byAddress) override;
  std::optional<NodePos> last(bool byAddress) override;
  std::optional<NodePos> next(const NodePos& p) override;
  std::optional<NodePos> prev(const NodePos& p) override;
  NodeEntry entry(const NodePos& p) override;

  std::int64_t recordLength() const { return recordLength_; }
  std::int64_t records() const { return records_; }
  // The text of record n up to its line end (empty when unreadable).
  std::string record(std::int64_t n);
  // The entry a line gives (name and address; no nodelist fields).
  static NodeEntry entryOfLine(std::string_view line);

 private:
  UserList() = default;
  static NodePos at(std::int64_t n);

  File file_;
  std::int64_t recordLength_ = 0;
  std::int64_t records_ = 0;
};

}  // namespace nodelist
