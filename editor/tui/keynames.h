// Key codes, key names and the PC keyboard's Alt and Ctrl conversions.
//
// A key code is the 16-bit BIOS value: scan code in the high byte, character
// in the low byte (0 for function and cursor keys). The key decoder, the
// built-in bindings, the key definition file, menus and dialogs all take their
// codes from the functions here, so they always agree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tui {

// Modifier of a key description, as the key definition file writes it.
enum KeyModifier : std::uint8_t { kModNone = 0, kModAlt = 1, kModCtrl = 2, kModShift = 3 };

// Key codes the windows use by name.
enum KeyCode : std::uint16_t {
  kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A, kbEsc = 0x011B, kbBack = 0x0E08,
  kbTab = 0x0F09, kbShiftTab = 0x0F00, kbSpace = 0x3920, kbF1 = 0x3B00,
  kbF10 = 0x4400, kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900,
  kbLeft = 0x4B00, kbRight = 0x4D00, kbEnd = 0x4F00, kbDown = 0x5000,
  kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300, kbAltC = 0x2E00,
  kbCtrlC = 0x2E03, kbAltEsc = 0x0100,
};

// One named key and its code with no modifier, Alt, Ctrl and Shift.
struct KeyNameEntry {
  std::string_view name;
  std::uint16_t codes[4];
};

// Positions of a few keys in the name table, for the decoder.
enum KeyNameIndex : int {
  kKeyIns = 0, kKeyDel, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown,
  kKeyLeft, kKeyRight, kKeyEsc, kKeySpace, kKeyEnter, kKeyTab, kKeyBack, kKeyF1,
  kKeyF12 = kKeyF1 + 11,
};

// The key name table ("Ins", "Del", ..., "F1" to "F12").
std::span<const KeyNameEntry> keyNames();
// Index of a key name (ignoring case), or -1.
int findKeyName(std::string_view name);
// Name of the key whose code for modifier is code, or empty.
std::string_view keyNameOf(std::uint16_t code, int modifier);

// Character of an Alt key (0 unless the character byte is 0 and the scan code is in the table).
std::uint8_t altCharOfKey(std::uint16_t code);
// Alt code of a character (0 when the keyboard has no such Alt key).
std::uint16_t altCodeOfChar(std::uint8_t c);
// 'A'..'Z' for character bytes 1..26, else 0.
std::uint8_t ctrlLetterOfKey(std::uint16_t code);
// Ctrl code of a letter, Y and Z exchanged as on the German layout; 0 for a non-letter.
std::uint16_t ctrlCodeOfLetter(std::uint8_t c);
// Code of a printable ASCII character typed on a US keyboard ('a' 1E61h, ' ' 3920h).
std::uint16_t printableKeyCode(std::uint8_t c);

// A parsed key description of the key definition file.
struct KeySpec {
  std::uint16_t code = 0;
  std::uint8_t modifier = kModNone;
};
// Parses "@x", "^x", "#x", a key name with or without prefix, or a character.
// Empty text, or a Ctrl prefix on a character that is not a letter, gives nothing.
std::optional<KeySpec> parseKeySpec(std::string_view spec);

// Display text of a bound key: prefix, then the key name or character.
std::string keyDisplay(std::uint16_t code, int modifier);

}  // namespace tui
