// Keywords of letters P to S: printers, quoting, robot names, emphasis,
// semaphores, switches, search history and the Squish user number.
#include <string>

#include "common/strutil.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

namespace {

// A configured quote width below this floor is raised to it: 10 becomes 32, while 40 stays 40.
constexpr int kMinQuoteWidth = 32;

// "LPTn" (n 1-8, the word at most five characters), then the command.
void printer(const CfgLine& line, std::array<std::string, 8>& table) {
  // Filled with the text after the first word through firstWord's second argument.
  std::string_view command;
  const std::string_view word = firstWord(line.args, &command);
  // Only the fourth character is tested as a digit; a fifth character, when present, is not
  // examined.
  if (word.size() < 4 || word.size() > 5 || !istartsWith(word, "LPT") || word[3] < '1' ||
      word[3] > '8') {
    // With no word on the line, the whole argument text is reported instead of an empty value.
    return line.badValue(word.empty() ? line.args : word);
  }
  // The slot is the digit minus '1', so "LPT3" fills slot 2. A missing command leaves the slot as
  // it was.
  if (!command.empty()) table[static_cast<std::size_t>(word[3] - '1')] = std::string(command);
}

void emphasisMode(const CfgLine& line) {
  static constexpr WordValue kWords[] = {{0x35CA, 2}, {0xD7B8, 0}, {0xE9CB, 1}, {0xF5B4, 3}};
  // The word's hash picks a mode from 0 to 3; an unknown word leaves the setting unchanged.
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  std::uint8_t& sw = config().displaySwitches;
  // The mode occupies bits 3 to 5 of displaySwitches, and the other bits are kept. Mode 2 puts
  // 0x10 into those bits.
  sw = static_cast<std::uint8_t>((sw & ~0x38) | (v << 3));
}

// Each table pairs a keyword hash with its action, listed in ascending hash order.
constexpr Keyword kTableP[] = {
    {0x97C3, printerReset},
    {0xC25F, statusLogo},
    {0xE652, printerInit},
};

constexpr Keyword kTableQ[] = {
    {0x1FC7, [](const CfgLine& l) {
       // Q keywords write the settings block current at this line, whereas the R and S keywords
       // write the global config().
       currentSettings().quoteWidth = std::max<std::int32_t>(kMinQuoteWidth, numberValue(l.args));
     }},
    {0xB152, [](const CfgLine& l) { currentSettings().quoteText = l.text(unquote(l.args)); }},
};

// This keyword is accepted and does nothing, so such a line raises no fault.
constexpr Keyword kTableR[] = {
    {0x9762, [](const CfgLine&) {}},
    {0xF6A2, [](const CfgLine& l) { config().robotNames.push_back(unquote(l.args)); }},
};

// 0xEFC4 leads to statusLogo just as 0xC25F does in the P table, so two spellings change one
// setting.
constexpr Keyword kTableS[] = {
    {0x0E43, [](const CfgLine& l) { config().emphasisMarkers = std::string(l.args); }},
    {0x2064, semaphoreKeyword},
    {0x2387, statusClock},
    {0x2CAF, [](const CfgLine& l) { config().announceLog = expanded(l.args); }},
    {0x8B31, emphasisMode},
    {0xB728, [](const CfgLine& l) { config().emphasisDelimiters = std::string(l.args); }},
    {0xC58B, [](const CfgLine& l) { config().searchHistory.push_back(l.text(unquote(l.args))); }},
    {0xEB94, [](const CfgLine& l) { config().squishUserNumber = numberValue(l.args); }},
    {0xEFC4, statusLogo},
};

}  // namespace

// Reset and init commands fill separate eight-slot tables by the same rules.
void printerReset(const CfgLine& line) { printer(line, config().printerReset); }

void statusLogo(const CfgLine& line) {
  // The yes/no argument decides the kStatusLogo bits of displaySwitches; kStatusClock below
  // follows the same pattern.
  setBits(config().displaySwitches, displayswitch::kStatusLogo, yesNo(line.args));
}

void statusClock(const CfgLine& line) {
  setBits(config().displaySwitches, displayswitch::kStatusClock, yesNo(line.args));
}
void printerInit(const CfgLine& line) { printer(line, config().printerInit); }

// These spans view static tables, so they stay valid for the whole run.
std::span<const Keyword> keywordsP() { return kTableP; }
std::span<const Keyword> keywordsQ() { return kTableQ; }
std::span<const Keyword> keywordsR() { return kTableR; }
std::span<const Keyword> keywordsS() { return kTableS; }
