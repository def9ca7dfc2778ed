// DOS text file reading: LF, CR LF or CR line ends; 1Ah ends the file.
#include "common/textfile.h"

#include <fcntl.h>

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr int kEndOfFile = 0x1A;

}  // namespace

// Offsets count from the file's current position, so a reader started mid-file still reports file
// offsets; a failed tell (negative) counts as 0.
TextReader::TextReader(File f, std::size_t maxLine) : file_(std::move(f)), maxLine_(maxLine) {
  if (file_.isOpen()) {
    const std::int64_t at = file_.tell();
    consumed_ = at > 0 ? at : 0;
  }
}

TextReader::TextReader(std::string_view path, std::size_t maxLine)
    : TextReader(File::open(path, O_RDONLY), maxLine) {}

// The buffer is allocated on the first fill only; a negative read sets failed_ and is treated like
// end of file.
bool TextReader::fill() {
  if (buf_.empty()) buf_.resize(kBufferSize);
  const std::ptrdiff_t n = file_.read(buf_);
  if (n < 0) failed_ = true;
  pos_ = 0;
  len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return len_ > 0;
}

int TextReader::peek() {
  if (pos_ == len_ && !fill()) return -1;
  return buf_[pos_];
}

bool TextReader::readLine(std::string& line) {
  line.clear();
  cut_ = false;
  if (ended_ || !file_.isOpen()) return false;
  // Taken before any byte is consumed, so it marks where this line began.
  lineOffset_ = consumed_;
  bool any = false;
  for (;;) {
    const int c = peek();
    // ended_ makes every later call return false; a last line without a line end still comes back
    // as true.
    if (c < 0 || c == kEndOfFile) {
      ended_ = true;
      return any;
    }
    ++pos_;
    ++consumed_;
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      // This peek may refill the buffer, so a CR LF split across two reads is still one line end.
      if (peek() == '\n') {
        ++pos_;
        ++consumed_;
      }
      return true;
    }
    // Bytes past maxLine_ are still consumed, only not kept.
    if (line.size() < maxLine_) line += static_cast<char>(c);
    else cut_ = true;
  }
}

std::vector<std::string> splitTextLines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size() && text[i] != static_cast<char>(kEndOfFile)) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' &&
           text[end] != static_cast<char>(kEndOfFile))
      ++end;
    out.emplace_back(text.substr(i, end - i));
    // For example "a\r\nb" gives {"a", "b"}, while "a\n" gives just {"a"}, because the loop stops
    // at the end of the text.
    if (end == text.size() || text[end] == static_cast<char>(kEndOfFile)) break;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return out;
}
