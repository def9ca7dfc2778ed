// bbtarea.ini: one "[TAG]" section per area with KEY=value lines.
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

// The section being read. Its area is added when the section ends, and
// only when BASETYP named one of the four formats.
struct Section {
  // Filled key by key; tag and address are set when the "[TAG]" line is read.
  AreaRecord area;
  // Stays 0 until BASETYP names a known letter; 0 means no area is added.
  int format = 0;
  int kind = areakind::kLocal;
  // The line of the "[TAG]" header, given as the area's place in the file.
  unsigned line = 0;
  // Set on the first DESC, PATH or ORIGIN, so a repeated key keeps the first value.
  bool hasDesc = false, hasPath = false, hasOrigin = false;
};

// Only the first letter counts, in either case; any other letter gives 0.
int baseType(char c) {
  switch (toUpperAscii(c)) {
    case 'H': return baseformat::kHudson;
    case 'J': return baseformat::kJam;
    case 'N': return baseformat::kFido;
    case 'S': return baseformat::kSquish;
    default: return 0;
  }
}

// Anything but E or N, including an empty value, makes a local area.
int areaKind(char c) {
  switch (toUpperAscii(c)) {
    case 'E': return areakind::kEcho;
    case 'N': return areakind::kNet;
    default: return areakind::kLocal;
  }
}

// The section is reset even when no area is added, so keys after it are ignored until the next
// header.
void finish(std::optional<Section>& s, const std::string& file) {
  if (s && s->format != 0) {
    // A Hudson area lives in the Hudson base, whatever PATH says.
    if (s->format == baseformat::kHudson) s->area.path = config().hudsonDir;
    // Kind goes in the high four bits and format in the low four.
    s->area.type = static_cast<std::uint8_t>(s->kind << 4 | s->format);
    tosser::addImportedArea(std::move(s->area), {file, s->line});
  }
  s.reset();
}

// first is '\0' for an empty value, which gives no format, a local kind and group 0.
void setKey(Section& s, std::string_view key, std::string_view value, const CfgLine& conv) {
  const char first = value.empty() ? '\0' : value.front();
  // NR, BASETYP, GROUP, TYP and MAINAKA take their last value; unknown keys are ignored.
  if (iequals(key, "NR")) {
    s.area.board = static_cast<std::int16_t>(numberValue(value));
  } else if (iequals(key, "DESC")) {
    if (!std::exchange(s.hasDesc, true)) s.area.description = conv.text(value);
  } else if (iequals(key, "PATH")) {
    if (!std::exchange(s.hasPath, true)) s.area.path = value;
  } else if (iequals(key, "BASETYP")) {
    s.format = baseType(first);
  } else if (iequals(key, "GROUP")) {
    s.area.group = static_cast<std::uint8_t>(first);
  } else if (iequals(key, "TYP")) {
    s.kind = areaKind(first);
  } else if (iequals(key, "MAINAKA")) {
    setaddress(s.area.addr, value);
  } else if (iequals(key, "ORIGIN")) {
    if (!std::exchange(s.hasOrigin, true)) s.area.areaText = conv.text(value);
  }
}

}  // namespace

void importBbtArea(const std::string& dir, const CfgLine&) {
  const std::string path = tosser::inDir(dir, "bbtarea.ini");
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  // Used only for its text conversion, which follows the file's UTF-8 detection.
  const CfgLine conv{path, 0, {}, {}, in.isUtf8()};
  std::optional<Section> section;
  std::string raw;
  while (in.next(raw)) {
    const std::string_view line = skipSpaces(cutComment(raw));
    if (line.starts_with('[')) {
      finish(section, path);
      const std::size_t close = line.find(']');
      // An unclosed "[" or an empty "[]" still ends the previous section but starts none, so the
      // keys after it are skipped.
      if (close == std::string_view::npos || close == 1) continue;
      section.emplace();
      section->area.tag = line.substr(1, close - 1);
      // The default address, replaced when MAINAKA is given.
      section->area.addr = tosser::firstAddress();
      section->line = in.lineNumber();
      continue;
    }
    const std::size_t eq = line.find('=');
    // Lines before the first section and lines without '=' are skipped.
    if (!section || eq == std::string_view::npos) continue;
    setKey(*section, trimRight(line.substr(0, eq)), trimRight(skipSpaces(line.substr(eq + 1))), conv);
  }
  // The last section has no following header to end it.
  finish(section, path);
}
