// Origin, tagline and tear line of a message: what compose puts into the
// header when it starts (the area's fixed choice, or a random entry of the
// area's list), and the rules of the pick lists that fix or change them.
//
// A list entry is a text or the name of a file; a file entry gives a random
// line of its file each time it is used. The choices of an area are kept in
// its picker positions: 0 random, else the entry's index + 1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/composeheader.h"
#include "editor/config/area.h"

// Draws the random numbers of the choices (std::rand when empty).
using RandomSource = std::function<std::uint32_t()>;

// The three lists, and the slot of AreaRecord::pickerPositions each uses.
enum class PickKind { kTagline = 0, kTearLine = 1, kOrigin = 2 };

// The area's list of that kind.
std::span<const AreaTextEntry> pickEntries(const AreaRecord& area, PickKind kind);

// The text of an entry: its own text, or a random line of its file; cut at
// limit characters.
std::string entryText(const AreaTextEntry& entry, std::size_t limit, const RandomSource& rnd = {});

// The choices when a compose starts, each cut to what the header keeps
// (origin 79, tagline "... " and 74, tear line 79 characters):
//  origin: the entry fixed for the area, or, with an empty list, the area's
//          own origin (its area text); else a random entry;
//  tagline: empty with an empty list; else the chosen or a random entry
//          with "... " in front;
//  tear line: the long program id with an empty list; else the chosen or a
//          random entry, "@longpid", "@pid" and "@version" expanded.
std::string chooseOrigin(const AreaRecord& area, const RandomSource& rnd = {});
std::string chooseTagline(const AreaRecord& area, const RandomSource& rnd = {});
std::string chooseTearLine(const AreaRecord& area, const RandomSource& rnd = {});
// Puts the three choices into the header.
void chooseForCompose(const AreaRecord& area, ComposeHeader& header, const RandomSource& rnd = {});

// The rows of a pick list: randomLabel first, then text entries as they are
// and file entries as "<name>".
std::vector<std::string> pickListRows(std::span<const AreaTextEntry> entries, std::string_view randomLabel);

// Stores the choice of row (0 the random row, else entry row - 1) for the
// area: for origins a row above 0 fixes the origin, row 0 releases it.
void storePick(AreaRecord& area, PickKind kind, std::int32_t row);

// Where a text is asked for and the random row was chosen: the row of a
// random entry (never the random row itself), 0 when the list is empty.
std::int32_t randomEntryRow(std::size_t entryCount, const RandomSource& rnd = {});

// The text the entry of row (from 1) gives for this message, cut as in the
// header; a tear line has its tokens expanded, a tagline gets "... ".
std::string pickedText(const AreaRecord& area, PickKind kind, std::int32_t row, const RandomSource& rnd = {});
