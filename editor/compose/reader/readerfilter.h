// The per-area message filter of the reader: the first filter entry of the
// area that matches a message decides whether the message is shown, shown
// with its text hidden, or skipped.
#pragma once

#include <cstdint>
#include <span>

#include "editor/config/area.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/msgbase/msgrecord.h"

// Filter actions as the configuration stores them.
namespace filteraction {
inline constexpr int kNone = -1;           // no entry matched, or the entry does nothing
inline constexpr int kShow = 0;
inline constexpr int kHideText = 1;        // header shown, text hidden until asked for
inline constexpr int kSkipUnlessMine = 2;  // skipped unless addressed to one of the user's names
inline constexpr int kSkip = 3;
inline constexpr int kDefault = 4;         // the area's default filter action
}  // namespace filteraction

// What the reader does with a message.
enum class FilterVerdict { kShow, kHideText, kSkip };

// True when entry matches the message. Name tests need an address pattern
// (an entry without one never matches by name); the recipient test only
// applies in netmail areas.
bool filterEntryMatches(const AreaFilter& entry, const MsgRecord& rec, bool netmailArea);

// The action of the first matching entry of the area's filter list, with 4
// resolved to the area's default action (as the reader's default filter
// menu left it); kNone when nothing matched.
int filterAction(const MsgRecord& rec, const AreaRecord& area);

// The verdict for a message: action 1 hides the text, 3 skips, 2 skips
// unless the recipient is one of names; anything else shows it.
FilterVerdict filterVerdict(const MsgRecord& rec, const AreaRecord& area,
                            std::span<const UserIdentity> names);
