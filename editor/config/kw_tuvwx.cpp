// Keywords of letters T to X: time zone, filters, taglines and tear lines,
// templates, users and identities, view switches and the charset.
#include <string>

#include "common/addrmisc.h"
#include "common/tokenize.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

namespace {

void defaultFilterAction(const CfgLine& line) {
  // Hashes 0xD7B8 and 0xE9CB also appear in emphasisMode's table, where they map to other numbers.
  // An unknown word leaves the action unchanged.
  static constexpr WordValue kWords[] = {{0x4F38, 4}, {0x6ADA, 2}, {0x98B8, 1}, {0xD7B8, 3}, {0xE9CB, 0}};
  const int v = wordValue(firstWord(line.args), kWords);
  if (v < 0) return line.badValue(line.args);
  currentSettings().defaultFilterAction = static_cast<std::uint8_t>(v);
}

void defaultUser(const CfgLine& line) {
  const auto f = splitWords(line.args, 3);
  // Only exactly two fields are accepted. Any other count is a fault and leaves the default user
  // as it was.
  if (f.size() != 2) return line.badFieldCount();
  Config& c = config();
  c.hasDefaultUser = true;
  c.defaultUser.name = line.text(f[0]);
  // The address is cleared first, so a second such line does not carry over parts of the first
  // line's address.
  c.defaultUser.addr = address{};
  setaddress(c.defaultUser.addr, f[1]);
}

// A name up to the first comma, then an optional address.
void identity(const CfgLine& line) {
  // Without a comma, comma is npos: the whole text becomes the name and no address is set. For "Jo
  // Smith , 1:2/3" the name is "Jo Smith", and the address comes from the first word after the
  // comma.
  const std::size_t comma = line.args.find(',');
  AreaIdentity id;
  std::string_view name = line.args.substr(0, comma);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  id.name = line.text(unquote(name));
  if (comma != std::string_view::npos) setaddress(id.addr, firstWord(line.args.substr(comma + 1)));
  // Inside an open group block the identity replaces that block's own identity. Outside a block it
  // is appended to the global list.
  if (groupBlockOpen()) {
    AreaSettings& s = currentSettings();
    s.hasIdentity = true;
    s.identity = std::move(id);
  } else {
    config().identities.push_back(std::move(id));
  }
}

// Sets or clears one bit of showOptions in the current settings block.
void showBit(const CfgLine& line, unsigned mask) { settingBit(line, &AreaSettings::showOptions, mask); }

constexpr Keyword kTableT[] = {
    {0x049B,
     [](const CfgLine& l) {
       // The number is narrowed to 16 bits. timeZoneSet records that the keyword appeared, which
       // tells an explicit 0 apart from no setting.
       config().timeZone = static_cast<std::int16_t>(numberValue(l.args));
       config().timeZoneSet = true;
     }},
    {0x07CD, defaultFilterAction},
    {0x17A3, [](const CfgLine& l) { addTextEntry(currentSettings().taglines, l); }},
    {0x3D88, nameFilter},
    {0x4512, senderFilter},
    {0x61DB, subjectFilter},
    {0x6E76, recipientFilter},
    {0xB134, [](const CfgLine& l) { currentSettings().templateFile = expanded(l.args); }},
    {0xBB4D, [](const CfgLine& l) { addTextEntry(currentSettings().tearLines, l); }},
};

// The last U entry drives bit 0x02 of moreOptions, separate from the showOptions bits used by V.
constexpr Keyword kTableU[] = {
    {0x3431, addressBookEntry2},
    {0x5F20, defaultUser},
    {0x7DFB, identity},
    {0x80F3, [](const CfgLine& l) { settingBit(l, &AreaSettings::moreOptions, 0x02); }},
};

// Each V keyword owns one bit of showOptions: 0x02, 0x01 or 0x04.
constexpr Keyword kTableV[] = {
    {0x136A, [](const CfgLine& l) { showBit(l, 0x02); }},
    {0x44C7, [](const CfgLine& l) { showBit(l, 0x01); }},
    {0x6001, [](const CfgLine& l) { showBit(l, 0x04); }},
};

constexpr Keyword kTableW[] = {
    {0xC279, [](const CfgLine& l) { currentSettings().areaTextW = l.text(l.args); }},
};

constexpr Keyword kTableX[] = {
    {0x3560, [](const CfgLine& l) { currentSettings().charset = std::string(l.args); }},
};

}  // namespace

// The letter lookups return views of these static tables.
std::span<const Keyword> keywordsT() { return kTableT; }
std::span<const Keyword> keywordsU() { return kTableU; }
std::span<const Keyword> keywordsV() { return kTableV; }
std::span<const Keyword> keywordsW() { return kTableW; }
std::span<const Keyword> keywordsX() { return kTableX; }
