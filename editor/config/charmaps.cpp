/*
 * Loads the two charset map files into the process-wide CharMaps and finds the map for a charset
 * value. load fills the read lists from readmaps.dat, then the write lists from writmaps.dat,
 * taking each file from the data directory first and the fallback second. The find functions split
 * the value into blank-separated words and search the lists in a level-dependent order. They
 * return pointers into the vectors, which stay valid until the next load replaces them.
 * loadCharMaps is the start-up entry, and charsetLevel picks the level written next to a map's
 * target name.
 */
#include "editor/config/charmaps.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/pathres.h"
#include "common/fileio.h"
#include "common/strutil.h"
#include "editor/config/settings.h"
#include "editor/tui/program.h"
#include "editor/tui/terminal.h"

namespace {

// The blank-separated word number n of text (0 = first); empty when absent.
std::string_view word(std::string_view text, int n) {
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && isSpaceAscii(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !isSpaceAscii(text[end])) ++end;
    // Each pass skips blanks, measures one word, and returns it when it is number n; running out
    // of text returns an empty view. Example: word("LATIN-1 2", 1) passes over "LATIN-1" and
    // returns "2".
    if (n-- == 0 || at == end) return text.substr(at, end - at);
    at = end;
  }
}

// Charset names match on their first 8 characters, in any case.
bool sameName(std::string_view name, std::string_view mapName) {
  // Only the first 8 characters count, so "LATIN-1X9" matches "latin-1x"; a shorter view is kept
  // whole by substr.
  return iequals(name.substr(0, charmapfile::kNameSize), mapName.substr(0, charmapfile::kNameSize));
}

const CharMap* findBySource(const std::vector<CharMap>& maps, std::string_view name) {
  for (const CharMap& m : maps)
    if (sameName(name, m.source)) return &m;
  return nullptr;
}

const CharMap* findByTarget(const std::vector<CharMap>& maps, std::string_view name) {
  for (const CharMap& m : maps)
    if (sameName(name, m.target)) return &m;
  return nullptr;
}

// The level word of a charset value: 2 when absent (the same search as
// level 2), -1 when not a plain decimal number of a sensible size.
int levelWord(std::string_view text) {
  if (text.empty()) return 2;
  // Allowing at most five digits keeps the value at or below 99999, well within int.
  if (text.size() > 5) return -1;
  int level = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    level = level * 10 + (c - '0');
  }
  return level;
}

// Appends the maps of the file name in dir, else in fallback; false when its
// header is bad.
bool loadFile(std::string_view dir, std::string_view fallback, std::string_view name,
              std::vector<CharMap>& level1, std::vector<CharMap>& level2) {
  std::string bytes;
  // The fallback directory is read only when the data-directory read fails and a fallback was
  // given.
  const bool found = readWholeFile(joinPath(dir, name), bytes) ||
                     (!fallback.empty() && readWholeFile(joinPath(fallback, name), bytes));
  if (!found) return true;  // a missing file means no maps
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The file's bytes are viewed as unsigned without copying for parseMapFile.
  return parseMapFile(std::span<const std::uint8_t>(data, bytes.size()), level1, level2);
}

}  // namespace

CharMaps::LoadStatus CharMaps::load(std::string_view dataDir, std::string_view fallbackDir) {
  *this = CharMaps{};
  // All lists were cleared first, so a bad readmaps.dat ends with all four empty and writmaps.dat
  // unread.
  if (!loadFile(dataDir, fallbackDir, "readmaps.dat", readLevel1, readLevel2)) {
    *this = CharMaps{};
    return LoadStatus::kBadReadFile;
  }
  // A bad writmaps.dat clears only the write lists; the read maps already loaded stay, though the
  // status reports the failure.
  if (!loadFile(dataDir, fallbackDir, "writmaps.dat", writeLevel1, writeLevel2)) {
    writeLevel1.clear();
    writeLevel2.clear();
    return LoadStatus::kBadWriteFile;
  }
  return LoadStatus::kOk;
}

bool isLocalCharset(std::string_view value) {
  return istartsWith(word(value, 0), charmapfile::kLocalCharset);
}

const CharMap* CharMaps::findReadMap(std::string_view value) const {
  const std::string_view name = word(value, 0);
  if (name.empty() || isLocalCharset(name)) return nullptr;
  // Examples: "LATIN-1 2" and "LATIN-1" both give 2 and search level 2 first, "LATIN-1 1" searches
  // level 1 first, and "LATIN-1 3" or "LATIN-1 x" finds no map.
  switch (levelWord(word(value, 1))) {
    case 1:
      if (const CharMap* m = findBySource(readLevel1, name)) return m;
      return findBySource(readLevel2, name);
    case 2:
      if (const CharMap* m = findBySource(readLevel2, name)) return m;
      return findBySource(readLevel1, name);
    default:
      return nullptr;
  }
}

const CharMap* CharMaps::findWriteMap(std::string_view name) const {
  const std::string_view first = word(name, 0);
  // Any level word after the name is ignored for write maps.
  if (first.empty() || isLocalCharset(first)) return nullptr;
  if (const CharMap* m = findByTarget(writeLevel2, first)) return m;
  return findByTarget(writeLevel1, first);
}

std::string_view mapFileName(CharMaps::LoadStatus status) {
  switch (status) {
    case CharMaps::LoadStatus::kBadReadFile: return "readmaps.dat";
    case CharMaps::LoadStatus::kBadWriteFile: return "writmaps.dat";
    case CharMaps::LoadStatus::kOk: break;
  }
  // Reached only for kOk, which names no file.
  return {};
}

CharMaps& charMaps() {
  // Built on first call and shared by every caller for the rest of the run.
  static CharMaps maps;
  return maps;
}

void loadCharMaps(std::string_view dataDir) {
  const CharMaps::LoadStatus status = charMaps().load(dataDir, pristineDir);
  if (status == CharMaps::LoadStatus::kOk) return;
  // The terminal is handed back before printing, so the message appears on a normal screen rather
  // than inside the editor's display.
  tui::ttyRestore();
  const std::string message =
      "Invalid charset translation file " + std::string(mapFileName(status)) + ".\n";
  std::fputs(message.c_str(), stdout);
  std::fflush(stdout);
  std::exit(-1);
}

void loadCharMaps() { loadCharMaps(config().dataDir); }

unsigned charsetLevel(const CharMap& map) {
  struct Known {
    std::string_view name;
    unsigned level;
  };
  static constexpr Known kKnown[] = {
      {"ASCII", 1}, {"LATIN-1", 2}, {"MAC", 2}, {"SWEDISH", 1}, {"VT100", 1}};
  // A known target name, compared whole and in any case, overrides the level stored in the map
  // file.
  for (const Known& k : kKnown)
    if (iequals(map.target, k.name)) return k.level;
  return map.level;
}
