// One visit to an area, between the area list and the area's windows.
//
// The base of the area is made and opened for the visit. The message list
// is created on it (taking the lastread position) and the visit alternates
// between the list and the reader until one of them asks to go back to the
// area list or to leave the program. The list is destroyed before the base
// is closed (storing the lastread position); with the area's option, the
// personal-mail count is taken on the way out. The reader may move to
// another area; the visit then goes on (and ends) in that area.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/config/area.h"

struct MsgBaseOptions;

// Runs the area loop for areas[areaIndex] with the starting command
// (CmdShowReader, CmdShowList or CmdShowThreads). Returns CmdQuit to leave
// the program, CmdBackToAreas to return to the area list, or 0 when the
// base could not be opened (the error was shown with language text 9, the
// area named by its tag and its base's path).
// On return, areaIndex names the area the area list is to show as current:
// the one the visit ended in, or its neighbour when the reader was left
// with Escape at the end of an area.
std::int32_t runAreaLoop(std::vector<AreaRecord>& areas, std::size_t& areaIndex, std::int32_t command,
                         const MsgBaseOptions& options);
