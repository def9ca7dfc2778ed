// The group block being read: while one is open, the area-setting keywords
// change its settings instead of the default block. A block may be opened
// in one file and closed in an included one, so this state belongs to the
// whole reading, not to one file.
#pragma once

#include <string_view>

#include "editor/config/area.h"
#include "editor/config/settings.h"

// The block area-setting keywords change now: the open group's, else the
// default block of the area list.
AreaSettings& currentSettings();

// True while a group block is open.
bool groupBlockOpen();

// Opens a new block (closing an open one first): a copy of the default
// block with empty filter, tear-line, tagline and origin lists.
void openGroupBlock();

// Adds up to 31 patterns (fields, blanks trimmed) to the open block;
// nothing when no block is open.
void addGroupPatterns(std::string_view text);

// Closes the open block and stores it in config().groups; false when none
// was open.
bool closeGroupBlock();

// Drops a block still open (end of the configuration).
void discardGroupBlock();
