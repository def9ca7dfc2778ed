// The three area lines of the configuration: an area definition, a change
// to an area defined earlier, and a separator heading.
#include <climits>
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/attrtext.h"

namespace {

constexpr WordValue kKinds[] = {
    {0x2FAA, 1}, {0x2278, 2}, {0xC275, 3}, {0x60A8, 4}, {0x43E5, 5}};
constexpr WordValue kFormats[] = {
    {0xFBA0, 1}, {0x3255, 1}, {0x36DA, 1}, {0x482C, 2}, {0xB164, 3}, {0xD765, 4}};
constexpr int kHudson = 2;
constexpr int kMaxBoard = 200;
constexpr int kTextPathTooLong = 377;

// "." is the first configured address; anything else is read as an address.
address areaAddress(std::string_view text) {
  address a{};
  if (text == ".") {
    if (!config().addresses.empty()) a = config().addresses.front();
  } else {
    setaddress(a, text);
  }
  return a;
}

}  // namespace

void areaDefinition(const CfgLine& line) {
  const std::vector<std::string> f = splitWords(line.args, 10);
  if (f.size() < 7) return line.badFieldCount();
  if (f[0].empty()) return line.badValue(f[0]);
  AreaRecord area;
  area.tag = f[0];
  area.description = line.text(f[1]);
  parseGroup(f[2], area.group, area.flags);
  const int kind = wordValue(f[3], kKinds);
  if (kind < 0) return line.badValue(f[3]);
  const int format = wordValue(f[4], kFormats);
  if (format < 0) return line.badValue(f[4]);
  area.type = static_cast<std::uint8_t>(kind << 4 | format);
  if (format == kHudson) {
    // A board outside the base's range would address records that are not
    // there; the area is refused instead.
    const std::int32_t board = numberValue(f[5]);
    if (board < 1 || board > kMaxBoard) return line.badValue(f[5]);
    area.board = static_cast<std::int16_t>(board);
    area.path = config().hudsonDir;
  } else {
    area.path = f[5];
    strrslash(area.path);
    // The system could never open such a path: say so here, instead of an
    // area that silently shows nothing.
    if (area.path.size() >= PATH_MAX)
      return showFaultText(kTextPathTooLong, {line.file, line.number, static_cast<long>(area.path.size()),
                                              static_cast<long>(PATH_MAX - 1)});
  }
  area.addr = areaAddress(f[6]);
  if (f.size() > 7 && !f[7].empty()) area.attributes = static_cast<std::int32_t>(attrFromText(f[7]));
  if (f.size() > 8 && !f[8].empty()) {
    area.areaText = line.text(f[8]);
    area.areaTextSource = 2;
  }
  area.settings = &areaList().defaults;
  addArea(std::move(area));
}

void changeArea(const CfgLine& line) {
  const std::vector<std::string> f = splitWords(line.args, 7);
  if (f.size() < 2 || f.size() > 6) return line.badFieldCount();
  const int index = findArea(f[0]);
  if (index < 0) return showFaultText(100, {f[0]});
  AreaRecord& area = areaList().areas[static_cast<std::size_t>(index)];
  area.description = line.text(f[1]);
  if (f.size() > 2 && !f[2].empty()) parseGroup(f[2], area.group, area.flags);
  if (f.size() > 3 && !f[3].empty()) area.addr = areaAddress(f[3]);
  if (f.size() > 4 && !f[4].empty()) area.attributes = static_cast<std::int32_t>(attrFromText(f[4]));
  if (f.size() > 5 && !f[5].empty()) {
    area.areaText = line.text(f[5]);
    area.areaTextSource = 1;
  }
}

void separatorLine(const CfgLine& line) {
  std::string_view rest;
  const std::string_view group = firstWord(line.args, &rest);
  if (group.empty()) return line.badValue(line.args);
  AreaRecord sep;
  sep.flags = areaflag::kSeparator;
  parseGroup(group, sep.group, sep.flags);
  sep.description = line.text(unquote(rest));
  addArea(std::move(sep));
}
