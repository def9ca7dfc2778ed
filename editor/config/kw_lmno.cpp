// Keywords of letters L to O: month names, message list switches, path
// substitutions, group patterns, the nodelist, the address-book file and
// the origin list.
#include <string>

#include "common/tokenize.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/attrtext.h"

namespace {

// Exactly twelve words are required. Each one is converted and cut to its first three characters,
// then the list is also passed to setHeaderMonthNames.
void monthNames(const CfgLine& line) {
  const auto f = splitWords(line.args, 13);
  if (f.size() != 12) return line.badFieldCount();
  auto& names = config().monthNames;
  for (std::size_t i = 0; i < 12; ++i) names[i] = line.text(f[i]).substr(0, 3);
  setHeaderMonthNames(names);
}

// Takes exactly two words, stored as a from/to pair in the order the lines are read.
void pathSubstitution(const CfgLine& line) {
  const auto f = splitWords(line.args, 3);
  if (f.size() != 2) return line.badFieldCount();
  config().pathSubstitutions.push_back({f[0], f[1]});
}

// This local listBit sets bits of the current settings' listOptions, not the area list options
// used by the A keywords.
void listBit(const CfgLine& line, unsigned mask) { settingBit(line, &AreaSettings::listOptions, mask); }

constexpr Keyword kTableL[] = {
    {0xF9BC, monthNames},
};

// Kept sorted by crc for lookup.
constexpr Keyword kTableM[] = {
    {0x1369, [](const CfgLine& l) { listBit(l, 0x08); }},
    {0x41DC, [](const CfgLine& l) { listBit(l, 0x40); }},
    {0x9767, [](const CfgLine& l) { settingBit(l, &AreaSettings::moreOptions, 0x01); }},
    {0x9F28, [](const CfgLine& l) { listBit(l, 0x10); }},
    {0xA8BB, pathSubstitution},
    {0xB425, [](const CfgLine& l) { addGroupPatterns(l.args); }},
    {0xC97C, [](const CfgLine& l) { listBit(l, 0x20); }},
    {0xEA17, [](const CfgLine& l) { listBit(l, 0x80); }},
};

constexpr Keyword kTableN[] = {
    {0x1F3F, nodelistFlagName},
    {0x2DC6, nodelistKeyword},
    {0xCC87, [](const CfgLine& l) { setBits(config().globalSwitches, 0x80, yesNo(l.args)); }},
    {0xCFA8, nodelistFlagName2},
    {0xFA31, addressBookFile},
};

constexpr Keyword kTableO[] = {
    {0x6BF8, [](const CfgLine& l) { settingBit(l, &AreaSettings::showOptions, 0x08); }},
    {0xA5BF, [](const CfgLine& l) { currentSettings().printDestination = expanded(l.args); }},
    {0xEB3A, [](const CfgLine& l) { addTextEntry(currentSettings().origins, l); }},
};

}  // namespace

std::span<const Keyword> keywordsL() { return kTableL; }
std::span<const Keyword> keywordsM() { return kTableM; }
std::span<const Keyword> keywordsN() { return kTableN; }
std::span<const Keyword> keywordsO() { return kTableO; }
