// The global area list: every message area and separator in list order, the
// default area settings block, and the two ways in: adding an area and
// finding one by tag.
//
// The configuration reader and the tosser importers add areas; the area
// list window, the scans, the lastread state and the areafile writer read
// and reorder them after loading. Records point at their settings block
// (the default block here, or a group block of config().groups); both live
// for the whole run, so those pointers stay valid until a reset.
#pragma once

#include <string_view>
#include <vector>

#include "editor/config/area.h"

struct AreaList {
  std::vector<AreaRecord> areas;   // areas and separators in list order
  int separatorCount = 0;          // separators added so far
  int current = -1;                // index of the area opened last; -1 none
  AreaSettings defaults;           // the default settings block
};

// The program's area list.
AreaList& areaList();

// Empties the list and puts the default block's defaults back. Records
// pointing at group blocks must not outlive resetConfig(), so tests reset
// both together.
void resetAreaList();

// Adds a filled record. A separator is always appended (and counted). An
// area whose tag matches an ignored-area pattern is dropped silently; one
// whose tag is already in the list (ignoring case) is reported with language
// text 262 and dropped. Otherwise attributes of -1 become the default of its
// kind (echomail, netmail, local; e-mail and news keep -1), an empty
// description becomes the tag, a record without settings gets the default
// block, and the area is appended. True when the record was appended.
bool addArea(AreaRecord area);

// Index of the first non-separator area whose tag equals tag ignoring case,
// or -1.
int findArea(std::string_view tag);
