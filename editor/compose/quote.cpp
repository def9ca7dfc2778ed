/*
 * Recognises quote lines by stripping the line end and then scanning only the first few characters
 * for '>', stopping at characters that rule out a quote.
 */
#include "editor/compose/quote.h"

#include <algorithm>

namespace {

// The line without its line end characters.
std::string_view content(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool isQuoteLine(std::string_view line) {
  line = content(line);
  const std::size_t n = std::min<std::size_t>(line.size(), 6);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = line[i];
    if (c == '>') return true;
    if (c == '"' || c == '\'' || c == '<') return false;
  }
  return false;
}

QuotePrefix quotePrefix(std::string_view line) {
  line = content(line);
  const std::size_t n = std::min<std::size_t>(line.size(), 7);
  std::size_t last = std::string_view::npos;
  // The scan stops at '<', so "a<b>c" has no prefix; otherwise the last '>' seen wins, e.g. " MB>
  // text" gives length 4, depth 1, then 5 with the blank.
  for (std::size_t i = 0; i < n && line[i] != '<'; ++i) {
    if (line[i] == '>') last = i;
  }
  if (last == std::string_view::npos) return {};
  QuotePrefix p;
  p.length = static_cast<std::int32_t>(last + 1);
  p.depth = static_cast<std::int32_t>(std::count(line.begin(), line.begin() + p.length, '>'));
  // The blank counts only when text follows it, so "> " alone keeps length 1.
  if (last + 2 < line.size() && line[last + 1] == ' ') ++p.length;
  return p;
}
