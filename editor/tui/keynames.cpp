// The key name table and the PC keyboard's character and scan code rules.
#include "editor/tui/keynames.h"

namespace tui {
namespace {

// Columns follow KeyModifier: none, Alt, Ctrl, Shift. keyNameOf returns the first row whose column
// matches, so table order decides when two rows share a code.
constexpr KeyNameEntry kNames[] = {
    {"Ins", {0x5200, 0xA200, 0x0400, 0x0500}},   {"Del", {0x5300, 0xA300, 0x0600, 0x5300}},
    {"Home", {0x4700, 0x9700, 0x7700, 0x4700}},  {"End", {0x4F00, 0x9F00, 0x7500, 0x4F00}},
    {"PgUp", {0x4900, 0x9900, 0x8400, 0x4900}},  {"PgDn", {0x5100, 0xA100, 0x7600, 0x5100}},
    {"Up", {0x4800, 0x9800, 0x8D00, 0x4800}},    {"Down", {0x5000, 0xA000, 0x9100, 0x5000}},
    {"Left", {0x4B00, 0x9B00, 0x7300, 0x4B00}},  {"Right", {0x4D00, 0x9D00, 0x7400, 0x4D00}},
    {"Esc", {0x011B, 0x0100, 0x011B, 0x011B}},   {"Space", {0x3920, 0x3920, 0x3920, 0x3920}},
    {"Enter", {0x1C0D, 0x1C00, 0x1C0A, 0x1C0D}}, {"Tab", {0x0F09, 0xA500, 0x9400, 0x0F00}},
    {"Back", {0x0E08, 0x0800, 0x0E7F, 0x0E08}},
    {"F1", {0x3B00, 0x6800, 0x5E00, 0x5400}},    {"F2", {0x3C00, 0x6900, 0x5F00, 0x5500}},
    {"F3", {0x3D00, 0x6A00, 0x6000, 0x5600}},    {"F4", {0x3E00, 0x6B00, 0x6100, 0x5700}},
    {"F5", {0x3F00, 0x6C00, 0x6200, 0x5800}},    {"F6", {0x4000, 0x6D00, 0x6300, 0x5900}},
    {"F7", {0x4100, 0x6E00, 0x6400, 0x5A00}},    {"F8", {0x4200, 0x6F00, 0x6500, 0x5B00}},
    {"F9", {0x4300, 0x7000, 0x6600, 0x5C00}},    {"F10", {0x4400, 0x7100, 0x6700, 0x5D00}},
    {"F11", {0x8500, 0x8B00, 0x8900, 0x8700}},   {"F12", {0x8600, 0x8C00, 0x8A00, 0x8800}},
};
// Keeps the KeyNameIndex positions valid: adding or removing a row without updating the enum stops
// compilation.
static_assert(std::size(kNames) == kKeyF12 + 1);

// Characters of the Alt keys by scan code (0 where the keyboard has none).
constexpr std::uint8_t altCharOfScan(std::uint8_t scan) {
  // Each string is indexed by scan minus its row's first scan code, for example 1Eh gives 'A' and
  // 2Ch gives 'Z'.
  constexpr std::string_view kRow1 = "QWERTYUIOP";  // 10h..19h
  constexpr std::string_view kRow2 = "ASDFGHJKL";   // 1Eh..26h
  constexpr std::string_view kRow3 = "ZXCVBNM";     // 2Ch..32h
  constexpr std::string_view kDigits = "1234567890-=";  // 78h..83h
  if (scan >= 0x10 && scan < 0x10 + kRow1.size()) return static_cast<std::uint8_t>(kRow1[scan - 0x10]);
  if (scan >= 0x1E && scan < 0x1E + kRow2.size()) return static_cast<std::uint8_t>(kRow2[scan - 0x1E]);
  if (scan >= 0x2C && scan < 0x2C + kRow3.size()) return static_cast<std::uint8_t>(kRow3[scan - 0x2C]);
  if (scan >= 0x78 && scan < 0x78 + kDigits.size()) return static_cast<std::uint8_t>(kDigits[scan - 0x78]);
  if (scan == 0x02) return 0xF0;
  return 0;
}

// Scan code of a letter key, 0 for anything else.
std::uint8_t letterScan(std::uint8_t upper) {
  // Scans 10h..32h; the gaps between rows give 0, which never equals a letter, so for example 'A'
  // gives 1Eh.
  for (std::uint8_t scan = 0x10; scan <= 0x32; ++scan)
    if (upper >= 'A' && upper <= 'Z' && altCharOfScan(scan) == upper) return scan;
  return 0;
}

constexpr std::uint8_t asciiUpper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c;
}
constexpr std::uint8_t asciiLower(std::uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c + 32) : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(static_cast<std::uint8_t>(a[i])) != asciiUpper(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

// US-layout scan codes of the printable ASCII characters 20h..7Eh.
constexpr std::uint8_t kUsScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // sp..'/'
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n..z
    0x1A, 0x2B, 0x1B, 0x29};                                                                         // {|}~

}  // namespace

// The span covers the constexpr table, so it stays valid for the life of the program.
std::span<const KeyNameEntry> keyNames() { return kNames; }

// A linear search ignoring ASCII case; "pgup" finds the same row as "PgUp".
int findKeyName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (equalsIgnoreCase(kNames[i].name, name)) return static_cast<int>(i);
  return -1;
}

