// Glyph tables of code pages 437 and 866 and the UTF-8 conversions built on
// them.
#include "editor/tui/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/codepage.h"

namespace tui {
namespace {

// The glyphs of 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII.
constexpr char32_t kLow[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Glyphs of 80h-FFh, indexed by b - 80h: every high byte of code page 437, and in 866 the box
// drawing of B0h-DFh, which glyphOf takes from here for both pages.
constexpr char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Code page 866 differs from 437 at 80h-AFh and E0h-FFh only: Cyrillic
// letters and a few signs. B0h-DFh, the box drawing, is the same.
constexpr char32_t kHigh866A[48] = {
    U'\u0410', U'\u0411', U'\u0412', U'\u0413', U'\u0414', U'\u0415', U'\u0416', U'\u0417',
    U'\u0418', U'\u0419', U'\u041A', U'\u041B', U'\u041C', U'\u041D', U'\u041E', U'\u041F',
    U'\u0420', U'\u0421', U'\u0422', U'\u0423', U'\u0424', U'\u0425', U'\u0426', U'\u0427',
    U'\u0428', U'\u0429', U'\u042A', U'\u042B', U'\u042C', U'\u042D', U'\u042E', U'\u042F',
    U'\u0430', U'\u0431', U'\u0432', U'\u0433', U'\u0434', U'\u0435', U'\u0436', U'\u0437',
    U'\u0438', U'\u0439', U'\u043A', U'\u043B', U'\u043C', U'\u043D', U'\u043E', U'\u043F'};
// Indexed by b - E0h; with kHigh866A it covers the 80 bytes in which 866 differs from 437.
constexpr char32_t kHigh866E[32] = {
    U'\u0440', U'\u0441', U'\u0442', U'\u0443', U'\u0444', U'\u0445', U'\u0446', U'\u0447',
    U'\u0448', U'\u0449', U'\u044A', U'\u044B', U'\u044C', U'\u044D', U'\u044E', U'\u044F',
    U'\u0401', U'\u0451', U'\u0404', U'\u0454', U'\u0407', U'\u0457', U'\u040E', U'\u045E',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u2116', U'\u00A4', U'\u25A0', U'\u00A0'};

// Look-alikes for 80h-FFh on a terminal that cannot show UTF-8.
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/=o..Vn2# ";

// The same for code page 866: the first Latin letter of each Cyrillic one.
constexpr char kAsciiHigh866[] =
    "ABVGDEZZIJKLMNOP"
    "RSTUFHCCSS\"Y'EUY"
    "abvgdezzijklmnop"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "rstufhccss\"y'euy"
    "EeEeIiUuo..VN*# ";

// The glyph of byte b in page: 00h-1Fh from kLow, 7Fh one fixed glyph, 20h-7Eh the byte itself,
// and 80h-FFh from kHigh unless 866 replaces the byte. In 866, byte A0h is kHigh866A[20h] while
// byte C4h falls through to kHigh[44h], as in 437.
char32_t glyphOf(CodePage page, std::uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return U'\u2302';
  if (b < 0x80) return b;
  if (page == CodePage::k866) {
    if (b < 0xB0) return kHigh866A[b - 0x80];
    if (b >= 0xE0) return kHigh866E[b - 0xE0];
  }
  return kHigh[b - 0x80];
}

// Built once per page: bytes and len give the UTF-8 form of each byte's glyph, and reverse holds
// (code point, byte) pairs sorted by code point for the binary search of unicodeToCp437.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> len{};
  std::array<std::pair<char32_t, std::uint8_t>, 256> reverse{};
};

Utf8Table makeTable(CodePage page) {
  Utf8Table t;
  for (int b = 0; b < 256; ++b) {
    const char32_t u = glyphOf(page, static_cast<std::uint8_t>(b));
    std::string s;
    appendUtf8(s, u);
    // Four bytes hold any sequence appendUtf8 produces; len keeps the real size since the array is
    // not terminated.
    std::copy(s.begin(), s.end(), t.bytes[b].begin());
    t.len[b] = static_cast<std::uint8_t>(s.size());
    // Byte 00h shows as a blank, but its reverse entry is keyed by code point 0, so the blank is
    // not claimed twice; ASCII never reaches the reverse search anyway.
    t.reverse[b] = {b == 0 ? U'\0' : u, static_cast<std::uint8_t>(b)};
  }
  // Pairs sort by code point, then by byte, so for equal glyphs the lower byte would come first
  // for lower_bound.
  std::sort(t.reverse.begin(), t.reverse.end());
  return t;
}

// Both tables are built on the first call; each call then picks by the current display code page,
// so a change of page is followed without rebuilding.
const Utf8Table& table() {
  static const Utf8Table t437 = makeTable(CodePage::k437);
  static const Utf8Table t866 = makeTable(CodePage::k866);
  return displayCodePage() == CodePage::k866 ? t866 : t437;
}

}  // namespace

// The lead byte gives the length and its payload bits, then each continuation byte adds six bits.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& u) {
  const std::uint8_t c = static_cast<std::uint8_t>(text[i]);
  std::size_t n;
  if (c < 0x80) { u = c; return 1; }
  // Starting at C2h rejects C0h and C1h, which could only begin overlong two-byte forms; F5h-FFh
  // and stray continuation bytes fall to the final else.
  if (c >= 0xC2 && c <= 0xDF) { n = 2; u = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; u = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; u = c & 0x07; }
  else return 0;
  // A sequence cut off by the end of text is invalid rather than read past the end.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const std::uint8_t d = static_cast<std::uint8_t>(text[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    // Example: C3h A9h starts with 03h, then (03h << 6) | 29h = E9h, length 2.
    u = (u << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  if ((n == 3 && u < 0x800) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)) ||
      (u >= 0xD800 && u <= 0xDFFF))
    return 0;
  return n;
}

