/*
 * Builds the user's names and addresses from the running configuration: each identity's name and
 * address, plus the own addresses.
 */
#include "editor/msgbase/list/ownnames.h"

#include "editor/config/settings.h"

OwnNames ownNamesFromConfig() {
  const Config& cfg = config();
  OwnNames own;
  for (const AreaIdentity& id : cfg.identities) own.identities.push_back({id.name, id.addr});
  own.akas = cfg.addresses;
  return own;
}
