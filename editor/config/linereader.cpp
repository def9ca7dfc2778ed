#include "editor/config/linereader.h"

#include <fcntl.h>
#include <sys/stat.h>


namespace {
constexpr std::size_t kBlock = 65536;
}

ConfigLineReader::ConfigLineReader(std::string_view path)
    : file_(File::open(path, O_RDONLY | O_NONBLOCK)), buf_(kBlock) {
  // Only plain files: a device or a pipe named by a hostile include would
  // never end (/dev/zero) or block the editor for good (a FIFO).
  struct stat st{};
  if (file_.isOpen() && (::fstat(file_.fd(), &st) != 0 || !S_ISREG(st.st_mode))) file_ = File();
}

int ConfigLineReader::get() {
  if (pos_ == len_) {
    if (ended_) return -1;
    const std::ptrdiff_t n = file_.read(buf_);
    if (n <= 0) {
      ended_ = true;
      return -1;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
  }
  return buf_[pos_++];
}

bool ConfigLineReader::next(std::string& line) {
  line.clear();
  int c = get();
  if (c < 0 || c == 0x1A) {
    ended_ = true;
    pos_ = len_;
    return false;
  }
  while (c >= 0 && c != 0x1A && c != '\n' && c != '\r') {
    line.push_back(static_cast<char>(c));
    if (line.size() == kMaxLine) {
      // The rest of an overlong line becomes the next line; a line end
      // right here still belongs to this part.
      c = get();
      if (c == '\r') {
        if (get() != '\n') unget();
      } else if (c >= 0 && c != '\n') {
        unget();
      }
      ++lineNumber_;
      return true;
    }
    c = get();
  }
  if (c == '\r') {
    const int d = get();
    if (d >= 0 && d != '\n') unget();
  } else if (c == 0x1A) {
    unget();  // the next call ends the text
  }
  ++lineNumber_;
  return true;
}

bool ConfigLineReader::isUtf8() {
  if (!file_.isOpen()) return false;
  const std::int64_t start = file_.seek(0, SEEK_CUR);
  // Checked as a stream, so a huge file costs no memory.
  bool high = false, valid = true, done = false;
  int pending = 0;  // continuation bytes still expected
  std::vector<std::uint8_t> block(kBlock);
  while (valid && !done) {
    const std::ptrdiff_t n = file_.read(block);
    if (n <= 0) break;
    for (std::ptrdiff_t i = 0; i < n && valid; ++i) {
      const std::uint8_t b = block[i];
      if (pending > 0) {
        valid = (b & 0xC0) == 0x80;
        --pending;
        continue;
      }
      if (b == 0x1A) {
        done = true;
        break;
      }
      if (b < 0x80) continue;
      high = true;
      if (b >= 0xC2 && b <= 0xDF) pending = 1;
      else if (b >= 0xE0 && b <= 0xEF) pending = 2;
      else if (b >= 0xF0 && b <= 0xF4) pending = 3;
      else valid = false;
    }
  }
  file_.seek(start, SEEK_SET);
  pos_ = len_ = 0;
  ended_ = false;
  return high && valid && pending == 0;
}
