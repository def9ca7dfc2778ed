// Tag files: named sets of tagged areas, "korved0.tag" to "korved9.tag" in
// the data directory (or any file a macro names). The first line is "; "
// and the set's description, then one area tag per line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/config/area.h"

// Slots of the tag-file dialog.
inline constexpr unsigned kTagFileSlots = 10;

// "<dataDir>/korved<slot>.tag".
std::string tagFilePath(const std::string& dataDir, unsigned slot);

// The description of a tag file: its first line (at most 250 characters)
// without a leading ";" and one blank after it; none when the file cannot
// be opened.
std::optional<std::string> tagFileDescription(const std::string& path);

// Loads a tag file: clears the tagged flag of every area, then tags every
// area named by a line (case ignored). A line is cut at its first blank,
// tab or ";"; only its first 80 characters count. False, with nothing
// changed, when the file cannot be opened.
bool loadTagFile(const std::string& path, std::vector<AreaRecord>& areas);

// Saves the tagged areas in list order under the description, through a
// temporary file renamed into place. False when it could not be written.
bool saveTagFile(const std::string& path, const std::string& description, const std::vector<AreaRecord>& areas);
