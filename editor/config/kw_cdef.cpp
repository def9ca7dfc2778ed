// Keywords of letters C to F: colours, display and editor settings, the
// external editor, *.MSG lastread and file request extensions.
#include <string>

#include "common/tokenize.h"
#include "editor/config/fault.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/tui/program.h"

namespace {

constexpr int kMinLineWidth = 32;

// The result lands in bits 5 and 6 of globalSwitches (mask 0x60); for example, value 3 sets both
// bits, and value 0 clears them.
void copyLineMode(const CfgLine& line) {
  static constexpr WordValue kWords[] = {{0x4442, 1}, {0x8AE7, 3}, {0x946C, 0}};
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  std::uint8_t& sw = config().globalSwitches;
  sw = static_cast<std::uint8_t>((sw & ~0x60) | (v << 5));
}

void wrapWidth(const CfgLine& line) {
  std::int32_t width = numberValue(line.args);
  // Zero or less counts from the right edge of the screen.
  if (width <= 0) width += screenWidth;
  // For example, with a screen width of 80, 0 gives 80 and -2 gives 78.
  currentSettings().wrapWidth = width;
}

void textStartColumn(const CfgLine& line) {
  // Values below 1 are raised to column 1.
  currentSettings().textStartColumn = std::max<std::int32_t>(1, numberValue(line.args));
}

// Takes exactly two words. Both are converted with line.text before being stored as a pair.
void abbreviation(const CfgLine& line) {
  const auto f = splitWords(line.args, 3);
  if (f.size() != 2) return line.badFieldCount();
  config().abbreviations.push_back({line.text(f[0]), line.text(f[1])});
}

void endGroup(const CfgLine& line) {
  // Fault 27 is shown when closeGroupBlock reports that no block could be closed; it names the
  // keyword and its line.
  if (!closeGroupBlock()) showFaultText(27, {line.file, line.keyword, line.number});
}

void globalBit(const CfgLine& line, unsigned mask) {
  setBits(config().globalSwitches, mask, yesNo(line.args));
}

// Only the first word is expanded as the program path. The rest of the line is kept unchanged as
// its parameters.
void externalEditor(const CfgLine& line) {
  std::string_view rest;
  const std::string_view program = firstWord(line.args, &rest);
  config().editorProgram = expanded(program);
  config().editorParameters = std::string(rest);
}

// Words are split at commas, spaces and tabs, and only words starting with '.' are kept. For
// example, ".zip, .arj txt" gives ".zip" and ".arj", and the empty words left by the ", " pair are
// dropped.
void requestExtensions(const CfgLine& line) {
  std::string_view rest = line.args;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(", \t");
    const std::string_view word = rest.substr(0, end);
    if (!word.empty() && word[0] == '.') config().requestExtensions.emplace_back(word);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

// Each letter table below must stay sorted by crc for lookup's binary search.
constexpr Keyword kTableC[] = {
    {0x5B4D, colourKeyword},
    {0xB56B, copyLineMode},
};

constexpr Keyword kTableD[] = {
    {0x2A4B, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x04); }},
    {0xB670, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x08); }},
    {0xCBCF, wrapWidth},
    {0xD025, textStartColumn},
    {0xEDE8, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x01); }},
};

constexpr Keyword kTableE[] = {
    {0x15F3, [](const CfgLine& l) { currentSettings().blockFileName = expanded(l.args); }},
    {0x4BE7, abbreviation},
    {0x7849, endGroup},
    {0xA868, [](const CfgLine& l) { globalBit(l, 0x04); }},
    {0xA8AB, [](const CfgLine& l) { globalBit(l, 0x01); }},
    {0xA954, [](const CfgLine& l) { globalBit(l, 0x02); }},
    {0xB190, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x10); }},
    {0xB803, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x40); }},
    {0xB8ED, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x20); }},
    {0xBF7B, [](const CfgLine& l) {
       // Widths below 32 are raised to 32.
       currentSettings().lineWidth = std::max<std::int32_t>(kMinLineWidth, numberValue(l.args));
     }},
    {0xC7CF, externalEditor},
    {0xC932, [](const CfgLine& l) { settingBit(l, &AreaSettings::displayOptions, 0x80); }},
    {0xD30B, [](const CfgLine& l) { config().messageFile = expanded(l.args); }},
};

constexpr Keyword kTableF[] = {
    {0x4277, statusClock},
    {0x6ECB, [](const CfgLine& l) { config().fidoUserNumber = numberValue(l.args); }},
    {0x8C2E, [](const CfgLine& l) { config().fidoLastreadFile = expanded(l.args); }},
    {0xD0E5, requestExtensions},
};

}  // namespace

std::span<const Keyword> keywordsC() { return kTableC; }
std::span<const Keyword> keywordsD() { return kTableD; }
std::span<const Keyword> keywordsE() { return kTableE; }
std::span<const Keyword> keywordsF() { return kTableF; }
