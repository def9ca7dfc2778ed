// Small text and file helpers of the compiler, kept here until the common
// library's string, path and text-file modules are available to it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kvutil {

// The path with every '\' turned into '/'.
std::string slash_path(std::string_view path);
// Equal ignoring ASCII case.
bool iequals(std::string_view a, std::string_view b);
// Wildcard match of a whole text: '*' any run, '?' any one character,
// "[abc]" one of the listed characters; a '*' is tested against the single
// pattern element after it. Characters compare exactly, or ignoring ASCII
// case when icase.
bool strmatch(std::string_view text, std::string_view pattern, bool icase = false);
// Names of the plain files of dir matching pattern ignoring case, sorted.
std::vector<std::string> scan_files(const std::string& dir, std::string_view pattern);

// Reads a text file the DOS way: binary, a line ends at LF, CR LF or CR, a
// 1Ah byte ends the text; lines longer than max_line are cut there and the
// rest of the line is skipped.
class LineReader {
 public:
  LineReader(const std::string& path, std::size_t max_line);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool is_open() const { return f_ != nullptr; }
  // The file's size in bytes (0 when unknown).
  std::int64_t size() const { return size_; }
  // The next line without its end; false at the end of the text.
  bool read_line(std::string& line);
  // Offset of the first byte of the line last returned.
  std::int64_t line_offset() const { return line_offset_; }
  // Offset just behind what has been consumed.
  std::int64_t offset() const { return offset_; }

 private:
  int get();

  std::FILE* f_ = nullptr;
  std::size_t max_line_;
  std::int64_t size_ = 0, offset_ = 0, line_offset_ = 0;
  int pending_ = -2;  // a byte read ahead (-2: none)
  bool ended_ = false;
};

}  // namespace kvutil
