// The display code page: the glyphs sent to the terminal for 80h-FFh under
// 437 and 866, and typed Unicode turned into bytes of the chosen page.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "common/fileio.h"
#include "editor/tui/cp437.h"
#include "editor/tui/keydecode.h"
#include "editor/tui/screen.h"
#include "editor/tui/screenout.h"

namespace tui {
namespace {

// Sets the code page for one test and puts the previous one back.
class CodePageScope {
 public:
  explicit CodePageScope(CodePage page) : old_(displayCodePage()) { setDisplayCodePage(page); }
  ~CodePageScope() { setDisplayCodePage(old_); }

 private:
  CodePage old_;
};

// What a fresh terminal gets for the 128 bytes 80h-FFh written in one row.
std::string glyphsSent() {
  screenInit(160, 25);
  std::string row;
  for (int b = 0x80; b < 0x100; ++b) row += static_cast<char>(b);
  bufWrite(0, row, 0x07);
  bufFlush(0, 3, 128, 1);
  ScreenWriter writer;
  writer.reset(true);
  return writer.frame();
}

TEST(CodePage, ParsesTheSettingValues) {
  EXPECT_EQ(parseCodePage("866"), CodePage::k866);
  EXPECT_EQ(parseCodePage(" cp866 "), CodePage::k866);
  EXPECT_EQ(parseCodePage("437"), CodePage::k437);
  EXPECT_FALSE(parseCodePage("1251").has_value());
  EXPECT_FALSE(parseCodePage("").has_value());
}

TEST(CodePage, TerminalGetsTheGlyphsOfTheChosenPage) {
  struct Want {
    CodePage page;
    // The whole 80h-FFh row as UTF-8.
    const char* text;
  };
  static constexpr Want kWant[] = {
      {CodePage::k437,
       "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
       "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
       "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},
      {CodePage::k866,
       "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
       "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
       "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0"},
  };
  for (const Want& w : kWant) {
    CodePageScope scope(w.page);
    const std::string sent = glyphsSent();
    EXPECT_NE(sent.find(w.text), std::string::npos) << static_cast<int>(w.page) << "\n" << sent;
    // Every glyph comes back to its byte: typed text and UTF-8 files
    // reach the same bytes the screen shows.
    for (int b = 1; b < 256; ++b)
      EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
}

TEST(CodePage, AsciiLookAlikesFollowThePage) {
  CodePageScope scope(CodePage::k866);
  EXPECT_EQ(cp437ToAscii(0x8F), 'P');   // П
  EXPECT_EQ(cp437ToAscii(0xE0), 'r');   // р
  EXPECT_EQ(cp437ToAscii(0xC4), '-');   // the box drawing is shared
  for (int b = 0x80; b < 0x100; ++b) {
    const char a = cp437ToAscii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
  }
}

std::vector<int> typed(std::string_view in) {
  StringByteSource src(in);
  KeyDecoder d(src);
  d.setUtf8(true);
  std::vector<int> keys;
  for (int k; (k = d.next(0)) > 0;) keys.push_back(k);
  return keys;
}

TEST(CodePage, TypedCyrillicBecomesBytesOfThePage) {
  {
    CodePageScope scope(CodePage::k866);
    // "Привет, ёж" in CP866, and é, which 866 lacks, is ignored.
    EXPECT_EQ(typed("Привет, ёжé"),
              (std::vector<int>{0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x332C, 0x3920, 0xF1, 0xA6}));
    EXPECT_EQ(utf8ToCp437("Щука"), "\x99\xE3\xAA\xA0");
  }
  CodePageScope scope(CodePage::k437);
  EXPECT_EQ(typed("Пé"), (std::vector<int>{0x82}));
  EXPECT_EQ(utf8ToCp437("Щука"), "????");
}

// The language and help texts Korvane ships look the same under both
// display code pages: every character of their sources, and every byte a
// \x escape puts in, is one both pages show alike.
TEST(CodePage, ShippedTextsLookTheSameInBothPages) {
  auto byteOf = [](CodePage page, char32_t u) {
    CodePageScope scope(page);
    return unicodeToCp437(u);
  };
  auto sameGlyph = [](int b) {
    const CodePageScope s437(CodePage::k437);
    const char32_t g437 = cp437ToUnicode(static_cast<std::uint8_t>(b));
    const CodePageScope s866(CodePage::k866);
    return cp437ToUnicode(static_cast<std::uint8_t>(b)) == g437;
  };
  for (const char* name : {"/data/korved.lng.txt", "/data/korved.hlp.txt"}) {
    std::string text;
    ASSERT_TRUE(readWholeFile(std::string(KORVANE_SOURCE_DIR) + name, text)) << name;
    ASSERT_TRUE(isValidUtf8(text)) << name;
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
      char32_t u = 0;
      const std::size_t n = decodeUtf8(text, i, u);
      if (u == U'\n') ++line;
      if (u >= 0x80) {
        const int b = byteOf(CodePage::k437, u);
        EXPECT_TRUE(b >= 0 && b == byteOf(CodePage::k866, u)) << name << ":" << line;
      }
      if (u == U'\\' && i + 3 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
        const int b = std::stoi(text.substr(i + 2, 2), nullptr, 16);
        EXPECT_TRUE(sameGlyph(b)) << name << ":" << line << " byte " << b;
      }
      i += n;
    }
  }
}

}  // namespace
}  // namespace tui
