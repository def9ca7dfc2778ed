// The nodelist keyword and the nodelist flag-name keywords.
#include <string>

#include "common/crc.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

namespace {

// Longer text is cut to these limits, not refused.
constexpr std::size_t kDirMax = 79;
constexpr std::size_t kNameMax = 12;
// The hash of an alias word that is handled like kUserList.
constexpr std::uint16_t kUserListAlias = 0xEF4B;

std::string bounded(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// The bit number of a flag field: "B" and a number, or a power of two; -1
// when neither or outside 0-15.
int flagBit(std::string_view field) {
  // The B form gives the bit number directly: "B3" gives 3, while "B16" or a lone "B" gives -1.
  if (!field.empty() && (field[0] == 'B' || field[0] == 'b')) {
    const std::string_view digits = field.substr(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    const std::int32_t bit = numberValue(digits);
    return bit >= 0 && bit <= 15 ? bit : -1;
  }
  // A plain number must be an exact power of two: "8" gives bit 3, while "6" or "0" gives -1.
  if (field.empty() || field.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  const std::int32_t value = numberValue(field);
  for (int bit = 0; bit <= 15; ++bit) {
    if (value == (1 << bit)) return bit;
  }
  return -1;
}

void flagName(const CfgLine& line, std::array<std::string, 16>& table) {
  const auto f = splitWords(line.args, 3);
  // Any count but two words is a field-count fault, and the table stays unchanged.
  if (f.size() != 2) return line.badFieldCount();
  const int bit = flagBit(f[0]);
  if (bit < 0) return line.badValue(f[0]);
  // A later line for the same bit replaces the earlier name.
  table[static_cast<std::size_t>(bit)] = f[1];
}

}  // namespace

void nodelistKeyword(const CfgLine& line) {
  Config& c = config();
  const auto f = splitWords(line.args, 5);
  if (f.empty()) return line.badFieldCount();
  std::uint16_t kind = valueHash(f[0]);
  // The alias is folded before the switch, so both spellings reach the same case.
  if (kind == kUserListAlias) kind = nodelistkind::kUserList;
  switch (kind) {
    case nodelistkind::kVersion7:
      if (f.size() != 4) return line.badFieldCount();
      c.nodelistKind = kind;
      // Version7 resolves its directory with expandedDir, the other kinds with expanded. Both of
      // its names are cut to 12 characters.
      c.nodelistDir = bounded(expandedDir(f[1]), kDirMax);
      c.nodelistNames = {bounded(f[2], kNameMax), bounded(f[3], kNameMax)};
      return;
    case nodelistkind::kNoLookup:
    case nodelistkind::kCompiled:
    case nodelistkind::kUserList:
      if (f.size() != 2) return line.badFieldCount();
      c.nodelistKind = kind;
      c.nodelistDir = bounded(expanded(f[1]), kDirMax);
      // Clears names left behind by an earlier Version7 line.
      c.nodelistNames = {};
      return;
    default:
      // An unknown kind first resets the setting to kNone, so an earlier valid line does not stay
      // in force.
      c.nodelistKind = nodelistkind::kNone;
      return line.badValue(f[0]);
  }
}

void nodelistFlagName(const CfgLine& line) { flagName(line, config().nodelistFlags); }
void nodelistFlagName2(const CfgLine& line) { flagName(line, config().nodelistFlags2); }
