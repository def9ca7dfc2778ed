// Area lists in the AREAS.BBS layout: "location TAG [address]" per line.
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

// Real files begin with "origin ! sysop name"; a JAM location also starts
// with "!", but only ever at the very start of the line.
bool isHeaderLine(std::string_view line) {
  line = skipSpaces(line);
  const std::size_t bang = line.find('!');
  return bang != std::string_view::npos && bang > 0;
}

// The address of an area line's third field, replaced through the aka
// rules: the first rule whose pattern matches it gives the address.
address lineAddress(std::string_view text) {
  address a{};
  setaddress(a, text);
  const std::string written = getaddress(a);
  for (const AkaRule& rule : config().akaRules) {
    if (strimatch(written, rule.pattern)) return rule.addr;
  }
  return a;
}

}  // namespace

void importAreasBbs(const std::string& path, const CfgLine&) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  std::string raw;
  bool first = true;
  while (in.next(raw)) {
    const std::string_view line = cutComment(raw);
    const std::vector<std::string> f = splitWords(line, 6);
    if (f.empty()) continue;
    if (std::exchange(first, false) && isHeaderLine(line)) continue;
    // "P" and "#" mark pass-through areas, which have no base here.
    if (f.size() < 2 || f[0].empty() || f[0][0] == 'P' || f[0][0] == '#') continue;
    AreaRecord area;
    area.tag = f[1];
    int format = baseformat::kFido;
    const char lead = f[0][0];
    if (lead == '!' || lead == '$') {
      format = lead == '!' ? baseformat::kJam : baseformat::kSquish;
      area.path = f[0].substr(1);
    } else if (lead >= '0' && lead <= '9') {
      format = baseformat::kHudson;
      area.board = static_cast<std::int16_t>(numberValue(f[0]));
      area.path = config().hudsonDir;
    } else {
      area.path = f[0];
    }
    area.type = static_cast<std::uint8_t>(areakind::kEcho << 4 | format);
    area.addr = f.size() > 2 ? lineAddress(f[2]) : tosser::firstAddress();
    tosser::addImportedArea(std::move(area), {path, in.lineNumber()});
  }
}
