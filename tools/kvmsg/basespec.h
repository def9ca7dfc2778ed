// Naming a message base on the command line: "KIND:WHERE". Each kind has one
// entry in a table that turns WHERE into the base's creation parameters; a
// format becomes usable here as soon as its maker is built in the kit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/msgbase/create.h"

// One kind of base name.
struct BaseKind {
  const char* name;   // "msg", "jam", ...
  const char* usage;  // "msg:DIR"
  // Fills p from the text after "KIND:"; an error text when it is malformed.
  std::optional<std::string> (*parse)(std::string_view where, MsgBaseParams& p);
};

// The table of kinds, in the order usage lists them.
const BaseKind* baseKinds(std::size_t& count);

// Parses "KIND:WHERE" into p; an error text for an unknown kind or a
// malformed WHERE.
std::optional<std::string> parseBaseSpec(std::string_view spec, MsgBaseParams& p);
