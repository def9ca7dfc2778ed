// The editor's internal character set and its glyphs: code page 437, or
// code page 866 when that is the display code page (common/codepage.h).
// Every function below follows the display code page of the run.
//
// Every byte 00h-FFh has one fixed glyph: the box drawing, the letters and
// the graphic characters of 01h-1Fh and 7Fh that the windows use as arrows
// and markers. The two pages share 00h-7Fh and the box drawing of B0h-DFh;
// 866 has Cyrillic letters at 80h-AFh and E0h-F7h. Output goes through these
// tables only, so no byte of a message can ever reach the terminal as a
// control character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Unicode code point of the glyph of byte b (00h gives a blank).
char32_t cp437ToUnicode(std::uint8_t b);

// UTF-8 text of the glyph of byte b.
std::string_view cp437ToUtf8(std::uint8_t b);

// Printable ASCII look-alike of byte b for terminals without UTF-8.
char cp437ToAscii(std::uint8_t b);

// The byte whose glyph is code point u; -1 when the code page has none.
// ASCII maps to itself; the control range 00h-1Fh and 7Fh maps to itself too.
int unicodeToCp437(char32_t u);

// Appends the UTF-8 encoding of code point u to out.
void appendUtf8(std::string& out, char32_t u);

// Converts UTF-8 text to internal bytes; characters without a glyph become
// '?'. Text that is not valid UTF-8 is returned unchanged (taken as internal
// bytes already, as DOS files are).
std::string utf8ToCp437(std::string_view text);

// Length of the UTF-8 sequence at text[i] (i < text.size()) and its code
// point in u; 0 when it is not valid UTF-8.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& u);

// True when text is valid UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace tui
