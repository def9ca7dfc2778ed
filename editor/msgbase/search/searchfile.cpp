/*
 * Stores one search (description, settings, groups) as a byte file per slot and reads it back,
 * checking every length against the bytes present. encodeSearchFile builds the layout, and
 * decodeSearchFile parses it, returning what it has decoded wherever the data runs out.
 * loadSearchFile and saveSearchFile wrap these around whole-file reads and writes, while
 * searchSlotDescription reads only the head for the slot menu.
 */
#include "editor/msgbase/search/searchfile.h"

#include <fcntl.h>

#include <algorithm>

#include "common/fileio.h"
#include "common/fileops.h"
#include "common/le.h"
#include "common/pathres.h"

std::string searchFilePath(std::string_view dataDir, unsigned slot) {
  // Slot 3 gives "korved3.smr" inside the data directory.
  return joinPath(dataDir, "korved" + std::to_string(slot) + ".smr");
}

std::string encodeSearchFile(const SearchFile& f) {
  // Cutting at 56 keeps the length within one byte and within what decodeSearchFile accepts.
  const std::size_t l = std::min(f.description.size(), kMaxSearchDescription);
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(l));
  out.insert(out.end(), f.description.begin(), f.description.begin() + static_cast<std::ptrdiff_t>(l));
  std::uint8_t settings[SearchSettings::kSize];
  f.settings.encodeTo(settings);
  out.insert(out.end(), settings, settings + SearchSettings::kSize);
  // Counts are clamped to 0xFFFF to fit their 16-bit fields; groups or entries beyond that are not
  // written.
  const std::size_t groups = std::min<std::size_t>(f.groups.size(), 0xFFFF);
  std::uint8_t count[2];
  le::put16(count, static_cast<std::uint16_t>(groups));
  out.insert(out.end(), count, count + 2);
  for (std::size_t g = 0; g < groups; ++g) {
    const SearchGroup& group = f.groups[g];
    const std::size_t entries = std::min<std::size_t>(group.size(), 0xFFFF);
    le::put16(count, static_cast<std::uint16_t>(entries));
    out.insert(out.end(), count, count + 2);
    std::uint8_t entry[SearchEntry::kSize];
    for (std::size_t e = 0; e < entries; ++e) {
      group[e].encodeTo(entry);
      out.insert(out.end(), entry, entry + SearchEntry::kSize);
    }
  }
  return std::string(out.begin(), out.end());
}

std::optional<SearchFile> decodeSearchFile(std::span<const std::uint8_t> bytes, std::size_t areaCount) {
  if (bytes.empty()) return std::nullopt;
  const std::size_t l = bytes[0];
  // Either a length above 56 or a description cut short rejects the whole file: a first byte of 10
  // followed by only 5 bytes gives none.
  if (l > kMaxSearchDescription || bytes.size() < 1 + l) return std::nullopt;
  SearchFile f;
  f.description.assign(reinterpret_cast<const char*>(bytes.data() + 1), l);
  std::span<const std::uint8_t> rest = bytes.subspan(1 + l);
  // The file loads with hasSettings false, default settings and no groups.
  if (rest.size() < SearchSettings::kSize) return f;
  f.settings = SearchSettings::decode(rest.data());
  f.hasSettings = true;
  // An index of 7 with 5 areas becomes -1; with no areas at all, every index does.
  if (f.settings.targetArea < 0 || static_cast<std::size_t>(f.settings.targetArea) >= areaCount)
    f.settings.targetArea = -1;
  rest = rest.subspan(SearchSettings::kSize);
  if (rest.size() < 2) return f;
  const std::size_t groups = le::get16(rest.data());
  rest = rest.subspan(2);
  // The walk ends early when fewer than 2 bytes remain for an entry count.
  for (std::size_t g = 0; g < groups && rest.size() >= 2; ++g) {
    // The counts promise what the file may not hold: only entries that are
    // there are read.
    const std::size_t entries = std::min<std::size_t>(le::get16(rest.data()), (rest.size() - 2) / SearchEntry::kSize);
    // A count of 10 with 152 bytes from the count on reads (152 - 2) / 72 = 2 entries.
    rest = rest.subspan(2);
    SearchGroup group;
    group.reserve(entries);
    for (std::size_t e = 0; e < entries; ++e) {
      group.push_back(SearchEntry::decode(rest.data()));
      rest = rest.subspan(SearchEntry::kSize);
    }
    // A group without entries can never match; the list never holds one.
    if (!group.empty()) f.groups.push_back(std::move(group));
  }
  return f;
}

std::optional<std::string> searchSlotDescription(std::string_view path) {
  File file = File::open(path, O_RDONLY);
  if (!file) return std::nullopt;
  // One read fills at most 51 bytes, enough for the length byte and a description of up to 50
  // characters.
  std::uint8_t head[1 + kShownSearchDescription];
  const std::ptrdiff_t got = file.read(head);
  // A file that exists but is too short, or whose length byte exceeds 50, shows empty instead of
  // none; a length of 53 shows empty though a load accepts it.
  if (got < 1 || head[0] > kShownSearchDescription || got < 1 + head[0]) return std::string();
  return std::string(reinterpret_cast<const char*>(head + 1), head[0]);
}

std::optional<SearchFile> loadSearchFile(std::string_view path, std::size_t areaCount) {
  std::string data;
  if (!readWholeFile(path, data)) return std::nullopt;
  return decodeSearchFile({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, areaCount);
}

bool saveSearchFile(std::string_view path, const SearchFile& f) {
  return writeWholeFile(path, encodeSearchFile(f));
}
