// The text tosser configuration with lower-case keywords: address and
// message base directory lines, and area lines "keyword TAG path options".
// The older, smaller reading of the fidoconfig family.
#include <string>
#include <utility>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/config/linereader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Area kind of an area keyword; 0 for any other word.
int areaKind(std::string_view word) {
  if (iequals(word, "netmailarea")) return areakind::kNet;
  if (iequals(word, "echoarea")) return areakind::kEcho;
  if (iequals(word, "localarea") || iequals(word, "badarea") || iequals(word, "dupearea")) return areakind::kLocal;
  return 0;
}

}  // namespace

void importTextTosser(const std::string& path, const CfgLine&) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  std::string raw;
  while (in.next(raw)) {
    const std::string_view line = trimRight(std::string_view(raw));
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> f = splitWords(line, 6);
    if (f.empty()) continue;
    if (iequals(f[0], "address")) {
      if (f.size() < 2) continue;
      address a{};
      setaddress(a, f[1]);
      addOwnAddress(a);
      continue;
    }
    if (iequals(f[0], "msgbasedir")) {
      if (f.size() >= 2) config().hudsonDir = expanded(f[1]);
      continue;
    }
    const int kind = areaKind(f[0]);
    if (kind == 0 || f.size() < 4 || iequals(f[2], "Passthrough")) continue;
    AreaRecord area;
    area.tag = f[1];
    area.path = f[2];
    int format = baseformat::kFido;
    for (std::size_t i = 3; i < f.size(); ++i) {
      if (iequals(f[i], "Squish")) format = baseformat::kSquish;
      if (f[i] == "-a" && i + 1 < f.size()) setaddress(area.addr, f[++i]);
    }
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    tosser::addImportedArea(std::move(area), {path, in.lineNumber()});
  }
}
