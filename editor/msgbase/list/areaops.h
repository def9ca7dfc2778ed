// The area-wide commands of the message list and the reader that need no
// composing: rebuilding the reply links and deleting messages, with their
// dialogs, progress boxes and error reports around the kit's operations
// (relink.h, msgops.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/relink.h"

// Where a status text goes (the status line), or nothing.
using StatusSink = std::function<void(const std::string&)>;

// Rebuilds the reply links of the area's open base: "Working..." as the
// status, a progress box counting each pass, and the base's error reported
// once when messages could not be read or written.
RelinkResult relinkAreaReplies(MsgBase& base, const AreaRecord& area, const StatusSink& status = {});

// The delete command on the area's open base, whose current message is at
// currentPos: with tagged messages a menu offers them, the current message
// or nothing; without, a yes/no question for the current message. Tagged
// messages are deleted with a progress box that Esc stops, failures counted
// and reported once, and the tag set emptied. Returns the position the
// area is to show afterwards (currentPos when nothing was deleted).
std::int32_t deleteFromArea(MsgBase& base, AreaRecord& area, std::int32_t currentPos,
                            const StatusSink& status = {});
