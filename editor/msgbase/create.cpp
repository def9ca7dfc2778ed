/*
 * Picks the maker for the format in the parameters; an unknown format gives none, and so does a
 * maker whose format is not built.
 */
#include "editor/msgbase/create.h"

std::unique_ptr<MsgBase> createMsgBase(const MsgBaseParams& p) {
  switch (p.format) {
    case baseformat::kFido:
      return makeFidoBase(p);
    case baseformat::kHudson:
      return makeHudsonBase(p);
    case baseformat::kJam:
      return makeJamBase(p);
    case baseformat::kSquish:
      return makeSquishBase(p);
    default:
      return nullptr;
  }
}
