#include "editor/msgbase/textlines.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/codepage.h"
#include "common/strutil.h"
#include "common/tokenize.h"
#include "editor/msgbase/ctrlline.h"

namespace {

constexpr char kSoftReturn = '\x8D';

// Charsets of level 1 (7-bit), known by name when the value has no level.
constexpr std::string_view kSevenBitNames[] = {
    "ASCII",  "VT100",   "CANADIAN", "DUTCH", "FINNISH", "FRENCH", "GERMAN",
    "ITALIAN", "NORWEIG", "PORTU",   "SPANISH", "SWEDISH", "SWISS",  "UK"};

// The charset value of the last CHRS/CHARSET control line of a chain, or
// `found` unchanged when it has none.
void lastCharset(const LINE* p, std::optional<std::string_view>& found) {
  for (; p; p = p->next)
    if (const auto v = charsetLineValue(p->text)) found = v;
}

void dropSoftReturns(std::string& s) { s.erase(std::remove(s.begin(), s.end(), kSoftReturn), s.end()); }

}  // namespace

bool keepsByte141(std::string_view value) {
  const std::vector<std::string> words = splitWords(value, 2);
  // Without a charset the text is in the reader's own code page: a letter
  // there when that is 866 (Cyrillic capital EN), a soft return for 437.
  if (words.empty()) return displayCodePage() == CodePage::k866;
  if (words.size() > 1 && std::all_of(words[1].begin(), words[1].end(), [](char c) { return c >= '0' && c <= '9'; })) {
    unsigned level = 0;
    for (const char c : words[1]) level = std::min(level * 10 + unsigned(c - '0'), 100u);
    return level >= 2;
  }
  return std::none_of(std::begin(kSevenBitNames), std::end(kSevenBitNames),
                      [&](std::string_view n) { return iequals(words[0], n); });
}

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
        break;
      case 141:
        saw141_ = true;
        buf_.push_back(kSoftReturn);
        break;
      default:
        buf_.push_back(static_cast<char>(b));
    }
  }
}

LineList LineBuilder::finish(const LINE* before) {
  // Which one byte 141 is shows only once the control lines are all seen.
  if (saw141_) {
    std::optional<std::string_view> charset;
    lastCharset(before, charset);
    lastCharset(lines_.head(), charset);
    if (const auto v = charsetLineValue(buf_)) charset = v;
    if (!keepsByte141(charset.value_or(std::string_view()))) {
      for (LINE* p = lines_.head(); p; p = p->next) dropSoftReturns(p->text);
      dropSoftReturns(buf_);
    }
    saw141_ = false;
  }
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
