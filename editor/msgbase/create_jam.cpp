#include "editor/msgbase/create.h"

// Replaced by the real maker when the JAM format is built.
std::unique_ptr<MsgBase> makeJamBase(const MsgBaseParams&) { return nullptr; }
