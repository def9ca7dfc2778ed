// Date rules shared by the formats. Records hold broken-down local times;
// readers store the year modulo 100 (every format is read as a two-digit
// year) while compose may leave tm_year at 100 or more. Writers needing a
// full year take the year modulo 100 and read 80-99 as 1980-1999 and 0-79 as
// 2000-2079; JAM reads 70-99 as 1970-1999 and 0-69 as 2000-2069.
#pragma once

#include <cstdint>
#include <ctime>

// "Jan" ... "Dec".
inline constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Full year (e.g. 1995, 2024) of a record's tm_year by the two-digit rule.
int fullYear(int tmYear);
// tm_year counted from 1900 for a full year (the value JAM-style writers use).
int fullYearSince1900(int tmYear);

// DOS date word: day bits 0-4, month 1-12 bits 5-8, years since 1980 bits 9-15.
std::uint16_t packDosDate(const std::tm& t);
// DOS time word: seconds/2 bits 0-4, minutes bits 5-10, hours bits 11-15.
std::uint16_t packDosTime(const std::tm& t);
// Fills day, month, year (modulo 100), hour, minute and second (2 x field)
// of t from a DOS date and time word.
void unpackDosDateTime(std::uint16_t date, std::uint16_t time, std::tm& t);

// JAM-style stamp: seconds since 1970 of the record's local wall-clock
// fields, taken as if they were UTC (no time-zone shift against other
// programs). Years follow the JAM two-digit rule.
std::uint32_t toUnixLocal(const std::tm& t);
// Inverse of toUnixLocal; tm_year is stored modulo 100.
void fromUnixLocal(std::uint32_t stamp, std::tm& t);
