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

// The matcher follows the recursive definition of the pattern language
// directly. Results only depend on the (text, pattern) suffix pair, so
// positions that already failed are remembered: patterns with many '*'
// then cost a polynomial, not an exponential, amount of work.
class Matcher {
 public:
  Matcher(std::string_view t, std::string_view p, bool fold) : t_(t), p_(p), fold_(fold) {}

  bool run() { return match(0, 0); }

 private:
  bool eq(char a, char b) const {
    return fold_ ? toUpperAscii(a) == toUpperAscii(b) : a == b;
  }

  // Set starting just after '[' at pattern position open: true when c is in
  // it; rest receives the pattern position behind the closing ']' (or the
  // pattern's end when the set is not closed).
  bool inSet(std::size_t open, char c, std::size_t& rest) const {
    bool found = false;
    std::size_t k = open;
    for (; k < p_.size() && p_[k] != ']'; ++k)
      if (!found && eq(p_[k], c)) found = true;
    rest = k < p_.size() ? k + 1 : k;
    return found;
  }

  bool failedBefore(std::size_t ti, std::size_t pi) const {
    return !failed_.empty() && failed_[ti * (p_.size() + 1) + pi];
  }
  void noteFailure(std::size_t ti, std::size_t pi) {
    if (failed_.empty()) {
      const std::size_t cells = (t_.size() + 1) * (p_.size() + 1);
      if (cells > kMemoLimit) return;
      failed_.assign(cells, 0);
    }
    failed_[ti * (p_.size() + 1) + pi] = 1;
  }

  bool match(std::size_t ti, std::size_t pi) {
    for (;;) {
      if (pi == p_.size()) return ti == t_.size();
      if (p_[pi] == '*') return star(ti, pi);
      if (ti == t_.size()) return false;
      if (p_[pi] == '[') {
        std::size_t rest;
        if (!inSet(pi + 1, t_[ti], rest)) return false;
        pi = rest;
      } else if (p_[pi] == '?' || eq(p_[pi], t_[ti])) {
        ++pi;
      } else {
        return false;
      }
      ++ti;
    }
  }

  // '*' at pi: try every text position (the end included) against the one
  // pattern element that follows the star.
  bool star(std::size_t ti, std::size_t pi) {
    if (pi + 1 == p_.size()) return true;
    if (failedBefore(ti, pi)) return false;
    const char next = p_[pi + 1];
    for (std::size_t i = ti; i < t_.size(); ++i) {
      if (next == '[') {
        std::size_t rest;
        if (inSet(pi + 2, t_[i], rest) && match(i + 1, rest)) return true;
      } else if (next == '?' || eq(next, t_[i])) {
        if (match(i + 1, pi + 2)) return true;
      }
    }
    // At the end position nothing follows in the text: neither '?', nor a
    // set, nor a literal can match there.
    noteFailure(ti, pi);
    return false;
  }

  static constexpr std::size_t kMemoLimit = std::size_t{1} << 24;
  std::string_view t_, p_;
  bool fold_;
  std::vector<unsigned char> failed_;
};

}  // namespace

bool strmatch(std::string_view text, std::string_view pattern) {
  return Matcher(text, pattern, false).run();
}

bool strimatch(std::string_view text, std::string_view pattern) {
  return Matcher(text, pattern, true).run();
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
