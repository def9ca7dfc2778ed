// The two rules every format shares for message text: stored bytes to a
// chain of lines, and a record's three line lists back to stored bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/msgbase/line.h"

// Turns a message's stored text into lines, fed in chunks in file order.
// A carriage return (13) ends a line, which gets "\n"; bytes 0, 10 (line
// feed) and 141 (soft carriage return) are dropped; every other byte is kept.
class LineBuilder {
 public:
  // Feeds the next chunk of text bytes.
  void feed(std::span<const std::uint8_t> bytes);
  // Ends the text: a non-empty rest becomes a last line with "\n"; a text
  // that gave no line at all gives one line with empty text.
  LineList finish();

 private:
  LineList lines_;
  LINE* tail_ = nullptr;
  std::string buf_;
};

// Convenience: the lines of a whole text at once.
LineList textToLines(std::span<const std::uint8_t> bytes);

// Appends the bytes of a chain as stored: each "\n" becomes 13, lines with
// empty text are skipped, nothing else is added between lines. The chain is
// not changed.
void appendLineBytes(const LINE* first, std::string& out);
