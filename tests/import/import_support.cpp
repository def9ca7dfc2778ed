/*
 * Renders imported areas and addresses as one text line each, so tests can compare whole lists
 * against a table; describeAll and addressTexts walk the area list and the address list in stored
 * order through describe and getaddress.
 */
#include "tests/import/import_support.h"

#include <cstdio>

#include "common/addrmisc.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"

namespace importtest {

std::string describe(const AreaRecord& a) {
  if (a.isSeparator()) return "--" + a.description;
  // A numbered group prints as "#n", group 0 as empty text, and any other group as its one
  // character: group 66 prints "B".
  const std::string group = (a.flags & areaflag::kNumericGroup) ? "#" + std::to_string(a.group)
                            : a.group == 0                          ? std::string()
                                                                    : std::string(1, static_cast<char>(a.group));
  char type[8];
  std::snprintf(type, sizeof type, "%02X", a.type);
  return a.tag + "|" + a.description + "|" + a.path + "|" + std::to_string(a.board) + "|" + group + "|" + type +
         "|" + getaddress(a.addr) + "|" + (a.areaTextSource == 2 ? a.areaText : "");
}

std::vector<std::string> describeAll() {
  std::vector<std::string> out;
  for (const AreaRecord& a : areaList().areas) out.push_back(describe(a));
  return out;
}

std::vector<std::string> addressTexts() {
  std::vector<std::string> out;
  for (const address& a : config().addresses) out.push_back(getaddress(a));
  return out;
}

}  // namespace importtest
