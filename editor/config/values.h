// Readers of the value forms that configuration keywords take: yes/no,
// numbers, quoted texts, groups, comma fields, list values and the text
// entries of the origin, tagline and tear-line lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/area.h"
#include "editor/config/cfgline.h"

// True for "YES", "Y" and "1" in any case; everything else (empty too) is no.
bool yesNo(std::string_view value);

// Sets or clears the bit of mask in bits.
template <typename T>
void setBits(T& bits, unsigned mask, bool on) {
  bits = on ? static_cast<T>(bits | mask) : static_cast<T>(bits & ~mask);
}

// The number at the start of value the way atoi reads it (leading white
// space, a sign, digits up to the first other character); 0 when there is
// none. Values beyond the 32-bit range stop at its ends.
std::int32_t numberValue(std::string_view value);

// The text between the first and the last double quote; the text after a
// lone double quote; the whole text when there is none.
std::string unquote(std::string_view value);

// %NAME% expanded from the environment.
std::string expanded(std::string_view value);
// expanded() without one trailing '/' or '\\'.
std::string expandedDir(std::string_view value);

// A group written as "#" and a number, or a character. Sets group and the
// numeric flag bit of flags. False for an empty text.
bool parseGroup(std::string_view value, std::int16_t& group, std::uint8_t& flags);

// Fields separated by commas (not inside double quotes), each with blanks
// trimmed and unquoted; at most maxFields (the last one keeps the rest).
// An empty text gives no field.
std::vector<std::string> commaFields(std::string_view text, std::size_t maxFields);

// The first blank-delimited word of text, and the rest with blanks trimmed.
std::string_view firstWord(std::string_view text, std::string_view* rest = nullptr);

// Adds a list value to list: "@file" or "<file" adds every line of that
// file that is not empty after its comment is cut (the file not opening is
// reported with language text 23); anything else is added unquoted.
void addListValue(std::vector<std::string>& list, const CfgLine& line);

// Adds an origin, tagline or tear-line entry: "@file" or "<file" names a
// file that must exist (else language text 132), any other value is a
// plain text, unquoted.
void addTextEntry(std::vector<AreaTextEntry>& list, const CfgLine& line);

// Cuts a line at its first ';' outside double quotes (every '"' toggles
// the inside state).
std::string_view cutComment(std::string_view line);
