/*
 * Picks the origin, tagline and tear line texts that a compose puts in its header, from the area's
 * lists of entries. An entry is either literal text or a file from which a random line is taken. A
 * stored picker position (1-based, 0 meaning random) selects a fixed entry; otherwise one is drawn
 * from the given source or from std::rand. The pick list functions build the rows a picker shows,
 * with the random label in row 0, and turn a chosen row back into a stored position or its text.
 */
#include "editor/compose/template/choose.h"

#include <cstdlib>
#include <map>

#include "editor/compose/template/template.h"
#include "editor/tui/language.h"
#include "editor/tui/program.h"

namespace {

// Longest text a file entry gives before the header's cut.
constexpr std::size_t kFileLineMax = 249;
constexpr std::string_view kTaglineLead = "... ";

// An empty RandomSource falls back to std::rand.
std::uint32_t draw(const RandomSource& rnd) { return rnd ? rnd() : static_cast<std::uint32_t>(std::rand()); }

// The line counts of the list files, counted once per run.
std::int32_t& cachedCount(const std::string& path) {
  // Kept per path for the program's lifetime. A new path starts at 0, and the count is passed by
  // reference to randomFileLine.
  static std::map<std::string, std::int32_t> counts;
  return counts[path];
}

std::string cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The entry of the area's choice, or a random one; null for an empty list.
const AreaTextEntry* chosenOrRandom(const AreaRecord& area, PickKind kind, const RandomSource& rnd) {
  const std::span<const AreaTextEntry> entries = pickEntries(area, kind);
  if (entries.empty()) return nullptr;
  const std::int32_t pos = area.pickerPositions[static_cast<int>(kind)];
  // Positions are 1-based: position 3 with 5 entries gives entries[2]. A position of 0, a negative
  // one, or one past the end draws a random entry.
  if (pos > 0 && static_cast<std::size_t>(pos) <= entries.size()) return &entries[static_cast<std::size_t>(pos) - 1];
  return &entries[draw(rnd) % entries.size()];
}

std::string taglineOf(const AreaTextEntry& e, const RandomSource& rnd) {
  return std::string(kTaglineLead) + entryText(e, ComposeHeader::kTaglineTextMax, rnd);
}

std::string tearLineOf(const AreaTextEntry& e, const RandomSource& rnd) {
  // A file line is first cut to 249 characters, then its tokens are expanded, and the result is
  // cut again to the header's tear line limit.
  return cut(expandTokens(entryText(e, kFileLineMax, rnd)), ComposeHeader::kTearLineMax);
}

}  // namespace

std::span<const AreaTextEntry> pickEntries(const AreaRecord& area, PickKind kind) {
  if (!area.settings) return {};
  switch (kind) {
    case PickKind::kTagline: return area.settings->taglines;
    case PickKind::kTearLine: return area.settings->tearLines;
    case PickKind::kOrigin: return area.settings->origins;
  }
  return {};
}

std::string entryText(const AreaTextEntry& entry, std::size_t limit, const RandomSource& rnd) {
  if (entry.kind != AreaTextEntry::kFile) return cut(entry.text, limit);
  return cut(randomFileLine(entry.text, cachedCount(entry.text), rnd), limit);
}

std::string chooseOrigin(const AreaRecord& area, const RandomSource& rnd) {
  // With no origin entries, the area's own text is used, cut to the origin limit.
  if (pickEntries(area, PickKind::kOrigin).empty()) return cut(area.areaText, ComposeHeader::kOriginMax);
  const AreaTextEntry* e = chosenOrRandom(area, PickKind::kOrigin, rnd);
  return entryText(*e, ComposeHeader::kOriginMax, rnd);
}

std::string chooseTagline(const AreaRecord& area, const RandomSource& rnd) {
  const AreaTextEntry* e = chosenOrRandom(area, PickKind::kTagline, rnd);
  return e ? taglineOf(*e, rnd) : std::string();
}

std::string chooseTearLine(const AreaRecord& area, const RandomSource& rnd) {
  const AreaTextEntry* e = chosenOrRandom(area, PickKind::kTearLine, rnd);
  // With no tear line entries, kLongPidText is used.
  return e ? tearLineOf(*e, rnd) : std::string(kLongPidText);
}

void chooseForCompose(const AreaRecord& area, ComposeHeader& header, const RandomSource& rnd) {
  setField(header.origin, chooseOrigin(area, rnd));
  setField(header.tagline, chooseTagline(area, rnd));
  setField(header.tearLine, chooseTearLine(area, rnd));
}

std::vector<std::string> pickListRows(std::span<const AreaTextEntry> entries, std::string_view randomLabel) {
  std::vector<std::string> rows{std::string(randomLabel)};
  // File entries are shown with their file name in angle brackets. Row i+1 is entry i, because row
  // 0 is the random label.
  for (const AreaTextEntry& e : entries) rows.push_back(e.kind == AreaTextEntry::kFile ? "<" + e.text + ">" : e.text);
  return rows;
}

void storePick(AreaRecord& area, PickKind kind, std::int32_t row) {
  const std::size_t n = pickEntries(area, kind).size();
  // A row outside 1..n is stored as 0, which means a random pick at compose time.
  area.pickerPositions[static_cast<int>(kind)] = row > 0 && static_cast<std::size_t>(row) <= n ? row : 0;
}

std::int32_t randomEntryRow(std::size_t entryCount, const RandomSource& rnd) {
  if (entryCount == 0) return 0;
  // Gives a row from 1 to entryCount, never the random row 0. With no entries it gives 0.
  return static_cast<std::int32_t>(1 + draw(rnd) % entryCount);
}

std::string pickedText(const AreaRecord& area, PickKind kind, std::int32_t row, const RandomSource& rnd) {
  const std::span<const AreaTextEntry> entries = pickEntries(area, kind);
  // A row outside the entries gives the same text the compose falls back to when the list is
  // empty.
  if (row < 1 || static_cast<std::size_t>(row) > entries.size()) {
    // No entry: what the compose would take.
    switch (kind) {
      case PickKind::kTagline: return {};
      case PickKind::kTearLine: return kLongPidText;
      case PickKind::kOrigin: return cut(area.areaText, ComposeHeader::kOriginMax);
    }
  }
  const AreaTextEntry& e = entries[static_cast<std::size_t>(row) - 1];
  switch (kind) {
    case PickKind::kTagline: return taglineOf(e, rnd);
    case PickKind::kTearLine: return tearLineOf(e, rnd);
    case PickKind::kOrigin: break;
  }
  // Origin entries get no lead text and are cut to the origin limit.
  return entryText(e, ComposeHeader::kOriginMax, rnd);
}
