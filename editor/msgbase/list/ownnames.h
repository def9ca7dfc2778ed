// The user's own names and addresses, for colouring the names of messages
// that come from or go to the user.
#pragma once

#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/msgmisc.h"

struct OwnNames {
  std::vector<UserIdentity> identities;  // configured names with their addresses
  std::vector<address> akas;             // the configured own addresses

  // True when name equals one of the names (case ignored).
  bool name(const char* n) const { return isItMine(n, nullptr, identities, akas); }
  // True when name or address is one of the user's (the "Is it mine" rule).
  bool nameOrAddress(const char* n, const address& a) const { return isItMine(n, &a, identities, akas); }
};

// The names and addresses of the running configuration.
OwnNames ownNamesFromConfig();
