// One visit to an area, between the area list and the area's windows.
//
// The base of the area is made and opened for the visit and closed after
// it. Until the message list and the reader exist, the visit shows the
// area's tag and message count in a message box and goes back to the area
// list.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/config/area.h"

struct MsgBaseOptions;

// Runs the area loop for areas[areaIndex] with the starting command
// (CmdShowReader, CmdShowList or CmdShowThreads). Returns CmdQuit to leave
// the program, CmdBackToAreas to return to the area list, or 0 when the
// base could not be opened (the error was shown with language text 9).
// On return, areaIndex names the area the visit ended in.
std::int32_t runAreaLoop(std::vector<AreaRecord>& areas, std::size_t& areaIndex, std::int32_t command,
                         const MsgBaseOptions& options);
