// Sorting the area list after the configuration has been read.
//
// Sort modes: 1 group, tag, description; 2 group, separators first,
// description, tag; 3 tag, description; 4 description, tag; 5 the order of
// the lastread state file; any other value leaves the list as it is. Texts
// compare without regard to case. Groups compare by the configured group
// order (below).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/config/area.h"

// The code of an area's group in a group order: the character code, or the
// number plus 255 for a numbered group.
std::int32_t groupCode(const AreaRecord& area);

// Three-way comparison of two groups: a code in the order list comes before
// one that is not; two listed ones by their places in the list; two others
// by code (so every character group before every numbered group).
int compareGroups(std::int32_t a, std::int32_t b, std::span<const std::int32_t> order);

// Sorts areas (and separators) by the mode; equal entries keep their order.
void sortAreas(std::vector<AreaRecord>& areas, int mode, std::span<const std::int32_t> order);

// True when separators survive the mode (1, 2 and 6: the group sorts and
// no sorting at all).
bool sortKeepsSeparators(int mode);
