// JAM dates: seconds since 1970-01-01 00:00 of local wall-clock time. They
// are made with timegm() of the local fields and read back with gmtime_r(),
// so no UTC offset is ever applied.
#pragma once

#include <cstdint>
#include <ctime>

namespace jam {

// Seconds for a broken-down date; tm_year is taken modulo 100 with 70-99
// meaning 1970-1999 and 0-69 meaning 2000-2069. 0 when tm_mday is 0 (no
// date).
std::uint32_t timeFromTm(const std::tm& t);

// Broken-down date of stored seconds, tm_year modulo 100.
std::tm timeToTm(std::uint32_t seconds);

// The current local wall-clock time as JAM seconds.
std::uint32_t now();

}  // namespace jam
