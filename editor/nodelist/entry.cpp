/*
 * Fills and reads a NodeEntry. cut and blanked shorten texts to their widths. fillFromLine splits
 * a comma-separated nodelist line into the entry's fields, and chosenName picks the name the
 * lookup hands back.
 */
#include "editor/nodelist/entry.h"

#include <algorithm>

namespace nodelist {

std::string cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, std::min(text.size(), max)));
}

std::string blanked(std::string_view text, std::size_t max) {
  std::string out = cut(text, max);
  // In nodelist fields an underscore stands for a blank.
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

void NodeEntry::setNotAvailable() {
  lineRead = false;
  for (std::string* s : {&system, &location, &sysop, &phone, &baud, &flags}) *s = kNotAvailable;
}

std::string NodeEntry::chosenName() const {
  if (lineRead && !sysop.empty()) return sysop;
  // The index turns "John Q Public" into "Public, John Q"; the caller wants
  // it the way a message header writes it.
  const std::size_t comma = name.find(", ");
  // Only the first ", " splits the name; a name without one is returned as it is.
  if (comma == std::string::npos) return name;
  return cut(name.substr(comma + 2) + " " + name.substr(0, comma), kSysopMax);
}

void fillFromLine(NodeEntry& e, std::string_view line) {
  // find gives npos, the largest size, when a character is absent, so min picks whichever of CR
  // and LF comes first, and a line with neither stays whole.
  line = line.substr(0, std::min(line.find('\r'), line.find('\n')));
  std::string_view field[5];
  for (auto& f : field) {
    const std::size_t comma = line.find(',');
    f = line.substr(0, comma);
    // Missing fields stay empty. After five commas, the rest is the flags:
    // "Sys,Town,Joe_Doe,1-555,9600,CM,XA" gives the flags "CM,XA".
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  }
  e.system = blanked(field[0], kSystemMax);
  e.location = blanked(field[1], kLocationMax);
  e.sysop = blanked(field[2], kSysopMax);
  e.phone = cut(field[3], kPhoneMax);
  e.baud = cut(field[4], kBaudMax) + ",";
  e.flags = cut(line, kFlagsMax);
  e.lineRead = true;
}

}  // namespace nodelist
