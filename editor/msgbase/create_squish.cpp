#include "editor/msgbase/create.h"

// Replaced by the real maker when the Squish format is built.
std::unique_ptr<MsgBase> makeSquishBase(const MsgBaseParams&) { return nullptr; }
