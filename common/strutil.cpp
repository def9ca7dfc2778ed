// Text helpers: ASCII case mapping, wildcard matching, search and replace.
#include "common/strutil.h"

#include <cstdlib>
#include <vector>

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toUpperAscii(c);
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toLowerAscii(c);
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (toUpperAscii(a[i]) != toUpperAscii(b[i])) return false;
  return true;
}

int icompare(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(toUpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(toUpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool istartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

namespace {

// One element of a pattern: a literal character, '?' (any character) or a
// set; star tells that a '*' stands before it (any run, also empty).
struct PatternElement {
  enum Kind : unsigned char { kLiteral, kAny, kSet } kind;
  bool star;
  char c;                 // kLiteral
  std::string_view set;   // kSet: the listed characters
};

// A '*' takes the element after it as its own, so the pattern becomes a
// list of single-character elements, each with or without a star before
// it, and perhaps a star at the very end.
struct ParsedPattern {
  std::vector<PatternElement> elements;
  bool trailingStar = false;
};

ParsedPattern parsePattern(std::string_view p) {
  ParsedPattern out;
  std::size_t i = 0;
  while (i < p.size()) {
    bool star = false;
    if (p[i] == '*') {
      star = true;
      if (++i == p.size()) {
        out.trailingStar = true;
        break;
      }
      // The element after a star is never a star itself: "**" makes the
      // second one a literal.
      if (p[i] == '*') {
        out.elements.push_back({PatternElement::kLiteral, true, '*', {}});
        ++i;
        continue;
      }
    }
    if (p[i] == '?') {
      out.elements.push_back({PatternElement::kAny, star, 0, {}});
      ++i;
    } else if (p[i] == '[') {
      // An unclosed set runs to the end of the pattern.
      const std::size_t close = p.find(']', i + 1);
      const std::size_t end = close == std::string_view::npos ? p.size() : close;
      out.elements.push_back({PatternElement::kSet, star, 0, p.substr(i + 1, end - i - 1)});
      i = close == std::string_view::npos ? p.size() : close + 1;
    } else {
      out.elements.push_back({PatternElement::kLiteral, star, p[i], {}});
      ++i;
    }
  }
  return out;
}

bool sameChar(char a, char b, bool fold) {
  return fold ? toUpperAscii(a) == toUpperAscii(b) : a == b;
}

bool elementMatches(const PatternElement& e, char c, bool fold) {
  switch (e.kind) {
    case PatternElement::kAny:
      return true;
    case PatternElement::kLiteral:
      return sameChar(e.c, c, fold);
    case PatternElement::kSet:
      for (char s : e.set)
        if (sameChar(s, c, fold)) return true;
      return false;
  }
  return false;
}

// Every element matches exactly one character, so when a later star has
// been reached, an earlier star never needs another length: only the last
// star passed is retried, one text position further each time. The work is
// at most text length times pattern length, whatever the pattern; a
// recursive search over every star's length would take exponential time on
// patterns such as "*?*?*?*?x".
bool wildMatch(std::string_view t, std::string_view pattern, bool fold) {
  const ParsedPattern p = parsePattern(pattern);
  const std::size_t n = p.elements.size();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t ti = 0, ei = 0;
  std::size_t starElement = kNone, starText = 0;
  while (ti < t.size()) {
    if (ei < n && p.elements[ei].star && starElement != ei) {
      // Reaching a star: it takes nothing for now.
      starElement = ei;
      starText = ti;
    }
    if (ei < n && elementMatches(p.elements[ei], t[ti], fold)) {
      ++ei;
      ++ti;
      continue;
    }
    if (ei == n && p.trailingStar) return true;
    if (starElement == kNone) return false;
    // The last star takes one more character; everything after it is
    // tried again from there.
    ei = starElement;
    ti = ++starText;
  }
  return ei == n;
}

}  // namespace

bool strmatch(std::string_view text, std::string_view pattern) {
  return wildMatch(text, pattern, false);
}

bool strimatch(std::string_view text, std::string_view pattern) {
  return wildMatch(text, pattern, true);
}

std::size_t stristr(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  const char first = toUpperAscii(needle[0]);
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (toUpperAscii(text[i]) != first) continue;
    if (iequals(text.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

void strrslash(std::string& text) {
  if (!text.empty() && isSlash(text.back())) text.pop_back();
}

std::size_t strrbrk(std::string_view text, std::string_view set) {
  for (std::size_t i = text.size(); i-- > 0;)
    if (set.find(text[i]) != std::string_view::npos) return i;
  return std::string_view::npos;
}

void replace(std::string& text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = stristr(std::string_view(text).substr(from), oldText);
    if (at == std::string_view::npos) return;
    text.replace(from + at, oldText.size(), newText);
    from += at + newText.size();
  }
}

void replaceExact(std::string& text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return;
  for (std::size_t at = text.find(oldText); at != std::string::npos; at = text.find(oldText, at + newText.size()))
    text.replace(at, oldText.size(), newText);
}

std::string& mreplace(std::string& text, std::string_view oldText, std::string_view newText) {
  replace(text, oldText, newText);
  return text;
}

std::string_view skipSpaces(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpaceAscii(text[i])) ++i;
  return text.substr(i);
}

std::string_view trimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && isSpaceAscii(text[n - 1])) --n;
  return text.substr(0, n);
}

void trimRight(std::string& text) {
  text.resize(trimRight(std::string_view(text)).size());
}

std::string_view fileNamePart(std::string_view path) {
  std::size_t at = path.rfind('/');
  if (at == std::string_view::npos) at = path.rfind('\\');
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string reorderName(std::string_view name) {
  const std::size_t at = name.rfind(' ');
  if (at == std::string_view::npos) return std::string(name);
  std::string out(name.substr(at + 1));
  out += ", ";
  out += name.substr(0, at);
  return out;
}

std::optional<std::string_view> stripComment(std::string_view line) {
  if (!line.empty() && (line[0] == '%' || line[0] == ';')) return std::nullopt;
  if (line.starts_with("//")) return std::nullopt;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ';' && !quoted) return line.substr(0, i);
  }
  return line;
}

std::string expandEnv(std::string_view text) {
  return expandEnv(text, [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  });
}

std::string expandEnv(std::string_view text, const EnvLookup& lookup) {
  // The name must close within 32 characters counted from the opening '%'.
  constexpr std::size_t kWindow = 32;
  std::string out(text);
  std::size_t pos = 0;
  while ((pos = out.find('%', pos)) != std::string::npos) {
    const std::size_t close = out.find('%', pos + 1);
    if (close == std::string::npos || close - pos >= kWindow) {
      ++pos;
      continue;
    }
    const std::string name = upperAscii(std::string_view(out).substr(pos + 1, close - pos - 1));
    const std::optional<std::string> value = lookup(name);
    const std::string_view v = value ? std::string_view(*value) : std::string_view();
    out.replace(pos, close - pos + 1, v);
    pos += v.size();
  }
  return out;
}
