/*
 * Builds a MsgBaseFido from the area path, lastread file name and user.
 */
#include "editor/msgbase/create.h"
#include "editor/msgbase/fido/fido.h"

std::unique_ptr<MsgBase> makeFidoBase(const MsgBaseParams& p) {
  return std::make_unique<MsgBaseFido>(p.path, p.lastreadName, p.user);
}
