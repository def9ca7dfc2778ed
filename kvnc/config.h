// kvnc's configuration file: which nodelists to compile, where to write the
// indexes, and the address patterns always or never compiled.
//
// Lines (at most 255 characters): a first character of # % * + - / : ; < >
// or | makes a comment; a line is cut at its first ';'; words are separated
// by blanks, tabs, CR and LF and at most four count. Keywords, compared
// without regard to case:
//   NODELIST <file> [Points24|Boss|<zone>] [<zone>]
//   NODEPATH <directory>
//   INCLUDE  <address pattern>
//   EXCLUDE  <address pattern>
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/tlist.h"

inline constexpr int kMaxNodelists = 30;
// Longest path kept (the fields hold 250 characters with their NUL).
inline constexpr std::size_t kNamePathMax = 249;

// The line grammar a nodelist file follows.
enum NodelistType : std::int16_t { kFidoNodelist = 0, kPoints24 = 1, kBossPointlist = 2 };

struct NodelistDef {
  std::string name;         // the file name as configured, for messages
  std::string file;         // the resolved file name; empty when none matched
  std::int16_t type = kFidoNodelist;
  std::int16_t zone = 0;    // default zone (0: none until a Zone line)
};

struct _config {
  std::string base;         // output directory; empty: the current one
  TSTRLIST include{4, 4};   // address patterns always compiled
  TSTRLIST exclude{4, 4};   // address patterns left out
  std::int16_t count = 0;
  std::array<NodelistDef, kMaxNodelists> nodelist{};
};

// Reads the configuration file at path, printing each fault to out with its
// text; yday is today's day of the year (from 0) for wildcard file names.
// Returns the number of faults, or -1 when the file cannot be opened
// ("Error opening configuration %s.\n" printed).
int read_config(std::string_view path, _config& cfg, int yday, std::FILE* out);

// Resolves a NODELIST file name. Names are found without regard to case, as
// nodelists copied from DOS are spelled NODELIST.122: a name without '*'
// and '?' comes back as spelled on disk, or as written (with '/' for '\')
// when no such file exists; otherwise, of the plain files in its directory
// that match it and whose extension is a number other than 0, the one whose
// number is closest to yday (the first in name order on a tie), as the
// directory (spelled as on disk) followed by the file's name; "" when none.
std::string resolve_nodelist(std::string_view name, int yday);
