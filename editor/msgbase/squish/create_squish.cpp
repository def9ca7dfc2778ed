#include "editor/msgbase/create.h"
#include "editor/msgbase/squish/squish.h"

// A Squish base: the path is the base name without extension.
std::unique_ptr<MsgBase> makeSquishBase(const MsgBaseParams& p) {
  return std::make_unique<MsgBaseSquish>(p.path, p.user);
}
