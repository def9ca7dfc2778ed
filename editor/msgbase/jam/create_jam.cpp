/*
 * Makes a JAM base from the parameters' path and lastread user key.
 */
#include "editor/msgbase/create.h"
#include "editor/msgbase/jam/jam.h"

std::unique_ptr<MsgBase> makeJamBase(const MsgBaseParams& p) {
  return std::make_unique<MsgBaseJam>(p.path, p.jamUserKey);
}
