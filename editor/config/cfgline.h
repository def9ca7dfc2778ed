// One keyword line being handled: where it stands, its keyword and its
// argument text, and the fault reports that name the line.
#pragma once

#include <string>
#include <string_view>

struct CfgLine {
  std::string_view file;      // name of the file being read (for messages)
  unsigned number = 0;        // line number, from 1
  std::string_view keyword;   // the keyword as written
  std::string_view args;      // argument text, blanks trimmed; may be empty
  bool utf8 = false;          // the file is UTF-8: text values are converted

  // A text value (name, description, origin ...) in the internal code page.
  // Paths and tags stay as they are written.
  std::string text(std::string_view value) const;
  // Language text 24: value is not one of the accepted ones.
  void badValue(std::string_view value) const;
  // Language text 25: too few or too many fields.
  void badFieldCount() const;
};
