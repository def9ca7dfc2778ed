// The message base settings of the configuration, in the form the base
// factory takes them.
#pragma once

#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"

// Path substitutions, user numbers, lastread file names and the user's
// names and addresses from the configuration.
MsgBaseOptions msgBaseOptionsFrom(const Config& cfg);

// The base options of the program's configuration, made once after the
// load phase (baseOptionsChanged() makes them again).
const MsgBaseOptions& baseOptions();
// Forgets the options made from an earlier configuration.
void baseOptionsChanged();
