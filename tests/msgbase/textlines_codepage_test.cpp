// Byte 8Dh in mail without a charset: a soft return for code page 437
// readers, the Cyrillic capital EN for code page 866 readers.
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "editor/msgbase/textlines.h"

namespace {

std::string linesOf(std::string_view stored) {
  const LineList lines = textToLines(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()));
  std::string all;
  for (const LINE* p = lines.head(); p; p = p->next) all += p->text;
  return all;
}

TEST(TextLinesCodePage, Byte8DhFollowsTheDisplayPageWithoutACharset) {
  struct Case {
    CodePage page;
    std::string_view stored, lines;
  };
  static constexpr Case kCases[] = {
      {CodePage::k437, "\x8D\xA5\x92\r", "\xA5\x92\n"},
      {CodePage::k866, "\x8D\xA5\x92\r", "\x8D\xA5\x92\n"},  // "Нет"
      // A 7-bit charset still makes it a soft return, an 8-bit one a letter.
      {CodePage::k866, "\x01" "CHRS: ASCII 1\rab\x8D" "c\r", "\x01" "CHRS: ASCII 1\nabc\n"},
      {CodePage::k437, "\x01" "CHRS: CP866 2\r\x8D\r", "\x01" "CHRS: CP866 2\n\x8D\n"},
  };
  const CodePage old = displayCodePage();
  for (const Case& c : kCases) {
    setDisplayCodePage(c.page);
    EXPECT_EQ(linesOf(c.stored), c.lines) << static_cast<int>(c.page) << " " << c.stored;
  }
  setDisplayCodePage(old);
}

}  // namespace
