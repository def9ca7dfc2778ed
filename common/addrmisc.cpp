// FidoNet address parsing and formatting.
#include "common/addrmisc.h"

#include <algorithm>
#include <cstdio>

aka mainaka;

namespace {

// Texts end at their first NUL, as C strings and fixed record fields do.
std::string_view asText(std::string_view s) {
  const std::size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The blanks atoi() skips in the C locale.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

struct Number {
  std::int16_t value;
  std::size_t end;  // position of the first character not read
};

// Reads a number at `pos` as atoi() would, keeping its low 16 bits. The sum
// is taken modulo 2^16 as it goes, which gives exactly the low 16 bits of the
// true value however long the digit string is, and never overflows.
Number readNumber(std::string_view s, std::size_t pos) {
  while (pos < s.size() && isSpace(s[pos])) ++pos;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    negative = s[pos] == '-';
    ++pos;
  }
  std::uint16_t v = 0;
  for (; pos < s.size() && isDigit(s[pos]); ++pos)
    v = static_cast<std::uint16_t>(v * 10u + static_cast<unsigned>(s[pos] - '0'));
  if (negative) v = static_cast<std::uint16_t>(0u - v);
  return {static_cast<std::int16_t>(v), pos};
}

std::int16_t numberAt(std::string_view s, std::size_t pos) {
  return readNumber(s, pos).value;
}

std::string format16(const char* fmt, std::int16_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string netNode(const aka& a) {
  return format16("%hi", a.net) + "/" + format16("%hi", a.node);
}

}  // namespace

std::string_view address::domainText() const {
  return std::string_view(domain, std::find(domain, domain + kDomainMax, '\0'));
}

void address::setDomain(std::string_view text) {
  text = asText(text).substr(0, kDomainMax);
  std::fill(std::begin(domain), std::end(domain), '\0');
  std::copy(text.begin(), text.end(), domain);
}

std::string iszone(std::int16_t zone) {
  return zone == 0 ? std::string() : format16("%hi:", zone);
}

std::string ispoint(std::int16_t point) {
  return point == 0 ? std::string() : format16(".%hi", point);
}

void setaka(aka& out, std::string_view text) {
  setparsedaka(out, text, mainaka);
}

void setparsedaka(aka& out, std::string_view text, const aka& defaults) {
  const std::string_view s = asText(text);
  aka a = defaults;
  a.point = 0;
  std::size_t pos = 0;
  bool zoneRead = false;

  if (std::size_t colon = s.find(':', pos); colon != std::string_view::npos) {
    a.zone = numberAt(s, pos);
    pos = colon + 1;
    zoneRead = true;
  }
  if (std::size_t slash = s.find('/', pos); slash != std::string_view::npos) {
    a.net = numberAt(s, pos);
    pos = slash + 1;
  } else if (zoneRead) {
    // "2:240": the digits are the net. Step over them (and blanks behind
    // them) so that they are not read a second time as the node; the node
    // keeps its default, and only a point may follow.
    const Number n = readNumber(s, pos);
    a.net = n.value;
    pos = n.end;
    while (pos < s.size() && isSpace(s[pos])) ++pos;
  }
  if (std::size_t dot = s.find('.', pos); dot != std::string_view::npos) {
    if (dot != pos) a.node = numberAt(s, pos);
    a.point = numberAt(s, dot + 1);
  } else if (pos < s.size()) {
    a.node = numberAt(s, pos);
  }
  out = a;
}

std::string getaka(const aka& a) {
  return iszone(a.zone) + netNode(a) + ispoint(a.point);
}

std::string getpointlessaka(const aka& a) {
  return iszone(a.zone) + netNode(a);
}

void setaddress(address& out, std::string_view text) {
  setparsedaddress(out, text, mainaka);
}

void setparsedaddress(address& out, std::string_view text, const aka& defaults) {
  std::string_view s = asText(text);
  const aka defs = defaults;  // `defaults` may live inside `out`
  out = address{};
  const std::size_t first = std::find_if(s.begin(), s.end(), isDigit) - s.begin();
  s = s.substr(first).substr(0, kAddrTextMax);
  if (std::size_t at = s.find('@'); at != std::string_view::npos) {
    out.setDomain(s.substr(at + 1));
    s = s.substr(0, at);
  }
  setparsedaka(out.this_aka, s, defs);
}

std::string getaddress(const address& a) {
  std::string text = getaka(a.this_aka);
  const std::string_view domain = a.domainText();
  if (!domain.empty()) {
    text += '@';
    text += domain;
  }
  return text;
}

bool akacomp(const aka* a, const aka* b) {
  return a != nullptr && b != nullptr && a->zone != 0 && b->zone != 0 &&
         *a == *b;
}

bool akacomp(const aka& a, const aka& b) { return akacomp(&a, &b); }

bool addrcomp(const address* a, const address* b) {
  return a != nullptr && b != nullptr && akacomp(a->this_aka, b->this_aka) &&
         a->domainText() == b->domainText();
}

bool addrcomp(const address& a, const address& b) { return addrcomp(&a, &b); }

std::string fname(std::string_view name) {
  const std::string_view s = asText(name);
  return std::string(s.substr(0, std::min(s.find(' '), kNameWordMax)));
}

std::optional<std::string> lname(std::string_view name) {
  const std::string_view s = asText(name);
  const std::size_t blank = s.rfind(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  return std::string(s.substr(blank + 1, kNameWordMax));
}

bool validaddr(std::string_view text) {
  const std::string_view s = asText(text);
  const std::size_t colon = s.find(':');
  return !s.empty() && isDigit(s[0]) && colon != std::string_view::npos &&
         s.find('/') != std::string_view::npos && numberAt(s, 0) != 0 &&
         numberAt(s, colon + 1) != 0;
}

bool isaka(std::string_view text) {
  const std::string_view s = asText(text);
  const std::string_view name = s.substr(0, s.find('@'));
  return std::none_of(name.begin(), name.end(), isAsciiLetter);
}
