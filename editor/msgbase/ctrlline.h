// Applying the control lines of a message (and its origin line) to the
// record: addresses with zone and point, MSGID and REPLY texts, FLAGS,
// charset and the reply-address lines.
#pragma once

#include <optional>
#include <string_view>

#include "editor/msgbase/msgrecord.h"

// Applies one line of message text to rec. mode is the area's base format
// (baseformat::); Hudson areas ignore origin lines. Only " * Origin:" lines
// and control lines (first byte 1) change anything; keywords are compared
// without regard to case; the line is taken as at most 249 characters.
//   origin line    "(zone:net/node.point)" at its end becomes orig
//   MSGID:         msgId; its first word, when a full address, becomes orig
//   REPLY:         replyId
//   FMPT / TOPT    orig.point / dest.point
//   FLAGS          attribute names found add their bits to attr
//   INTL           dest and orig (their points are kept)
//   CHRS: CHARSET: charset
//   REPLYADDR      replyAddr;  REPLYTO  replyTo2
// Trailing blanks and line ends never become part of a stored text.
void parseControlLine(MsgRecord& rec, std::string_view line, int mode);

// Applies every line of a chain with parseControlLine.
void parseControlLines(MsgRecord& rec, const LINE* first, int mode);

// The value of a "\x01CHRS:" or "\x01CHARSET:" line (keyword in any case),
// blanks and line end removed: what parseControlLine stores in charset.
// None for any other line.
std::optional<std::string_view> charsetLineValue(std::string_view line);
