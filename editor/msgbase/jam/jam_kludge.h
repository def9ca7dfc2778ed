// Control lines and JAM subfields: how a subfield shows as a line of the
// stored-message form when a message is read, and which subfield a control
// line becomes when a message is written.
//
// Reading (only with read flag 2): MSGID, REPLY, PID, time zone, enclosures
// and every other control subfield become control lines ahead of the text;
// trace (Via), SEEN-BY, PATH and FLAGS go after it. PATH reads back with the
// colon that FidoNet PATH lines carry and time zone information as a TZUTC
// line, so that writing the lines again gives the same subfields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jam {

// Where a subfield's line goes when a message is read.
enum class LinePlace { kNone, kBeforeText, kAfterText };

// The line (ending in "\n") for a subfield, and where it goes. kNone for the
// subfields that fill header fields (addresses, names, subject); `line` is
// then left empty. Data ends at its first NUL; carriage returns and line
// feeds inside it become blanks so the line stays one line.
LinePlace subfieldLine(std::uint16_t id, std::string_view data, std::string& line);

// A control line as a subfield to write.
struct Kludge {
  std::uint16_t id;
  std::string_view data;  // points into the line
};

// The subfield for one line of a message's control lines: matched without
// regard to case against "\x01MSGID: ", "\x01REPLY: ", "\x01PID: ",
// "\x01FLAGS ", "\x01PATH: ", "\x01Via ", "SEEN-BY: " and "\x01TZUTC: ",
// the data being the text after the prefix; a line made from an enclosure
// subfield gives that subfield again; any other line is kept whole as an FTS
// kludge without its leading byte 1. The data ends at the first line feed.
Kludge kludgeOf(std::string_view line);

// True for a line that reads back after the text (SEEN-BY, PATH, Via and
// FLAGS lines), so a writer may keep it at the tail as a subfield.
bool isTrailingKludge(std::string_view line);

}  // namespace jam
