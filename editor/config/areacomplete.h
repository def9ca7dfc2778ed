// What happens to the area list once the configuration has been read:
// defaults that depend on the whole file, the checks that make a
// configuration unusable, the lastread state, sorting, separators and
// numbering, and the settings of the group blocks.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "editor/config/area.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"

// The area list layout used when the configuration sets none.
inline constexpr char kDefaultAreaListLayout[] = "TA[4]M D[-*]L[5]N[6]P E[-*] G[3]";

// Completes the list after reading, in this order: default layout and
// announcement directory; the checks (no area: language text 29, no
// address: 30, no name: 31); mainaka from the first address; the lastread
// state file (when the configuration keeps it); sorting by the sort mode
// and group order; separators removed (with language text 138) unless the
// mode keeps them; Hudson areas without a path get the Hudson directory;
// areas numbered from 1. Returns false when a check failed: the
// configuration is then unusable and the editor must not open its screen.
bool completeAreaList(AreaList& list, Config& cfg);

// True when a group block pattern picks the area: "#n" its numbered group
// n, a single letter its character group (case ignored), anything else a
// wildcard over its tag (case ignored).
bool groupPatternMatches(const AreaRecord& area, std::string_view pattern);

// Gives every non-separator area that a block's pattern picks the block's
// settings, and the block's group attributes when they are not -1. Blocks
// apply in the order they were closed, so a later block wins.
void applyGroupBlocks(std::vector<AreaRecord>& areas, const std::vector<std::unique_ptr<GroupBlock>>& groups);
