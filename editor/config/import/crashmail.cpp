// crashmail's configuration: its AKA lines and its NETMAIL, AREA and
// LOCALAREA definitions with the DESCRIPTION and GROUP lines after them.
#include <optional>
#include <string>
#include <utility>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/config/linereader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/msgbase.h"

namespace {

// The area being read: the lines after its definition still belong to it.
struct Pending {
  AreaRecord area;
  unsigned line = 0;
  bool skipped = false;  // a template, pass-through or unconfirmed area
};

void finish(std::optional<Pending>& p, const std::string& file) {
  if (p && !p->skipped) tosser::addImportedArea(std::move(p->area), {file, p->line});
  p.reset();
}

// Templates crashmail copies for new areas: DEFAULT and DEFAULT_<groups>.
bool isTemplate(std::string_view tag) {
  return iequals(tag, "DEFAULT") || (tag.size() > 8 && istartsWith(tag, "DEFAULT_"));
}

}  // namespace

void importCrashmail(const std::string& path, const CfgLine&) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  const CfgLine conv{path, 0, {}, {}, in.isUtf8()};
  std::optional<Pending> pending;
  std::string raw;
  while (in.next(raw)) {
    const std::vector<std::string> f = tosser::blankWords(cutComment(raw));
    if (f.empty()) continue;
    const std::string& key = f[0];
    int kind = 0;
    if (iequals(key, "NETMAIL")) kind = areakind::kNet;
    if (iequals(key, "AREA")) kind = areakind::kEcho;
    if (iequals(key, "LOCALAREA")) kind = areakind::kLocal;
    if (kind != 0) {
      finish(pending, path);
      pending.emplace();
      Pending& p = *pending;
      p.line = in.lineNumber();
      p.area.tag = f.size() > 1 ? f[1] : "";
      if (f.size() > 2) setaddress(p.area.addr, f[2]);
      const std::string type = f.size() > 3 ? f[3] : "";
      int format = 0;
      if (iequals(type, "JAM")) format = baseformat::kJam;
      if (iequals(type, "MSG")) format = baseformat::kFido;
      if (f.size() > 4) p.area.path = f[4];
      // The bad-mail area is echomail to crashmail, but nobody writes to
      // it: it is one of the user's local areas here.
      if (kind == areakind::kEcho && iequals(p.area.tag, "BAD")) kind = areakind::kLocal;
      p.area.type = static_cast<std::uint8_t>(kind << 4 | format);
      p.skipped = p.area.tag.empty() || format == 0 || p.area.path.empty() || isTemplate(p.area.tag);
    } else if (iequals(key, "AKA")) {
      if (f.size() < 2) continue;
      address a{};
      setaddress(a, f[1]);
      addOwnAddress(a);
    } else if (pending && iequals(key, "DESCRIPTION")) {
      std::string_view rest;
      firstWord(cutComment(raw), &rest);
      pending->area.description = conv.text(unquote(rest));
    } else if (pending && iequals(key, "GROUP")) {
      if (f.size() > 1 && !f[1].empty()) pending->area.group = static_cast<std::uint8_t>(f[1][0]);
    } else if (pending && iequals(key, "UNCONFIRMED")) {
      pending->skipped = true;
    }
  }
  finish(pending, path);
}
