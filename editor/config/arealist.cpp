/*
 * Keeps the program's single area list in a function-local static and fills it. addArea drops
 * ignored or duplicate tags, fills in default attributes, description and settings, and appends;
 * separators go in unchecked and are counted. findArea is the case-insensitive lookup that addArea
 * uses for duplicates. resetAreaList empties the list but keeps the default block at the same
 * address.
 */
#include "editor/config/arealist.h"

#include <string>
#include <utility>

#include "common/strutil.h"
#include "editor/config/fault.h"
#include "editor/config/settings.h"

namespace {
AreaList& instance() {
  static AreaList list;
  return list;
}

bool isIgnored(std::string_view tag) {
  for (const std::string& pattern : config().ignoredAreas) {
    if (strimatch(tag, pattern)) return true;
  }
  return false;
}

// The configured default attributes of an area kind; -1 for the kinds that
// have none (e-mail, news).
std::int32_t kindAttributes(int kind) {
  const Config& c = config();
  switch (kind) {
    case 1: return c.echomailAttributes;
    case 2: return c.netmailAttributes;
    case 3: return c.localAttributes;
    default: return -1;
  }
}
}  // namespace

AreaList& areaList() { return instance(); }

void resetAreaList() {
  AreaList& list = instance();
  list.areas.clear();
  list.separatorCount = 0;
  list.current = -1;
  list.defaults = AreaSettings{};  // assigned in place: its address stays the same
}

bool addArea(AreaRecord area) {
  AreaList& list = instance();
  // Set before the separator branch, so separators given no block also point at the default block.
  if (area.settings == nullptr) area.settings = &list.defaults;
  if (area.isSeparator()) {
    list.areas.push_back(std::move(area));
    ++list.separatorCount;
    return true;
  }
  if (isIgnored(area.tag)) return false;
  // The ignore test comes first, so an ignored duplicate is dropped without the text 262 report.
  if (findArea(area.tag) >= 0) {
    showFaultText(262, {area.tag});
    return false;
  }
  if (area.attributes == -1) area.attributes = kindAttributes(area.kind());
  if (area.description.empty()) area.description = area.tag;
  // Marks are cleared whatever the caller left in the record, so every added area starts with
  // none.
  area.marks.clear();
  area.markCount = 0;
  list.areas.push_back(std::move(area));
  return true;
}

int findArea(std::string_view tag) {
  const std::vector<AreaRecord>& areas = instance().areas;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!areas[i].isSeparator() && iequals(areas[i].tag, tag)) return static_cast<int>(i);
  }
  return -1;
}
