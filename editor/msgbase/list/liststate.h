// The message list's view of an area: the option bits it reads from the
// area's settings block and the per-area state it keeps in the area record.
//
// The settings block is shared by every area of a group, so what one area
// changes for itself lives in AreaRecord::listState[4]:
//   [0]  list mode: 1 all messages, 2 tagged messages, 4 thread
//   [1]  bit 0  the list was shown for this area before
//        bit 1  flip of the "hide the recipient column" option
//        bit 2  flip of the "show message numbers" option
//   [2]  reserved (0)
//   [3]  reserved (0)
// The flips are toggled by the list's commands and applied over the
// settings' value, so the group's setting stays as configured.
#pragma once

#include <cstdint>
#include <span>

#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgmisc.h"

// Option bits of the area settings block that the message list reads.
namespace listopt {
// AreaSettings::listOptions
inline constexpr std::uint8_t kFast = 0x08;           // headers only: no control lines, no charset
inline constexpr std::uint8_t kHeaderBox = 0x10;      // header box above the list
inline constexpr std::uint8_t kHideRecipient = 0x20;  // no recipient column
inline constexpr std::uint8_t kWrap = 0x40;           // moving past an end goes to the other end
inline constexpr std::uint8_t kScrollBar = 0x80;      // vertical scroll bar
// AreaSettings::moreOptions
inline constexpr std::uint8_t kThreadDefault = 0x01;  // first run in thread mode
// AreaSettings::areaOptions
inline constexpr std::uint8_t kStartAfterLastread = 0x01;
inline constexpr std::uint8_t kShowNumbers = 0x02;      // message numbers instead of positions
inline constexpr std::uint8_t kPersonalOnLeave = 0x04;  // personal-mail count when leaving
}  // namespace listopt

// List modes (AreaRecord::listState[0]).
namespace listmode {
inline constexpr std::uint8_t kAll = 1;
inline constexpr std::uint8_t kTagged = 2;
inline constexpr std::uint8_t kThread = 4;
}  // namespace listmode

// Bits of AreaRecord::listState[1].
namespace liststate {
inline constexpr std::uint8_t kShownBefore = 0x01;
inline constexpr std::uint8_t kFlipRecipient = 0x02;
inline constexpr std::uint8_t kFlipNumbers = 0x04;
}  // namespace liststate

// The area's settings block, or the defaults when it has none.
const AreaSettings& listSettings(const AreaRecord& area);

// The stored list mode; anything but tagged or thread reads as all.
std::uint8_t listModeOf(const AreaRecord& area);
void setListModeOf(AreaRecord& area, std::uint8_t mode);

// Options as they apply to this area (flips included where they exist).
bool fastList(const AreaRecord& area);
bool hasHeaderBox(const AreaRecord& area);
bool hideRecipient(const AreaRecord& area);
bool wrapAround(const AreaRecord& area);
bool hasScrollBar(const AreaRecord& area);
bool threadByDefault(const AreaRecord& area);
bool startAfterLastread(const AreaRecord& area);
bool showNumbers(const AreaRecord& area);
bool personalOnLeave(const AreaRecord& area);

// Leaving an area: when its settings ask for it, the personal-mail count of
// the user's names over its open base.
void countPersonalOnLeave(AreaRecord& area, MsgBase& base, std::span<const UserIdentity> names);

// Flip the two options the list's toggle commands change.
void toggleHideRecipient(AreaRecord& area);
void toggleShowNumbers(AreaRecord& area);
