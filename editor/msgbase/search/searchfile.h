// The stored searches: one file per slot, "<data dir>/korved<slot>.smr".
//
//   [0]          description length L
//   [1..L]       description, no terminator
//   [1+L..]      search settings (267 bytes)
//   [268+L..]    group count G (LE 16)
//   then G times: entry count E (LE 16), E search entries of 72 bytes
//
// Files come from disk and may be damaged or made by hand: loading trusts
// none of the texts or counts in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/msgbase/search/msgsearch.h"

inline constexpr unsigned kSearchSlots = 15;
// The longest description the save prompt takes and a load accepts.
inline constexpr std::size_t kMaxSearchDescription = 56;
// The longest description the slot menu shows; longer ones show empty.
inline constexpr std::size_t kShownSearchDescription = 50;

struct SearchFile {
  std::string description;
  bool hasSettings = false;  // false: the file ended before its settings
  SearchSettings settings;
  std::vector<SearchGroup> groups;
};

// The path of a slot's file in the data directory.
std::string searchFilePath(std::string_view dataDir, unsigned slot);

// The bytes of a search file (the description cut at kMaxSearchDescription).
std::string encodeSearchFile(const SearchFile& f);

// Decodes a search file; none when its description is longer than
// kMaxSearchDescription or cut short. A file that ends before the settings
// or the group count loads with no groups; the group and entry counts are
// bounded by the bytes that are really there (a short last group keeps the
// entries it holds; a group without entries is dropped). A target area index outside 0..areaCount-1 becomes -1.
std::optional<SearchFile> decodeSearchFile(std::span<const std::uint8_t> bytes, std::size_t areaCount);

// The description the slot menu shows: none for a missing file; empty for
// a file whose description is longer than kShownSearchDescription or cut.
std::optional<std::string> searchSlotDescription(std::string_view path);

// Loads a slot's file; none when it is missing or unreadable as a search.
std::optional<SearchFile> loadSearchFile(std::string_view path, std::size_t areaCount);

// Writes the file through a temporary file renamed into place; false when
// it could not be written (the old file then stays as it was).
bool saveSearchFile(std::string_view path, const SearchFile& f);
