// Reading text files the way DOS programs wrote them: read in binary, a
// line ends at LF, CR LF or a lone CR, and a 1Ah byte ends the file.
// Offsets are byte offsets of the file as stored (the nodelist index
// points into raw files with them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"

class TextReader {
 public:
  // Longest line kept by default; the rest of a longer line is skipped.
  static constexpr std::size_t kDefaultMaxLine = 65536;

  TextReader() = default;
  // Reads f from its current position.
  explicit TextReader(File f, std::size_t maxLine = kDefaultMaxLine);
  // Opens path (found case-insensitively); isOpen() tells whether it worked.
  explicit TextReader(std::string_view path, std::size_t maxLine = kDefaultMaxLine);

  bool isOpen() const { return file_.isOpen(); }
  // The next line without its line end; false at the end of the text (end
  // of file or 1Ah) or on a read error.
  bool readLine(std::string& line);
  // Byte offset of the first byte of the line last returned.
  std::int64_t lineOffset() const { return lineOffset_; }
  // Byte offset just behind the line end of the line last returned.
  std::int64_t offset() const { return consumed_; }
  // True when a read failed (as opposed to a normal end).
  bool failed() const { return failed_; }
  // True when the line last returned was longer than the limit and was cut.
  bool wasCut() const { return cut_; }

 private:
  // The next byte, or -1 at end of file / on error.
  int peek();
  bool fill();

  File file_;
  std::vector<std::uint8_t> buf_;
  std::size_t pos_ = 0, len_ = 0;
  std::size_t maxLine_ = kDefaultMaxLine;
  std::int64_t consumed_ = 0, lineOffset_ = 0;
  bool ended_ = false, failed_ = false, cut_ = false;
};

// The lines of a text held in memory, by the same rules.
std::vector<std::string> splitTextLines(std::string_view text);