// A modifier outside 0..3 returns empty instead of indexing past codes.
std::string_view keyNameOf(std::uint16_t code, int modifier) {
  if (modifier < 0 || modifier > 3) return {};
  for (const auto& k : kNames)
    if (k.codes[modifier] == code) return k.name;
  return {};
}

// Only codes with a zero character byte are Alt keys, so 1E61h gives 0 while 1E00h gives 'A'.
std::uint8_t altCharOfKey(std::uint16_t code) {
  if ((code & 0xFF) != 0) return 0;
  return altCharOfScan(static_cast<std::uint8_t>(code >> 8));
}

// Letters are searched in the three letter rows, then digits and '-' '=' in 78h..83h; 'a' gives
// 1E00h and '1' gives 7800h. 0F0h maps to 0200h, the reverse of altCharOfScan's scan 02h case.
std::uint16_t altCodeOfChar(std::uint8_t c) {
  if (c == 0) return 0;
  if (c == 0xF0) return 0x0200;
  const std::uint8_t u = asciiUpper(c);
  for (int scan = 0x10; scan <= 0x32; ++scan)
    if (altCharOfScan(static_cast<std::uint8_t>(scan)) == u) return static_cast<std::uint16_t>(scan << 8);
  for (int scan = 0x78; scan <= 0x83; ++scan)
    if (altCharOfScan(static_cast<std::uint8_t>(scan)) == u) return static_cast<std::uint16_t>(scan << 8);
  return 0;
}

// Example: 2E03h has the character byte 3, giving 'C'.
std::uint8_t ctrlLetterOfKey(std::uint16_t code) {
  const std::uint8_t ch = static_cast<std::uint8_t>(code & 0xFF);
  return ch >= 1 && ch <= 26 ? static_cast<std::uint8_t>('A' + ch - 1) : 0;
}

// Only the scan code follows the swap, and the character stays the typed letter: 'y' takes Z's
// scan 2Ch and character 19h, giving 2C19h.
std::uint16_t ctrlCodeOfLetter(std::uint8_t c) {
  const std::uint8_t u = asciiUpper(c);
  if (u < 'A' || u > 'Z') return 0;
  const std::uint8_t key = u == 'Y' ? 'Z' : u == 'Z' ? 'Y' : u;
  return static_cast<std::uint16_t>(letterScan(key) << 8 | (u - 64));
}

// Bytes outside 20h..7Eh come back as the bare character with scan code 0.
std::uint16_t printableKeyCode(std::uint8_t c) {
  if (c < 0x20 || c > 0x7E) return c;
  return static_cast<std::uint16_t>(kUsScan[c - 0x20] << 8 | c);
}

// A prefix counts only when more text follows it, so "@" alone is the character '@'. After a
// prefix the rest is non-empty, so reading spec[0] is in range.
std::optional<KeySpec> parseKeySpec(std::string_view spec) {
  if (spec.empty()) return std::nullopt;
  KeySpec ks;
  if (spec.size() > 1) {
    switch (spec[0]) {
      case '@': ks.modifier = kModAlt; break;
      case '^': ks.modifier = kModCtrl; break;
      case '#': ks.modifier = kModShift; break;
      default: break;
    }
    if (ks.modifier != kModNone) spec.remove_prefix(1);
  }
  if (const int k = findKeyName(spec); k >= 0) {
    ks.code = kNames[k].codes[ks.modifier];
    return ks;
  }
  const std::uint8_t c = static_cast<std::uint8_t>(spec[0]);
  // "a" gives 1E00h+61h = 1E61h and "#a" gives 1E41h; "!" has no Alt code yet is kept as 21h,
  // while "@!" and "^1" give 0 and so nothing.
  switch (ks.modifier) {
    case kModAlt: ks.code = altCodeOfChar(c); break;
    case kModCtrl: ks.code = ctrlCodeOfLetter(c); break;
    case kModShift: ks.code = static_cast<std::uint16_t>(altCodeOfChar(c) + asciiUpper(c)); break;
    default: ks.code = static_cast<std::uint16_t>(altCodeOfChar(c) + asciiLower(c)); break;
  }
  if (ks.code == 0) return std::nullopt;
  return ks;
}

// Example: 2E03h without a modifier shows as "^C"; a code with no name and a zero character byte
// shows only its prefix.
std::string keyDisplay(std::uint16_t code, int modifier) {
  std::string out;
  if (modifier == kModAlt) out += '@';
  if (modifier == kModCtrl) out += '^';
  if (modifier == kModShift) out += '#';
  if (std::string_view name = keyNameOf(code, modifier); !name.empty()) {
    out += name;
    return out;
  }
  std::uint8_t c;
  if (modifier == kModAlt) {
    c = altCharOfKey(code);
  } else if (modifier == kModCtrl) {
    c = ctrlLetterOfKey(code);
  } else {
    c = asciiUpper(static_cast<std::uint8_t>(code & 0xFF));
    // A control character bound without prefix reads better as its Ctrl letter.
    if (c >= 1 && c <= 26) {
      out += '^';
      c = static_cast<std::uint8_t>('A' + c - 1);
    }
  }
  if (c != 0) out += static_cast<char>(c);
  return out;
}

}  // namespace tui
