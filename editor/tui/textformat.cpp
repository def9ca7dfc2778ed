/*
 * Formats language texts without handing them to printf as a format. formatText scans for '%' and
 * parses the flags, width, precision and length modifiers itself. It takes the FormatArg list in
 * order, one argument for each d, i, u, o, x, X, c or s. Text conversions are padded by hand.
 * Numeric ones go to snprintf through a directive rebuilt from the checked parts with "ll",
 * matching the long long or unsigned long long value passed to it.
 */
#include "editor/tui/textformat.h"

#include <algorithm>
#include <cstdio>
#include <string>

std::int64_t FormatArg::asSigned() const {
  if (const auto* s = std::get_if<std::int64_t>(&value_)) return *s;
  // An unsigned value above the signed range is taken modulo 2^64, so 2^64 - 1 reads as -1.
  if (const auto* u = std::get_if<std::uint64_t>(&value_)) return static_cast<std::int64_t>(*u);
  return 0;
}

std::uint64_t FormatArg::asUnsigned() const {
  if (const auto* u = std::get_if<std::uint64_t>(&value_)) return *u;
  if (const auto* s = std::get_if<std::int64_t>(&value_)) return static_cast<std::uint64_t>(*s);
  return 0;
}

std::string_view FormatArg::asText() const {
  if (const auto* t = std::get_if<std::string_view>(&value_)) return *t;
  return {};
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number capped at kMaxFormatWidth.
int readCapped(std::string_view text, std::size_t& i) {
  int v = 0;
  // Capping at each digit stops v from overflowing: "99999" goes 9, 99, 512 and then stays at 512.
  for (; i < text.size() && isDigit(text[i]); ++i) v = std::min(v * 10 + (text[i] - '0'), kMaxFormatWidth);
  return v;
}

// Pads s to width, on the left unless left-aligned.
void pad(std::string& out, std::string_view s, int width, bool left) {
  // Width 5 and "ab" give 3 spaces; a text as wide as the width or wider gets no padding and is
  // not cut.
  const std::size_t fill = width > 0 && static_cast<std::size_t>(width) > s.size() ? width - s.size() : 0;
  if (!left) out.append(fill, ' ');
  out.append(s);
  if (left) out.append(fill, ' ');
}

}  // namespace

std::string formatText(std::string_view text, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t pct = text.find('%', i);
    out.append(text.substr(i, pct == std::string_view::npos ? std::string_view::npos : pct - i));
    if (pct == std::string_view::npos) break;
    const std::size_t start = pct;
    i = pct + 1;

    std::string flags;
    while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos) flags += text[i++];
    const int width = readCapped(text, i);
    int precision = -1;
    if (i < text.size() && text[i] == '.') {
      ++i;
      precision = readCapped(text, i);
    }
    while (i < text.size() && std::string_view("hlzjt").find(text[i]) != std::string_view::npos) ++i;
    // A directive that runs to the end of the text is copied unchanged, such as a trailing "%-5".
    if (i >= text.size()) {
      out.append(text.substr(start));
      break;
    }
    const char conv = text[i++];
    if (conv == '%') {
      out += '%';
      continue;
    }
    // "%n" is shown as written. "%*d" stops at '*', so "%*" is copied and "d" stays plain text.
    if (std::string_view("diuoxXcs").find(conv) == std::string_view::npos) {
      out.append(text.substr(start, i - start));  // not ours: shown as written
      continue;
    }
    // Once the arguments are used up, this directive and every later one give nothing.
    if (next == args.end()) continue;  // no argument: nothing
    const FormatArg& arg = *next++;
    const bool left = flags.find('-') != std::string::npos;

    if (conv == 's') {
      std::string_view s;
      std::string number;
      if (arg.isText()) {
        s = arg.asText();
      } else {
        number = std::to_string(arg.asSigned());
        s = number;
      }
      // The precision cuts the text: "%.3s" with "abcdef" gives "abc".
      if (precision >= 0) s = s.substr(0, static_cast<std::size_t>(precision));
      pad(out, s, width, left);
      continue;
    }
    if (conv == 'c') {
      // An empty text gives a space; a number gives its low byte.
      const char c = arg.isText() ? (arg.asText().empty() ? ' ' : arg.asText()[0]) : static_cast<char>(arg.asUnsigned());
      pad(out, std::string_view(&c, 1), width, left);
      continue;
    }
    // Numbers go through snprintf with a directive rebuilt from checked parts.
    std::string spec = "%" + flags;
    if (width > 0) spec += std::to_string(width);
    if (precision >= 0) spec += "." + std::to_string(precision);
    spec += "ll";
    spec += conv;
    // Width and precision are each at most 512, so the output fits this buffer with room left for
    // a sign and a prefix.
    char buf[kMaxFormatWidth * 2 + 64];
    if (conv == 'd' || conv == 'i') {
      // A text given to a numeric directive is printed as 0.
      const long long v = arg.isText() ? 0 : static_cast<long long>(arg.asSigned());
      std::snprintf(buf, sizeof buf, spec.c_str(), v);
    } else {
      const unsigned long long v = arg.isText() ? 0 : static_cast<unsigned long long>(arg.asUnsigned());
      std::snprintf(buf, sizeof buf, spec.c_str(), v);
    }
    out += buf;
  }
  return out;
}
