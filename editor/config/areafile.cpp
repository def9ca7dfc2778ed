/*
 * Builds the areafile text and writes it. areafileText makes two passes: first it measures the
 * widths from the raw tags, descriptions and paths of the real areas, then it formats each line
 * with field, which cuts and pads. The helpers turn the group, kind, format and attributes into
 * text, and writeAreafileTo stores the result.
 */
#include "editor/config/areafile.h"

#include <algorithm>
#include <cstdio>

#include "common/addrmisc.h"
#include "common/fileops.h"
#include "common/pathres.h"
#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/msgbase.h"

namespace {

// printf's "%-W.Ws" / "%W.Ws": cut to w, padded to w.
std::string field(std::string_view s, std::size_t w, bool left) {
  // A value longer than w is cut, so a column is never wider than its width.
  std::string out(s.substr(0, w));
  const std::string pad(w - out.size(), ' ');
  return left ? out + pad : pad + out;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // `say "hi"` becomes `"say \"hi\""`, so the quoted form can be longer than the measured width.
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string groupText(const AreaRecord& a) {
  if (a.flags & areaflag::kNumericGroup) return "#" + std::to_string(a.group);
  // Group 0 is no character at all.
  return a.group == 0 ? std::string() : std::string(1, static_cast<char>(a.group));
}

const char* kindName(int kind) {
  static const char* const kNames[] = {"Echomail", "Netmail", "Local", "EMail", "News"};
  // A kind outside 1 to 5 writes an empty name, which is padded like any other.
  return kind >= 1 && kind <= 5 ? kNames[kind - 1] : "";
}

const char* formatName(int format) {
  static const char* const kNames[] = {"Opus", "Hudson", "JAM", "Squish"};
  return format >= 1 && format <= 4 ? kNames[format - 1] : "";
}

std::string underscored(std::string tag) {
  std::replace(tag.begin(), tag.end(), ' ', '_');
  return tag;
}

std::string attributeNames(std::int32_t attributes) {
  // -1 means "no attributes of its own" (the internet kinds), not all bits.
  if (attributes == -1) return {};
  std::string names = attrNameList(static_cast<std::uint32_t>(attributes));
  while (!names.empty() && names.back() == ' ') names.pop_back();
  return names;
}

}  // namespace

std::string areafileText(const std::vector<AreaRecord>& areas) {
  // A path width of at least 5 also holds Hudson board numbers (up to 200).
  std::size_t tagWidth = 0, descWidth = 0, pathWidth = 5;
  for (const AreaRecord& a : areas) {
    if (a.isSeparator()) continue;
    tagWidth = std::max(tagWidth, a.tag.size());
    descWidth = std::max(descWidth, a.description.size());
    if (a.format() != baseformat::kHudson) pathWidth = std::max(pathWidth, a.path.size());
  }
  // The extra 2 leaves room for the quotes around a description.
  tagWidth += 2;
  descWidth += 2;

  std::string out = "; Areafile created by Korvane 1.51.1\n\n";
  for (const AreaRecord& a : areas) {
    if (a.isSeparator()) {
      // Padding the group to the tag width starts the separator text where the descriptions start.
      out += "AREASEP " + field(groupText(a), tagWidth, true) + " " + quoted(a.description) + "\n";
      continue;
    }
    const std::string tag = underscored(a.tag);
    const std::string desc = quoted(a.description);
    tagWidth = std::max(tagWidth, tag.size());
    // A description with escaped quotes can outgrow the width: a longest description of 10 gives
    // width 12, and a quoted one of 13 widens this line and every later one.
    descWidth = std::max(descWidth, desc.size());
    const std::string where = a.format() == baseformat::kHudson ? std::to_string(a.board) : a.path;
    out += "AREADEF " + field(tag, tagWidth, true) + " " + field(desc, descWidth, true) + " " +
           field(groupText(a), 5, false) + " " + field(kindName(a.kind()), 5, true) + " " +
           field(formatName(a.format()), 7, true) + " " + field(where, pathWidth, true) +
           " " + getaka(a.addr.this_aka) + " (" + attributeNames(a.attributes) + ") \"" + a.areaText + "\"\n";
  }
  return out;
}

std::optional<std::string> writeAreafileTo(const std::string& dataDir, const std::vector<AreaRecord>& areas) {
  const std::string path = joinPath(dataDir, kAreafileName);
  // writeWholeFile reporting failure returns the path, and success gives no value.
  if (!writeWholeFile(path, areafileText(areas))) return path;
  return std::nullopt;
}
