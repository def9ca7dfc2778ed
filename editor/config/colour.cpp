// The colour keyword: an item group word, an item word, and either a
// foreground "On" background, or for a frame item its style.
#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "common/crc.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/values.h"
#include "editor/tui/palette.h"

namespace {

// An item of a group: its word's hash and the palette entry it sets. The
// frame items set the entry that holds a window's frame style (0 none,
// 1 single, 2 double) instead of a colour.
struct Item {
  std::uint16_t crc;
  int entry;
  bool frame = false;
};

struct Group {
  std::uint16_t crc;
  std::span<const Item> items;
};

constexpr Item kMenu[] = {{0x17AC, 45}, {0x2DAC, 47, true}, {0x359A, 41}, {0x4A61, 42},
                          {0x63F6, 46}, {0xC21D, 43},       {0xD5A3, 44}};
constexpr Item kInfo[] = {{0x01A5, 51}, {0x2DAC, 52, true}, {0x359A, 48},
                          {0x4A61, 49}, {0xC21D, 50},       {0xD5A3, 40}};
constexpr Item kArea[] = {{0x2DAC, 70, true}, {0x359A, 73}, {0x4A61, 69}, {0x63F6, 74},
                          {0x7433, 72},       {0xC21D, 68}, {0xD5A3, 71}, {0xEAD2, 75}};
constexpr Item kHeader[] = {{0x262A, 13}, {0x359A, 2},  {0x5D39, 10}, {0x665F, 7}, {0x79F0, 6},
                            {0x816B, 11}, {0x82A5, 8},  {0x976D, 12}, {0xB5DA, 14}, {0xBBF6, 4},
                            {0xC02C, 3},  {0xE0B7, 9},  {0xEDC0, 5}};
constexpr Item kStatus[] = {{0x5FB4, 22}, {0xC21D, 21}};
constexpr Item kList[] = {{0x2DAC, 83, true}, {0x359A, 76}, {0x4A61, 77}, {0x63F6, 80},
                          {0xBBF6, 81},       {0xC21D, 78}, {0xCF4D, 82}, {0xD5A3, 79}};
constexpr Item kHelp[] = {{0x2DAC, 102, true}, {0x359A, 98},  {0x4A61, 99}, {0x63F6, 101},
                          {0xAEB9, 103},       {0xC21D, 100}, {0xD5A3, 104}};
constexpr Item kDialog[] = {{0x2DAC, 19, true}, {0x359A, 16}, {0x4A61, 17}, {0x63F6, 20},
                            {0xBBF6, 89},       {0xC21D, 18}, {0xD5A3, 128}, {0xF5E5, 15}};
constexpr Item kReader[] = {{0x2DAC, 90, true}, {0x359A, 93}, {0x4201, 97}, {0x4A61, 91},
                            {0x63F6, 120},      {0x723A, 88}, {0x7C4F, 96}, {0xB9C8, 94},
                            {0xC21D, 92},       {0xEE65, 95}, {0xF5E5, 121}};
constexpr Item kStartup[] = {{0x2DAC, 63, true}, {0x359A, 61}, {0x4A61, 62}, {0x5C99, 60},
                             {0x5D6F, 67},       {0xB982, 65}, {0xC21D, 66}};

constexpr Group kGroups[] = {
    {0x0114, kMenu},  {0x01C6, kInfo},   {0x069A, kArea},   {0x0AB6, kHeader},
    {0x2DAA, kStatus}, {0x67CF, kList},  {0x8B96, kHelp},   {0x8E80, kDialog},
    {0x9630, kReader}, {0xBF35, kStartup}};

// The group whose items are the emphasis styles, named by their letters.
constexpr std::uint16_t kEmphasisGroup = 0x723A;
constexpr std::string_view kEmphasisItems[] = {"B",  "I",   "BI",  "R",  "RB",  "RI",  "RBI", "U",
                                               "BU", "IU",  "BIU", "RU", "RBU", "RIU", "RBIU"};
constexpr int kFirstEmphasisEntry = 23;

constexpr WordValue kColours[] = {
    {0x86D3, 1}, {0x528D, 2},  {0x2628, 3},  {0x064B, 4},  {0xD1CF, 5},
    {0xD30A, 6}, {0xBDB5, 7},  {0xBF98, 8},  {0x895C, 9},  {0x2C62, 10},
    {0x29A7, 11}, {0x6FB9, 12}, {0xF658, 13}, {0x7ADB, 14}, {0xD193, 15}};

// A colour: a number when it begins with a digit, else a colour word
// (unknown words are black).
int colourValue(std::string_view text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') return numberValue(text);
  const int v = wordValue(text, kColours);
  return v < 0 ? 0 : v;
}

// The item of the group word and item word; false when either is unknown.
bool findItem(std::string_view groupWord, std::string_view itemWord, Item& out) {
  const std::uint16_t g = valueHash(groupWord);
  if (g == kEmphasisGroup) {
    for (std::size_t i = 0; i < std::size(kEmphasisItems); ++i) {
      if (iequals(itemWord, kEmphasisItems[i])) {
        out = {0, kFirstEmphasisEntry + static_cast<int>(i)};
        return true;
      }
    }
    return false;
  }
  const std::uint16_t h = valueHash(itemWord);
  for (const Group& group : kGroups) {
    if (group.crc != g) continue;
    for (const Item& item : group.items) {
      if (item.crc == h) {
        out = item;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void colourKeyword(const CfgLine& line) {
  const auto f = splitWords(line.args, 5);
  if (f.size() < 3) return line.badFieldCount();
  Item item{};
  if (!findItem(f[0], f[1], item)) {
    const bool groupKnown = valueHash(f[0]) == kEmphasisGroup ||
                            std::any_of(std::begin(kGroups), std::end(kGroups),
                                        [&](const Group& g) { return g.crc == valueHash(f[0]); });
    return line.badValue(groupKnown ? f[1] : f[0]);
  }
  if (item.frame) {
    static constexpr std::string_view kStyles[] = {"None", "Single", "Double"};
    for (std::size_t i = 0; i < std::size(kStyles); ++i) {
      if (iequals(f[2], kStyles[i])) return setPaletteEntry(item.entry, static_cast<std::uint8_t>(i));
    }
    return line.badValue(f[2]);
  }
  int background = 0;
  if (f.size() >= 4) {
    if (!iequals(f[3], "On")) return line.badValue(f[3]);
    if (f.size() == 5) background = colourValue(f[4]);
  }
  setPaletteEntry(item.entry, static_cast<std::uint8_t>(colourValue(f[2]) + 16 * background));
}
