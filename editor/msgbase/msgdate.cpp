/*
 * Converts record dates between broken-down times with two-digit years and stored forms: full
 * years, DOS date and time words, and seconds since 1970 read as UTC.
 */
#include "editor/msgbase/msgdate.h"

namespace {

int mod100(int y) {
  const int r = y % 100;
  // % is negative for negative years, so -1 gives 99.
  return r < 0 ? r + 100 : r;
}

}  // namespace

int fullYear(int tmYear) {
  const int y = mod100(tmYear);
  // tm_year 124 gives 24, so 2024; tm_year 95 gives 1995.
  return y >= 80 ? 1900 + y : 2000 + y;
}

int fullYearSince1900(int tmYear) { return fullYear(tmYear) - 1900; }

std::uint16_t packDosDate(const std::tm& t) {
  const int years = fullYear(t.tm_year) - 1980;
  return static_cast<std::uint16_t>((t.tm_mday & 0x1F) | ((t.tm_mon + 1) & 0x0F) << 5 |
                                    (years & 0x7F) << 9);
}

std::uint16_t packDosTime(const std::tm& t) {
  return static_cast<std::uint16_t>(((t.tm_sec / 2) & 0x1F) | (t.tm_min & 0x3F) << 5 |
                                    (t.tm_hour & 0x1F) << 11);
}

void unpackDosDateTime(std::uint16_t date, std::uint16_t time, std::tm& t) {
  t.tm_mday = date & 0x1F;
  t.tm_mon = ((date >> 5) & 0x0F) - 1;
  // Adding 80 turns DOS years since 1980 into two digits: 44 (2024) gives 24.
  t.tm_year = ((date >> 9) + 80) % 100;
  t.tm_sec = (time & 0x1F) * 2;
  t.tm_min = (time >> 5) & 0x3F;
  t.tm_hour = (time >> 11) & 0x1F;
}

std::uint32_t toUnixLocal(const std::tm& t) {
  std::tm u = t;
  const int y = mod100(t.tm_year);
  // timegm needs years since 1900: 70-99 stay as they are and 0-69 become 100-169.
  u.tm_year = y >= 70 ? y : y + 100;
  u.tm_isdst = 0;
  const std::time_t s = timegm(&u);
  // Stamps before 1970 become 0.
  return s < 0 ? 0 : static_cast<std::uint32_t>(s);
}

void fromUnixLocal(std::uint32_t stamp, std::tm& t) {
  const std::time_t s = static_cast<std::time_t>(stamp);
  std::tm u{};
  gmtime_r(&s, &u);
  t = u;
  t.tm_year = mod100(u.tm_year);
  t.tm_isdst = 0;
}
