// The editor's argument splitter.
#include "common/tokenize.h"

namespace {

// The five separators. In comma mode only ',' ends a token, so blanks, tabs and line ends become
// part of the token's text.
constexpr bool isSeparator(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

}  // namespace

std::vector<Token> splitTokens(std::string_view line, std::size_t maxTokens) {
  std::vector<Token> out;
  std::size_t i = 0;
  // Set after each token from the character that ended it, so comma rules apply only to the token
  // read right after a ','.
  bool commaMode = false;
  while (out.size() < maxTokens) {
    // Nothing is skipped in comma mode: "a, b" gives "a" then " b", and "a,,b" gives "a", "" and
    // "b".
    if (!commaMode)
      while (i < line.size() && isSeparator(line[i])) ++i;
    // The line's end is checked before any token is read, so a trailing ',' adds no empty token:
    // "a," gives only "a".
    if (i >= line.size()) break;
    Token tok;
    char ended = 0;  // the character that ended the token; 0 at the end of the line
    if (line[i] == '"') {
      tok.quoted = true;
      for (++i; i < line.size(); ++i) {
        // A backslash is an escape only before '"'; any other backslash is copied as it stands.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
          tok.text += '"';
          ++i;
        } else if (line[i] == '"') {
          ended = '"';
          ++i;
          break;
        } else {
          tok.text += line[i];
        }
      }
    } else if (line[i] == '(') {
      tok.bracket = true;
      const std::size_t close = line.find(')', i + 1);
      // An unclosed '(' takes the rest of the line. ended stays 0, so splitting stops there, just
      // as it does after an unclosed '"'.
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      tok.text.assign(line.substr(i + 1, end - i - 1));
      if (close != std::string_view::npos) ended = ')';
      i = end == line.size() ? end : end + 1;
    } else {
      std::size_t end = i;
      if (commaMode) {
        while (end < line.size() && line[end] != ',') ++end;
      } else {
        while (end < line.size() && !isSeparator(line[end])) ++end;
      }
      tok.text.assign(line.substr(i, end - i));
      if (end < line.size()) ended = line[end];
      i = end == line.size() ? end : end + 1;
    }
    out.push_back(std::move(tok));
    commaMode = ended == ',';
    if (ended == 0) break;
  }
  return out;
}

std::vector<std::string> splitWords(std::string_view line, std::size_t maxTokens) {
  std::vector<std::string> out;
  for (Token& t : splitTokens(line, maxTokens)) out.push_back(std::move(t.text));
  return out;
}
