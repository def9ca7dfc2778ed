// Keywords of letter A: addresses, area list options, selections, default
// attributes, area settings and the area lines.
#include <string>

#include "common/addrmisc.h"
#include "common/tokenize.h"
#include "editor/config/fault.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/attrtext.h"

namespace {

// Longer macro file names are cut to 249 characters.
constexpr std::size_t kMacroFileMax = 249;

// Takes exactly two words, a pattern and an address. Rules are appended in the order they are
// read.
void akaRule(const CfgLine& line) {
  const auto fields = splitWords(line.args, 3);
  if (fields.size() != 2) return line.badFieldCount();
  AkaRule rule;
  rule.pattern = fields[0];
  setaddress(rule.addr, fields[1]);
  config().akaRules.push_back(rule);
}

void macroFile(const CfgLine& line) {
  std::string file = expandedDir(line.args);
  if (file.size() > kMacroFileMax) file.resize(kMacroFileMax);
  config().macroFile = file;
}

// Two different hashes in the table below both lead here.
void addAddress(const CfgLine& line) {
  address a{};
  setaddress(a, line.args);
  addOwnAddress(a);
}

void areaSort(const CfgLine& line) {
  const std::int32_t mode = numberValue(line.args);
  // A mode that does not fit the four bits is kept as 0, which is no mode
  // either: the areas stay unsorted rather than sorted by accident.
  const auto bits = static_cast<std::uint16_t>(mode >= 0 && mode <= 15 ? mode : 0);
  config().areaListOptions =
      static_cast<std::uint16_t>((config().areaListOptions & ~arealistopt::kSortMask) | bits);
  // Values 7 to 15 are still stored but get fault 26; for example, 9 sets the sort bits to 9 and
  // shows the fault. 0 and out-of-range values store 0 and also fault.
  if (mode < 1 || mode > 6) showFaultText(26, {line.file, line.args, line.number});
}

void endOfArea(const CfgLine& line) {
  static constexpr WordValue kWords[] = {{0x8AE7, 0}, {0x946C, 1}, {0xB92D, 2}};
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  std::uint8_t& opts = currentSettings().areaOptions;
  // The value 0 to 2 goes into the top two bits, and the low six bits are kept. For example, 2
  // gives 0x80 in those bits.
  opts = static_cast<std::uint8_t>((opts & 0x3F) | (v << 6));
}

// Spaces and commas are skipped. "#n" gives n + 255, and every other character gives its byte
// value 0 to 255, so numbered groups sort after lettered ones. For example, "A,#3" gives {65,
// 258}, while a '#' not followed by a digit is stored as 35.
void groupOrder(const CfgLine& line) {
  std::vector<std::int32_t> order;
  const std::string_view s = line.args;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || c == ',') continue;
    if (c == '#' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      order.push_back(numberValue(s.substr(i + 1, j - i - 1)) + 255);
      i = j - 1;
    } else {
      order.push_back(static_cast<std::uint8_t>(c));
    }
  }
  config().groupOrder = std::move(order);
}

void areaListDisplay(const CfgLine& line) {
  static constexpr WordValue kWords[] = {{0x06C6, 4}, {0x27E8, 1}, {0x9AD8, 6}, {0x9EE9, 2}};
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  // The chosen value, 1, 2, 4 or 6, is shifted to start at bit 4; for example, 6 gives 0x60.
  config().areaListOptions = static_cast<std::uint16_t>(
      (config().areaListOptions & ~arealistopt::kDisplayMask) | (v << 4));
}

void listBit(const CfgLine& line, std::uint16_t mask) {
  setBits(config().areaListOptions, mask, yesNo(line.args));
}

// This must stay sorted by crc for the binary search in lookup. 0xB24B is accepted and has no
// effect.
constexpr Keyword kTable[] = {
    {0x0229, akaRule},
    {0x0298, importKeyword},
    {0x1425, macroFile},
    {0x185B, [](const CfgLine& l) { config().dataDir = expandedDir(l.args); }},
    {0x1DBE, [](const CfgLine& l) { listBit(l, arealistopt::kKeepLastread); }},
    {0x1ECC, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x20); }},
    {0x2009, [](const CfgLine& l) { config().areaListLayout = std::string(l.args); }},
    {0x2A92, [](const CfgLine& l) { addListValue(config().personalSelection.reinclude, l); }},
    {0x3629, [](const CfgLine& l) { config().composeAttributes = static_cast<std::int32_t>(attrFromText(l.args)); }},
    {0x3CFA, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x04); }},
    {0x3FE8, addAddress},
    {0x4630, [](const CfgLine& l) { listBit(l, arealistopt::kPageBar); }},
    {0x5298, [](const CfgLine& l) { addListValue(config().scanSelection.reinclude, l); }},
    {0x53C3, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x02); }},
    {0x55C9, [](const CfgLine& l) { config().netmailAttributes = static_cast<std::int32_t>(attrFromText(l.args)); }},
    {0x5E55, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x01); }},
    {0x5ED6, areaDefinition},
    {0x686C, endOfArea},
    {0x6C00, [](const CfgLine& l) { addListValue(config().ignoredAreas, l); }},
    {0x6FD2, addAddress},
    {0x71D7, areaSort},
    {0x8615, [](const CfgLine& l) { currentSettings().groupAttributes = static_cast<std::int32_t>(attrFromText(l.args)); }},
    {0x8749, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x10); }},
    {0x90AE, [](const CfgLine& l) { addListValue(config().personalSelection.include, l); }},
    {0x90DA, [](const CfgLine& l) { config().echomailAttributes = static_cast<std::int32_t>(attrFromText(l.args)); }},
    {0x9463, [](const CfgLine& l) { addListValue(config().personalSelection.exclude, l); }},
    {0x9BF2, [](const CfgLine& l) { currentSettings().requestArea = unquote(l.args); }},
    {0xA160, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions2, 0x01); }},
    {0xA58C, [](const CfgLine& l) { addListValue(config().scanSelection.include, l); }},
    {0xACB0, [](const CfgLine& l) { listBit(l, arealistopt::kWrap); }},
    {0xB24B, [](const CfgLine&) {}},
    {0xBD5C, groupOrder},
    {0xC46D, areaListDisplay},
    {0xC575, [](const CfgLine& l) { currentSettings().replyArea = unquote(l.args); }},
    {0xC7F8, [](const CfgLine& l) { settingBit(l, &AreaSettings::areaOptions, 0x08); }},
    {0xD50F, addressBookEntry},
    {0xE441, [](const CfgLine& l) { config().localAttributes = static_cast<std::int32_t>(attrFromText(l.args)); }},
    {0xE91A, changeArea},
    {0xEAD2, separatorLine},
    {0xEC69, [](const CfgLine& l) { addListValue(config().scanSelection.exclude, l); }},
    {0xF390, [](const CfgLine& l) { currentSettings().copyArea = unquote(l.args); }},
};

}  // namespace

std::span<const Keyword> keywordsA() { return kTable; }
