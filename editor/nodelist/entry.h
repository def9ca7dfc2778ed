// What the nodelist lookup shows of one listed system, and the interface
// every kind of nodelist offers the lookup window.
//
// A backend lists its entries in one or two orders (by sysop name, by
// address) and walks them from a position it hands out; positions are
// values, so the window can keep one per shown row and step from any of
// them without the backend keeping a cursor for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/addrmisc.h"

namespace nodelist {

// Widths the entry's texts are cut to.
inline constexpr std::size_t kSystemMax = 39;
inline constexpr std::size_t kLocationMax = 39;
inline constexpr std::size_t kSysopMax = 35;
inline constexpr std::size_t kPhoneMax = 39;
inline constexpr std::size_t kBaudMax = 11;  // before the "," that follows it
inline constexpr std::size_t kFlagsMax = 59;
// The text of every field of an entry whose line could not be read.
inline constexpr std::string_view kNotAvailable = "n/a";

struct NodeEntry {
  aka address{};
  std::string name;      // the sysop as the order lists it (cut to kSysopMax)
  bool lineRead = false;  // false: the texts below are "n/a"
  std::string system;    // system name
  std::string location;
  std::string sysop;     // sysop name as the line writes it
  std::string phone;
  std::string baud;      // baud rate followed by ","
  std::string flags;

  // Every text of the line set to "n/a", lineRead cleared.
  void setNotAvailable();
  // The name the caller gets: the line's sysop when it was read, else the
  // index name ("Public, John Q" turned back into "John Q Public").
  std::string chosenName() const;
};

// Where an entry stands in one order of a backend. The meaning of the
// numbers and bytes is the backend's own.
struct NodePos {
  bool byAddress = false;
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::string key;
  friend bool operator==(const NodePos&, const NodePos&) = default;
};

class NodelistBackend {
 public:
  virtual ~NodelistBackend() = default;
  // The first entry not sorting before text in the order of the mode
  // (byAddress: text is a valid address); none when every entry sorts
  // before it or the list is empty.
  virtual std::optional<NodePos> locate(std::string_view text, bool byAddress) = 0;
  // First and last entry of the order; none for an empty list.
  virtual std::optional<NodePos> first(bool byAddress) = 0;
  virtual std::optional<NodePos> last(bool byAddress) = 0;
  // The entry after / before p in its order; none at the end.
  virtual std::optional<NodePos> next(const NodePos& p) = 0;
  virtual std::optional<NodePos> prev(const NodePos& p) = 0;
  // The entry at p, its line read where the nodelist has one.
  virtual NodeEntry entry(const NodePos& p) = 0;
};

// Helpers of the backends.
// text cut to at most max bytes.
std::string cut(std::string_view text, std::size_t max);
// text with every "_" turned into a blank, cut to max.
std::string blanked(std::string_view text, std::size_t max);
// Fills system, location, sysop, phone, baud and flags from a nodelist line
// that starts at its system-name field (comma-separated, the flags being
// the rest of the line), and sets lineRead. The line ends at CR or LF.
void fillFromLine(NodeEntry& e, std::string_view line);

}  // namespace nodelist
