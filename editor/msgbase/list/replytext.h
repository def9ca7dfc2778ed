// The reply text of the header box: where a message's parent and replies
// stand in the area, e.g. "-12 +14 15 *20 ".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgrecord.h"

// Turns a message number into its position in the area (0 = not there).
using NumberToPos = std::function<std::int32_t(std::uint32_t)>;

// Longest reply text: the replies stop before one that would pass
// kReplyTextLimit; the sibling mark is added only while the text stays
// within kReplyTextLimit + 1.
inline constexpr std::size_t kReplyTextLimit = 79 - 3;

// "-%lu " for the parent when replyTo is set and in the area; then the reply entries up to
// the first 0 (and before the entry nextReplyIndex names, when set), the
// first as "+%lu ", the others as "%lu "; then, when nextReplyIndex is set,
// "*%lu " for the entry it names. Numbers are turned into positions.
std::string replyText(const MsgRecord& rec, const NumberToPos& toPos);
// The same with the positions of an open base.
std::string replyText(const MsgRecord& rec, MsgBase& base);
