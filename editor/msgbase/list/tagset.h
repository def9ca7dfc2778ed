// The tag set of an area: the message numbers the user tagged, kept sorted
// in AreaRecord::marks (markCount follows its size).
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/config/area.h"

// True when number is in the set (binary search).
bool isTagged(const AreaRecord& area, std::uint32_t number);
// Adds number (no duplicates); 0 is never added.
void tagNumber(AreaRecord& area, std::uint32_t number);
// Removes number when it is there.
void untagNumber(AreaRecord& area, std::uint32_t number);
// Empties the set.
void clearTags(AreaRecord& area);
// Index of number in the set, or the set's size when it is not there.
std::size_t tagIndex(const AreaRecord& area, std::uint32_t number);
