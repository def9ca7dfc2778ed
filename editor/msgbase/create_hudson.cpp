#include "editor/msgbase/create.h"

// Replaced by the real maker when the Hudson format is built.
std::unique_ptr<MsgBase> makeHudsonBase(const MsgBaseParams&) { return nullptr; }
