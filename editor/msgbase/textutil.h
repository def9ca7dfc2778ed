// Small ASCII text helpers private to the message base kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

// ASCII lower case of one byte; other bytes unchanged.
constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Position of needle in text ignoring ASCII case; npos when absent or empty.
std::size_t ifind(std::string_view text, std::string_view needle);
// True when text starts with prefix, ignoring ASCII case.
bool istarts(std::string_view text, std::string_view prefix);
// True when both are equal ignoring ASCII case.
bool iequal(std::string_view a, std::string_view b);
// Text without leading and trailing blanks, tabs, CRs and LFs.
std::string_view trim(std::string_view s);
// Text without leading blanks, tabs, CRs and LFs.
std::string_view trimLeft(std::string_view s);
// Text without trailing blanks, tabs, CRs and LFs.
std::string_view trimRight(std::string_view s);
// atoi: leading blanks, optional sign, digits; 0 when none. Saturates.
long atoiView(std::string_view s);

// Reflected CRC-32 register update (table EDB88320h); callers start at
// FFFFFFFFh and keep the register uninverted.
std::uint32_t crc32(std::uint32_t reg, std::string_view bytes);

}  // namespace kit
