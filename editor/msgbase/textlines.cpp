#include "editor/msgbase/textlines.h"

#include <utility>

void LineBuilder::feed(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    switch (b) {
      case 13:
        buf_.push_back('\n');
        tail_ = tail_ ? tail_->insert(std::move(buf_)) : lines_.append(std::move(buf_));
        buf_ = std::string();
        break;
      case 0:
      case 10:
      case 141:
        break;
      default:
        buf_.push_back(static_cast<char>(b));
    }
  }
}

LineList LineBuilder::finish() {
  if (!buf_.empty()) {
    buf_.push_back('\n');
    tail_ = tail_ ? tail_->insert(std::move(buf_)) : lines_.append(std::move(buf_));
  }
  if (lines_.empty()) lines_.append(std::string());
  buf_ = std::string();
  tail_ = nullptr;
  return std::move(lines_);
}

LineList textToLines(std::span<const std::uint8_t> bytes) {
  LineBuilder b;
  b.feed(bytes);
  return b.finish();
}

void appendLineBytes(const LINE* first, std::string& out) {
  for (const LINE* p = first; p; p = p->next) {
    for (const char c : p->text) out.push_back(c == '\n' ? '\r' : c);
  }
}
