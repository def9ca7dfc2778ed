// The two rules every format shares for message text: stored bytes to a
// chain of lines, and a record's three line lists back to stored bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editor/msgbase/line.h"

// True when a message with this charset value (the text of its CHRS or
// CHARSET line, "NAME [LEVEL]") is written in an 8-bit character set, where
// byte 141 is a letter (CP866 Cyrillic capital EN, CP437 and CP850 small i
// grave, Macintosh small c cedilla) and not a soft carriage return. False
// for the 7-bit sets: level 1, or, without a level, a 7-bit set's name
// (ASCII, VT100 and the national ISO 646 variants). Without a value, true
// only when 866 is the display code page (common/codepage.h).
bool keepsByte141(std::string_view charsetValue);

// Turns a message's stored text into lines, fed in chunks in file order.
// A carriage return (13) ends a line, which gets "\n"; bytes 0 and 10 (line
// feed) are dropped; every other byte is kept. Byte 141 is a soft carriage
// return, dropped too, unless the message names an 8-bit charset
// (keepsByte141) in a CHRS or CHARSET control line.
class LineBuilder {
 public:
  // Feeds the next chunk of text bytes.
  void feed(std::span<const std::uint8_t> bytes);
  // Ends the text: a non-empty rest becomes a last line with "\n"; a text
  // that gave no line at all gives one line with empty text. The charset is
  // looked for in the control lines of `before` (what the format keeps
  // outside the text and puts ahead of it) and of the text; the last one
  // found counts.
  LineList finish(const LINE* before = nullptr);

 private:
  LineList lines_;
  LINE* tail_ = nullptr;
  std::string buf_;
  bool saw141_ = false;
};

// Convenience: the lines of a whole text at once.
LineList textToLines(std::span<const std::uint8_t> bytes);

// Appends the bytes of a chain as stored: each "\n" becomes 13, lines with
// empty text are skipped, nothing else is added between lines. The chain is
// not changed.
void appendLineBytes(const LINE* first, std::string& out);
