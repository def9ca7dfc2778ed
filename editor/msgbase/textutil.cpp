/*
 * Provides small ASCII text helpers for the message base. The case-insensitive compare and search
 * forward to the common string utilities. The trims strip blanks, tabs, CRs and LFs. atoiView
 * parses a signed decimal number from a view, and crc32 forwards a register update.
 */
#include "editor/msgbase/textutil.h"

#include "common/crc.h"
#include "common/strutil.h"

namespace kit {

namespace {
constexpr bool isWs(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool istarts(std::string_view text, std::string_view prefix) { return istartsWith(text, prefix); }

bool iequal(std::string_view a, std::string_view b) { return iequals(a, b); }

std::size_t ifind(std::string_view text, std::string_view needle) { return stristr(text, needle); }

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isWs(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && isWs(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) { return trimRight(trimLeft(s)); }

long atoiView(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Once v reaches 1000000000, further digits are still consumed but no longer added. So
    // "12345678901" gives 1234567890, and the scan still ends at the first non-digit.
    if (v < 1000000000L) v = v * 10 + (s[i] - '0');
    ++i;
  }
  return neg ? -v : v;
}

std::uint32_t crc32(std::uint32_t reg, std::string_view bytes) { return crc32Update(reg, bytes); }

}  // namespace kit
