// The area lines of a Squish configuration: "kind TAG path options".
#include <string>
#include <utility>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/config/linereader.h"
#include "editor/config/values.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Reads a Squish configuration line by line and turns each NetArea, EchoArea, LocalArea, BadArea
// or DupeArea line into an area. areaKind maps the first word to a kind, the second and third
// words give the tag and path, and the remaining options choose the base format, group and address
// or skip the line. Lines with fewer than three words, or with any other first word, are ignored.
int areaKind(std::string_view word) {
  if (iequals(word, "NetArea")) return areakind::kNet;
  if (iequals(word, "EchoArea")) return areakind::kEcho;
  if (iequals(word, "LocalArea") || iequals(word, "BadArea") || iequals(word, "DupeArea")) return areakind::kLocal;
  return 0;
}

}  // namespace

void importSquish(const std::string& path, const CfgLine&) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  std::string raw;
  while (in.next(raw)) {
    // Comments are cut off before the line is split into words.
    const std::vector<std::string> f = splitWords(cutComment(raw), 10);
    if (f.size() < 3) continue;
    const int kind = areaKind(f[0]);
    if (kind == 0) continue;
    AreaRecord area;
    area.tag = f[1];
    area.path = f[2];
    area.group = 'A';
    area.addr = tosser::firstAddress();
    int format = baseformat::kFido;
    bool skipped = false;
    // Options apply in order, so the last of -$ and -f wins: "-$ -f" gives a Fido area. A -$g
    // option followed by a letter sets the group and also makes the area Squish.
    for (std::size_t i = 3; i < f.size(); ++i) {
      const std::string& o = f[i];
      if (o.starts_with("-$")) format = baseformat::kSquish;
      if (o.starts_with("-$g") && o.size() > 3) area.group = static_cast<std::uint8_t>(o[3]);
      if (o.starts_with("-f")) format = baseformat::kFido;
      if (o == "-0") skipped = true;
      if (o.starts_with("-p")) setaddress(area.addr, o);
    }
    // A -0 option anywhere drops the area, whatever the other options set.
    if (skipped) continue;
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    // The line number goes with the area so that a refused area can be traced to its line.
    tosser::addImportedArea(std::move(area), {path, in.lineNumber()});
  }
}
