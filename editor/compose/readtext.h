// Processing the text of a message the reader has just loaded: what its
// lines tell about the message (Internet headers, RFC-From, the AREA label,
// the control lines), which lines are left out by the show options, and the
// translation of the rest into the PC character set.
//
// The result is the text the reader builds its display lines from
// (displayline.h). Kludge lines in it carry LINE::kludge = 1: the lines that
// begin with the byte 1 and, in news and e-mail areas, the Internet header
// lines at the top of the text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/area.h"
#include "editor/config/charmaps.h"
#include "editor/msgbase/line.h"
#include "editor/msgbase/msgrecord.h"

// Bits of the show options (AreaSettings::showOptions).
namespace showopt {
inline constexpr std::uint8_t kHidden = 0x01;   // configured hidden lines (status mark H)
inline constexpr std::uint8_t kKludges = 0x02;  // kludge lines (status mark K)
inline constexpr std::uint8_t kQuotes = 0x04;   // quote lines
}  // namespace showopt

// The longest area label kept from an "AREA:" line.
inline constexpr std::size_t kAreaLabelLimit = 49;

// What processing needs besides the record. The pointers, when set, must
// outlive the call; when null the program's own lists are used.
struct ReadTextRules {
  int kind = 0;                   // area kind (areakind::)
  int format = 0;                 // base format (baseformat::), for the origin-line rule
  std::uint8_t showOptions = 0;   // showopt:: bits
  const std::vector<std::string>* hiddenPrefixes = nullptr;  // null: config().hiddenPrefixes
  const CharMaps* maps = nullptr;                            // null: charMaps()
};

// The processed text and the area label found in it (empty when none).
struct ReadText {
  LineList text;
  std::string areaLabel;
};

// Takes rec.bodyLines (the record is left without body) and processes it:
//  - news and e-mail areas: rec.charset becomes "LATIN-1 2"; the header
//    block at the top (header fields "Name: value", their folded
//    continuation lines and control lines, up to the first empty line or
//    the first line that is none of these) is kludge text: "From:",
//    "Sender:", "Reply-To:", "Message-Id:" fill inetFrom, replyTo2,
//    replyAddr, inetMsgId (99 characters, without line ends) and the
//    blank-separated tokens of "References:" go to rec.headerList;
//  - other areas: "\x01RFC-From:" fills inetFrom; "\x01From:" does too when
//    the message has a replyTo2 but no inetFrom;
//  - a first line "AREA:" or any "\x01AREA:" line gives the area label (the
//    first word after the colon, at most 49 characters);
//  - every line goes through parseControlLine;
//  - kludge lines, lines starting with a hidden-line prefix and quote lines
//    are removed unless the show options show them;
//  - when rec.charset names a read map or UTF-8 (readTranslation), every
//    line that does not begin with the byte 1 is translated with it, and
//    so are the names of rec (sender, recipient, inetFrom, subject). The record
//    is then for showing: a header written back must be read again first.
ReadText processText(MsgRecord& rec, const ReadTextRules& rules);
// The same for a message of area (its kind and format) with the program's
// hidden-line prefixes and charset maps.
ReadText processText(MsgRecord& rec, const AreaRecord& area, std::uint8_t showOptions);

// True when line starts with one of the prefixes (compared exactly; empty
// prefixes never match).
bool isHiddenLine(std::string_view line, std::span<const std::string> prefixes);

// True for a kludge line: marked by processText, or beginning with the byte 1.
bool isKludgeLine(const LINE& line);
