// The line reader of the configuration files and the files they name.
//
// Lines end at LF, CR LF or a lone CR; a 1Ah byte ends the file. A line
// longer than kMaxLine bytes is handed out in parts of kMaxLine bytes, each
// part being a line of its own, so no line can grow without bound however
// the file looks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"

class ConfigLineReader {
 public:
  static constexpr std::size_t kMaxLine = 8191;

  // Opens path (found case-insensitively); isOpen() tells whether it worked.
  // Anything but a plain file (device, pipe, directory) counts as not open.
  explicit ConfigLineReader(std::string_view path);

  bool isOpen() const { return file_.isOpen(); }
  // The next line without its line end; false at the end of the text.
  bool next(std::string& line);
  // Line number of the line last returned, from 1.
  unsigned lineNumber() const { return lineNumber_; }
  // True when the whole file is valid UTF-8 and holds bytes of 80h or more:
  // its text values are then converted to the internal code page. Reads the
  // file once ahead; call before the first next().
  bool isUtf8();

 private:
  int get();  // the next byte, or -1 at the end
  void unget() { --pos_; }

  File file_;
  std::vector<std::uint8_t> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool ended_ = false;
  unsigned lineNumber_ = 0;
};
