// Keywords of letters G to K: group blocks, the Hudson base, insert texts,
// include, quote replacements, the announcement directory and kludges.
#include <string>

#include "common/crc.h"
#include "common/tokenize.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

namespace {

// The block is opened before any patterns are added, so the patterns on this line belong to the
// new block.
void group(const CfgLine& line) {
  openGroupBlock();
  // A text ending in ':' only names the block; anything else lists patterns.
  if (!line.args.empty() && line.args.back() != ':') addGroupPatterns(line.args);
}

void quoteReplacement(const CfgLine& line) {
  const auto f = splitWords(line.args, 3);
  if (f.size() != 2) return line.badFieldCount();
  Config& c = config();
  // The first word's value hash picks which of the three quote texts gets the converted second
  // word; any other word is reported as a bad value.
  switch (valueHash(f[0])) {
    case 0xBB4D: c.quoteTear = line.text(f[1]); return;
    case 0xEB3A: c.quoteOrigin = line.text(f[1]); return;
    case 0xF65C: c.quoteSeenBy = line.text(f[1]); return;
    default: return line.badValue(f[0]);
  }
}

void quoteMode(const CfgLine& line) {
  static constexpr WordValue kWords[] = {{0x4442, 2}, {0x8AE7, 0}, {0x946C, 1}};
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  std::uint8_t& opts = currentSettings().listOptions;
  // The value 0 to 2 is placed in bits 1 and 2 of listOptions (mask 0x06); for example, 2 gives
  // 0x04.
  opts = static_cast<std::uint8_t>((opts & ~0x06) | (v << 1));
}

constexpr Keyword kTableG[] = {
    {0x65C0, group},
};

constexpr Keyword kTableH[] = {
    {0x2A53, [](const CfgLine& l) { config().hudsonSizeLimit = numberValue(l.args); }},
    {0x4CE9, [](const CfgLine& l) { config().hudsonDir = expanded(l.args); }},
    {0x5927, [](const CfgLine& l) { config().hudsonUserNumber = numberValue(l.args); }},
    {0xD538, [](const CfgLine& l) { config().hudsonLastreadDir = expanded(l.args); }},
};

constexpr Keyword kTableI[] = {
    {0x38AC, quoteReplacement},
    {0x5EE2, [](const CfgLine& l) { currentSettings().insertEndText = l.text(unquote(l.args)) + "\n"; }},
    {0x5F1E, [](const CfgLine& l) { readConfigFile(expanded(l.args)); }},
    {0x8232, [](const CfgLine& l) { settingBit(l, &AreaSettings::listOptions, 0x01); }},
    {0xCE19, [](const CfgLine& l) { currentSettings().insertBeginText = l.text(unquote(l.args)) + "\n"; }},
    {0xD6BF, [](const CfgLine& l) { currentSettings().insertFileName = expanded(l.args); }},
};

constexpr Keyword kTableJ[] = {
    {0x94DF, [](const CfgLine& l) { config().announceDir = expandedDir(l.args); }},
};

constexpr Keyword kTableK[] = {
    {0xB9C8, [](const CfgLine& l) { config().hiddenPrefixes.push_back(l.text(unquote(l.args))); }},
    {0xCEF7, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions2, 0x02); }},
    {0xD808, [](const CfgLine& l) { setBits(config().displaySwitches, 0x01, yesNo(l.args)); }},
    {0xE255, quoteMode},
};

}  // namespace

std::span<const Keyword> keywordsG() { return kTableG; }
std::span<const Keyword> keywordsH() { return kTableH; }
std::span<const Keyword> keywordsI() { return kTableI; }
std::span<const Keyword> keywordsJ() { return kTableJ; }
std::span<const Keyword> keywordsK() { return kTableK; }
