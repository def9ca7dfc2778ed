// Readable sources of the charset translation maps, compiled by mkmaps.
//
//   # a comment runs from '#' to the end of the line (outside quotes)
//   source LATIN-1        charset the map translates from (1-8 characters)
//   target IBMPC          charset it translates into
//   level  2              1: characters 00-7F, 2: characters 80-FF
//   E9  82                character E9 becomes the byte 82
//   A4  "EU"              character A4 becomes the two characters E, U
//   C6  41 45             the same written as two hex bytes
//   D7  =                 character D7 stays as it is
//
// The three keywords come first, once each; then one line per character
// of the map's range, each character at most once. Characters not listed
// stay as they are. Results are one or two bytes (level 1: one), written
// as hex bytes or as a quoted text (\" and \\ escape); the first of two
// must not be a control character, and no result may be NUL, CR or LF.
// One of the two names must begin with "IBMPC": maps into it are read
// maps, maps out of it write maps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/config/charmap_file.h"

// Parses one source into map; false with one "line N: ..." text per fault
// in errors.
bool parseMapSource(std::string_view source, CharMap& map, std::vector<std::string>& errors);

// True when map translates into the PC set (a read map).
bool isReadMap(const CharMap& map);
