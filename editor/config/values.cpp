/*
 * Turns the argument text of configuration lines into numbers, flags, strings and lists.
 * commaFields and cutComment share one quote rule: a flag toggles at each double quote, so commas
 * and semicolons inside quotes stay as text. addListValue and addTextEntry take either a literal
 * value or "@" or "<" followed by a file name. addListValue reads the file's lines into the list.
 * addTextEntry records the file only after checking that it is a regular file. Both report failure
 * through showFaultText and add nothing.
 */
#include "editor/config/values.h"

#include <sys/stat.h>

#include <limits>

#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/config/fault.h"
#include "editor/config/linereader.h"

bool yesNo(std::string_view value) {
  // Only these three count as yes; "NO", "true" and the empty value are all false.
  return iequals(value, "YES") || iequals(value, "Y") || value == "1";
}

std::int32_t numberValue(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && isSpaceAscii(value[i])) ++i;
  bool negative = false;
  // One leading sign at most; text with no digits gives 0, and reading stops at the first
  // non-digit.
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  std::int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    // The loop stops once the value passes the int32 maximum plus one, so n stays far within 64
    // bits. Example: "99999999999" clamps to 2147483647, while "-2147483648" still reaches the
    // minimum exactly.
    if (n > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(n);
}

// Only the first and last quotes count: 'a "b" c' gives "b", '"abc' gives "abc", and quotes in
// between are kept.
std::string unquote(std::string_view value) {
  const std::size_t first = value.find('"');
  if (first == std::string_view::npos) return std::string(value);
  const std::size_t last = value.rfind('"');
  if (last == first) return std::string(value.substr(first + 1));
  return std::string(value.substr(first + 1, last - first - 1));
}

std::string expanded(std::string_view value) { return expandEnv(value); }

std::string expandedDir(std::string_view value) {
  std::string dir = expandEnv(value);
  strrslash(dir);
  return dir;
}

bool parseGroup(std::string_view value, std::int16_t& group, std::uint8_t& flags) {
  if (value.empty()) return false;
  // "#" alone is not numeric: it takes the else branch and becomes the character code of "#".
  // "#12" gives group 12 with the numeric flag set.
  if (value[0] == '#' && value.size() > 1) {
    group = static_cast<std::int16_t>(numberValue(value.substr(1)));
    flags |= areaflag::kNumericGroup;
  } else {
    // The cast goes through uint8_t, so characters above 7Fh give 128-255 rather than negative
    // groups.
    group = static_cast<std::uint8_t>(value[0]);
    flags &= static_cast<std::uint8_t>(~areaflag::kNumericGroup);
  }
  return true;
}

namespace {
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::vector<std::string> commaFields(std::string_view text, std::size_t maxFields) {
  std::vector<std::string> fields;
  // Blank text or a maxFields of 0 gives no fields at all.
  if (trimBlanks(text).empty() || maxFields == 0) return fields;
  std::size_t start = 0;
  bool quoted = false;
  // The loop runs through i == size so that the last field is pushed too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    const bool end = i == text.size();
    // Once maxFields-1 fields are split off, later commas stay in the last field. Example: "a, b,
    // c" with 2 gives "a" and "b, c"; '"x,y", z' gives "x,y" and "z".
    if (end || (text[i] == ',' && !quoted && fields.size() + 1 < maxFields)) {
      fields.push_back(unquote(trimBlanks(text.substr(start, i - start))));
      start = i + 1;
    }
  }
  return fields;
}

std::string_view firstWord(std::string_view text, std::string_view* rest) {
  text = trimBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  // rest may be null; when given, it gets the text after the word, trimmed.
  if (rest != nullptr) *rest = trimBlanks(text.substr(end));
  return text.substr(0, end);
}

std::string_view cutComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A ";" inside quotes does not start a comment; an unclosed quote keeps the rest of the line
    // as value.
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ';' && !quoted) return line.substr(0, i);
  }
  return line;
}

namespace {
// The file named after "@" or "<", expanded; none for other values.
bool namesFile(std::string_view value, std::string& path) {
  if (value.empty() || (value[0] != '@' && value[0] != '<')) return false;
  path = expanded(trimBlanks(value.substr(1)));
  return true;
}
}  // namespace

void addListValue(std::vector<std::string>& list, const CfgLine& line) {
  std::string path;
  // A literal value is unquoted; lines read from a file are comment-cut and trimmed but not
  // unquoted.
  if (!namesFile(line.args, path)) {
    list.push_back(unquote(line.args));
    return;
  }
  ConfigLineReader in(path);
  if (!in.isOpen()) {
    // Fault 23 carries the path; the list is left unchanged.
    showFaultText(23, {path});
    return;
  }
  std::string text;
  while (in.next(text)) {
    const std::string_view entry = trimBlanks(cutComment(text));
    if (!entry.empty()) list.emplace_back(entry);
  }
}

void addTextEntry(std::vector<AreaTextEntry>& list, const CfgLine& line) {
  std::string path;
  if (!namesFile(line.args, path)) {
    list.push_back({line.text(unquote(line.args)), AreaTextEntry::kText});
    return;
  }
  struct stat st{};
  // The check goes through resolvePath, but the entry keeps the path as expanded. A missing file
  // or a directory gives fault 132.
  if (::stat(resolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    showFaultText(132, {path});
    return;
  }
  list.push_back({path, AreaTextEntry::kFile});
}
