/*
 * Finishes the area list once the configuration has been read, and points areas at their group
 * blocks. completeAreaList runs its steps in a fixed order: the checks come before sorting, and
 * numbering comes last, so numbers follow the sorted order. applyGroupBlocks uses
 * groupPatternMatches to set each picked area's settings pointer into its block, so the blocks
 * must outlive the areas.
 */
#include "editor/config/areacomplete.h"

#include <algorithm>
#include <cstdlib>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "editor/config/areasort.h"
#include "editor/config/fault.h"
#include "editor/config/lastreadstate.h"
#include "editor/msgbase/msgbase.h"

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool completeAreaList(AreaList& list, Config& cfg) {
  if (cfg.areaListLayout.empty()) cfg.areaListLayout = kDefaultAreaListLayout;
  if (cfg.announceDir.empty()) cfg.announceDir = cfg.hudsonDir;

  // Each check runs even after an earlier one fails, so every fault is shown before false is
  // returned.
  bool usable = true;
  const bool anyArea = std::any_of(list.areas.begin(), list.areas.end(),
                                   [](const AreaRecord& a) { return !a.isSeparator(); });
  if (!anyArea) {
    showFaultText(29, {});
    usable = false;
  }
  if (cfg.addresses.empty()) {
    showFaultText(30, {});
    usable = false;
  }
  if (cfg.identities.empty()) {
    showFaultText(31, {});
    usable = false;
  }
  // mainaka is set whenever an address exists, even when the list is unusable.
  if (!cfg.addresses.empty()) mainaka = cfg.addresses.front().this_aka;

  if ((cfg.areaListOptions & arealistopt::kKeepLastread) && !list.areas.empty())
    readLastreadStateFile(cfg.dataDir, list.areas);

  const int mode = cfg.sortMode();
  sortAreas(list.areas, mode, cfg.groupOrder);
  if (!sortKeepsSeparators(mode) && list.separatorCount > 0) {
    // Only the group sorts keep the headings next to their areas.
    showFaultText(138, {});
    std::erase_if(list.areas, [](const AreaRecord& a) { return a.isSeparator(); });
    list.separatorCount = 0;
  }

  std::uint16_t number = 0;
  for (AreaRecord& a : list.areas) {
    if (a.isSeparator()) continue;
    if (a.format() == baseformat::kHudson && a.path.empty()) a.path = cfg.hudsonDir;
    // Separators take no number: for [sep, A, sep, B], A is 1 and B is 2.
    a.number = ++number;
  }
  return usable;
}

bool groupPatternMatches(const AreaRecord& area, std::string_view pattern) {
  const bool numeric = (area.flags & areaflag::kNumericGroup) != 0;
  // "#12" matches only numeric group 12; a text that is not a number reads as 0. A lone "#" is too
  // short and falls through to the tag wildcard.
  if (pattern.size() > 1 && pattern.front() == '#')
    return numeric && area.group == static_cast<std::int16_t>(std::atoi(std::string(pattern.substr(1)).c_str()));
  // "a" matches character group 'A' (65); the group must lie in 0 to 255 to be a character.
  if (pattern.size() == 1 && isLetter(pattern.front()))
    return !numeric && toUpperAscii(static_cast<char>(area.group)) == toUpperAscii(pattern.front()) &&
           area.group >= 0 && area.group < 256;
  // Any other pattern, a single non-letter such as "*" included, is matched against the tag.
  return strimatch(area.tag, pattern);
}

void applyGroupBlocks(std::vector<AreaRecord>& areas, const std::vector<std::unique_ptr<GroupBlock>>& groups) {
  // Null blocks are skipped; each later block overwrites the settings an earlier one set.
  for (const auto& block : groups) {
    if (!block) continue;
    for (const std::string& pattern : block->patterns) {
      for (AreaRecord& a : areas) {
        if (a.isSeparator() || !groupPatternMatches(a, pattern)) continue;
        a.settings = &block->settings;
        if (block->settings.groupAttributes != -1) a.attributes = block->settings.groupAttributes;
      }
    }
  }
}
