// The import keyword's formats. The include form and the area description
// file are read here; the tosser importers live in editor/config/import/.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/config/cfgline.h"

// Format words of the import keyword (the hash of the word).
namespace importformat {
inline constexpr std::uint16_t kAreasBbs = 0x0473;     // AREAS.BBS layout
inline constexpr std::uint16_t kBbtArea = 0x0587;      // bbtarea.ini of a directory
inline constexpr std::uint16_t kTextTosser = 0x6B38;   // text tosser configuration
inline constexpr std::uint16_t kDescriptions = 0x7AF2; // area description file
inline constexpr std::uint16_t kWaterGate = 0x883A;    // directory
inline constexpr std::uint16_t kFrontDoor = 0x8AD7;    // directory
inline constexpr std::uint16_t kFMail = 0x8E7A;        // directory
inline constexpr std::uint16_t kFastEcho = 0xAB82;     // file
inline constexpr std::uint16_t kInclude = 0xC26A;      // a configuration file
inline constexpr std::uint16_t kGEcho = 0xCCDA;        // directory
inline constexpr std::uint16_t kSquish = 0xD765;       // Squish configuration file
inline constexpr std::uint16_t kIMail = 0xEB83;        // directory
inline constexpr std::uint16_t kFidoConfig = 0xD643;   // "Husky": fidoconfig file (hpt)
inline constexpr std::uint16_t kCrashmail = 0xA50A;    // "CrashMail": crashmail configuration
}  // namespace importformat

// The format words of the import keyword, in table order.
std::span<const std::uint16_t> importFormats();

// Reads an area description file: each line "TAG description" gives an
// existing area of that tag (ignoring case) its description; comment lines
// (";"), lines without a blank and empty descriptions are skipped. A file
// that cannot be opened is skipped silently.
void readAreaDescriptions(const std::string& path);
