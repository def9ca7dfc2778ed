/*
 * Reads and writes tag files. A file holds a "; " description line followed by one tag per line.
 * tagFileDescription reads only that first line. loadTagFile matches later lines against
 * upper-cased area tags and sets the tagged flag. saveTagFile writes the same layout back, so a
 * saved file loads again unchanged.
 */
#include "editor/config/tagfile.h"

#include <unordered_map>

#include "common/fileops.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "common/textfile.h"

namespace {

constexpr std::size_t kMaxDescription = 250;
constexpr std::size_t kMaxTagLine = 80;

}  // namespace

std::string tagFilePath(const std::string& dataDir, unsigned slot) {
  // Example: slot 3 gives "korved3.tag" joined to dataDir; the slot is not checked against
  // kTagFileSlots.
  return joinPath(dataDir, "korved" + std::to_string(slot) + ".tag");
}

std::optional<std::string> tagFileDescription(const std::string& path) {
  TextReader in(path);
  if (!in.isOpen()) return std::nullopt;
  std::string line;
  // A file that opens but is empty gives an empty description, not none.
  if (!in.readLine(line)) return std::string();
  // The cut comes before the ";" is removed, so the result is at most 250 characters.
  if (line.size() > kMaxDescription) line.resize(kMaxDescription);
  if (!line.empty() && line[0] == ';') line.erase(0, line.size() > 1 && line[1] == ' ' ? 2 : 1);
  return line;
}

bool loadTagFile(const std::string& path, std::vector<AreaRecord>& areas) {
  TextReader in(path);
  if (!in.isOpen()) return false;
  // A multimap, so every area carrying a tag gets tagged, duplicates included.
  std::unordered_multimap<std::string, std::size_t> byTag;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // Flags are cleared only once the file is open, so a failed open leaves every area as it was.
    areas[i].flags &= static_cast<std::uint8_t>(~areaflag::kTagged);
    if (!areas[i].isSeparator()) byTag.emplace(upperAscii(areas[i].tag), i);
  }
  std::string line;
  while (in.readLine(line)) {
    if (line.size() > kMaxTagLine) line.resize(kMaxTagLine);
    // find_first_of gives npos when none is found, and min then keeps the whole line. Example:
    // "ECHO1 ; x" gives "ECHO1". The description line starts with ";", becomes empty and is
    // skipped.
    line.resize(std::min(line.size(), line.find_first_of(" \t;")));
    if (line.empty()) continue;
    const auto [first, last] = byTag.equal_range(upperAscii(line));
    for (auto it = first; it != last; ++it) areas[it->second].flags |= areaflag::kTagged;
  }
  return true;
}

bool saveTagFile(const std::string& path, const std::string& description, const std::vector<AreaRecord>& areas) {
  // The "; " prefix is the one tagFileDescription strips again.
  std::string text = "; " + description + "\n";
  for (const AreaRecord& a : areas)
    if (!a.isSeparator() && (a.flags & areaflag::kTagged)) text += a.tag + "\n";
  return writeWholeFile(path, text);
}
