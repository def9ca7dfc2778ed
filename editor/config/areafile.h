// The areafile areafile.inc: the complete area list (areas and separators
// in list order) in a fixed-column text layout for people and configuration
// tools, written with -w.
//
//   ; Areafile created by Korvane 1.51.1
//   <empty line>
//   AREASEP <group, tag width> "<text>"
//   AREADEF <tag, tag width> <"description", description width> <group, 5>
//           <kind, 5> <format, 7> <board or path, path width> <address>
//           (<attribute names>) "<area text>"
//
// Tags have their blanks turned into "_"; descriptions and separator texts
// are quoted with every '"' preceded by a backslash. The tag and
// description widths are the longest tag and description + 2 and grow for
// the rest of the file at the first longer entry; the path width is the
// longest path of the non-Hudson areas, at least 5.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/config/area.h"

inline constexpr char kAreafileName[] = "areafile.inc";

// The whole text of the areafile for the list.
std::string areafileText(const std::vector<AreaRecord>& areas);

// Writes the text to "<dataDir>/areafile.inc" through a temporary file
// renamed into place. On failure returns the name of the file that could
// not be written.
std::optional<std::string> writeAreafileTo(const std::string& dataDir, const std::vector<AreaRecord>& areas);
