// The code page 437 glyph tables.
#include "editor/tui/cp437.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

// Every byte but 0 must round-trip through Unicode, have a valid UTF-8 glyph free of control
// bytes, and have a printable ASCII fallback. Byte 0 is left out of the round trip; its glyph, a
// plain space, is checked below.
TEST(Cp437, EveryByteHasOneGlyphAndComesBack) {
  for (int b = 1; b < 256; ++b) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(unicodeToCp437(u), b) << b;
    const std::string_view utf8 = cp437ToUtf8(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(isValidUtf8(utf8)) << b;
    for (unsigned char c : utf8) EXPECT_TRUE(c >= 0x20) << "control byte in the glyph of " << b;
    const char a = cp437ToAscii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
  }
  EXPECT_EQ(cp437ToUtf8(0), " ");
  EXPECT_EQ(cp437ToUtf8(0x10), "\xe2\x96\xba");  // ►
  EXPECT_EQ(cp437ToUtf8(0x7F), "\xe2\x8c\x82");  // ⌂
  EXPECT_EQ(cp437ToUtf8(0xFF), "\xc2\xa0");
  // A character that has no code page 437 byte gives -1.
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
}

// In the line-drawing block, single or double horizontal lines fall back to '-', vertical ones to
// '|', and every other box-drawing character to '+'. Bytes that map outside U+2500 to U+257F are
// not checked.
TEST(Cp437, AsciiLookAlikesOfLines) {
  for (int b = 0xB0; b <= 0xDF; ++b) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(b));
    const char a = cp437ToAscii(static_cast<std::uint8_t>(b));
    char want = 0;
    if (u == U'\u2500' || u == U'\u2550') want = '-';
    else if (u == U'\u2502' || u == U'\u2551') want = '|';
    else if (u >= U'\u2500' && u <= U'\u257F') want = '+';
    if (want != 0) {
      EXPECT_EQ(a, want) << b;
    }
  }
}

TEST(Cp437, Utf8TextConversion) {
  // Valid UTF-8 is converted character by character, with '?' for a character that has no byte.
  // Text that is not valid UTF-8 is taken as code page 437 already and passed through unchanged.
  EXPECT_EQ(utf8ToCp437("Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac"), "Gr\x81\xe1" "e ?");
  EXPECT_EQ(utf8ToCp437("\x84\x81"), "\x84\x81");  // not UTF-8: already internal
  EXPECT_FALSE(isValidUtf8("\xc0\x80"));           // overlong
  EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));       // surrogate
  EXPECT_FALSE(isValidUtf8("\xe2\x82"));           // cut short
}

}  // namespace
}  // namespace tui
