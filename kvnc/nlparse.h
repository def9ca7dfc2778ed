// The line grammars of the lists kvnc compiles: the FidoNet nodelist, the
// Points24 point list and the Boss point list. Fields are separated by
// commas; a line that begins with a comma has no keyword.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bp/nodeidx.h"  // turn_name
#include "common/addrmisc.h"

// What one line gives for the indexes.
struct NodeLine {
  aka addr;                   // the full address of the line
  std::string system;         // system name, '_' shown as blanks
  std::string sysop;          // sysop name as written, '_' shown as blanks
  std::size_t system_at = 0;  // where the system-name field starts in the line
};

// Reads one line (leading blanks already skipped; not empty, not a comment)
// of a list of the given type (NodelistType) whose default zone is
// list_zone. Updates the current address `cur`, which carries from line to
// line. True when the line gives an index entry: it has an address with a
// zone and both a system and a sysop name.
bool parse_line(std::string_view line, int type, std::int16_t list_zone, aka& cur,
                NodeLine& out);
