// Copying and moving messages into another area (or the same one), as the
// reader's copy/move/forward menu starts them: choosing the target, opening
// its base, the progress box, the steps after each local write, and the
// error reports around the kit's transferMessages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/msgbase.h"

// The target of a copy or move from areas[source]: the area named by the
// source's copy target (its index) and whether it is taken without asking
// (area option bit 4); none (areas.size()) when it names no area.
struct CopyTarget {
  std::size_t index = 0;
  bool direct = false;
};
CopyTarget defaultCopyTarget(const std::vector<AreaRecord>& areas, std::size_t source);

// Which area to write into: the default target when it is direct, else the
// area the pick list gives (preselected with the default target or the
// source area); -1 when the list was cancelled. The list covers rows 3 to
// the screen height - 8, the full width less a column on each side.
std::int32_t chooseCopyTarget(const std::vector<AreaRecord>& areas, std::size_t source);

// Copies (move false) or moves the tagged messages of areas[source], whose
// base is open as base, or its message at currentPos when none is tagged,
// into areas[target]. Returns the number of messages written. Failures are
// reported with the area's tag and the base's error; a moved message leaves
// the tag set.
std::int32_t copyMoveMessages(MsgBase& base, std::vector<AreaRecord>& areas, std::size_t source,
                              std::size_t target, std::int32_t currentPos, bool move,
                              const MsgBaseOptions& options);