// Goes straight to glyphOf, so it needs no table.
char32_t cp437ToUnicode(std::uint8_t b) { return glyphOf(displayCodePage(), b); }

// The view points into the static table, so it stays valid for the whole run.
std::string_view cp437ToUtf8(std::uint8_t b) {
  const Utf8Table& t = table();
  return {t.bytes[b].data(), t.len[b]};
}

// Printable ASCII passes through; arrow and marker glyphs of the control range get the nearest
// ASCII shape.
char cp437ToAscii(std::uint8_t b) {
  if (b >= 0x20 && b < 0x7F) return static_cast<char>(b);
  switch (b) {
    case 0x10: case 0x1A: return '>';
    case 0x11: case 0x1B: return '<';
    case 0x18: case 0x1E: return '^';
    case 0x19: case 0x1F: return 'v';
    case 0x12: case 0x1D: return '|';
    case 0x00: return ' ';
    default: break;
  }
  // Every other control byte, and 7Fh, shows as '*'.
  if (b < 0x80) return '*';
  // Each look-alike string has 128 characters plus its terminator, so b - 80h (0-127) stays
  // inside.
  return (displayCodePage() == CodePage::k866 ? kAsciiHigh866 : kAsciiHigh)[b - 0x80];
}

// ASCII, control bytes included, maps to itself without a lookup; above that, the reverse table of
// the current page is binary-searched.
int unicodeToCp437(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  const auto& rev = table().reverse;
  // Searching for {u, 0} lands on the first pair with code point u, whatever its byte.
  auto it = std::lower_bound(rev.begin(), rev.end(), std::pair<char32_t, std::uint8_t>{u, 0});
  if (it != rev.end() && it->first == u) return it->second;
  return -1;
}

// One to four bytes by the size of u: U+2591 (0010 0101 1001 0001) gives E2h, 80h | 16h = 96h and
// 80h | 11h = 91h.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Walks the text sequence by sequence; the first invalid one makes the whole text invalid, and
// empty text is valid.
bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t u = 0;
    const std::size_t n = decodeUtf8(text, i, u);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8ToCp437(std::string_view text) {
  // Validity is checked for the whole text first, so one bad byte keeps every byte unchanged, and
  // the loop below can count on each decodeUtf8 returning at least 1.
  if (!isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t u = 0;
    i += decodeUtf8(text, i, u);
    const int b = unicodeToCp437(u);
    // Code points with no byte in the current page become '?'.
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace tui
