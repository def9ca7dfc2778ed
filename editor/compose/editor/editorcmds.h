// The commands of the internal editor (key context E) and which of them
// other parts of the program will provide.
#pragma once

#include <cstdint>

namespace editorcmd {
// Each code is a 16-bit command value that is only compared for equality, so every command here
// needs a value of its own; the values are distinct as they stand.
inline constexpr std::uint16_t kCharLeft = 0xEE6F;
inline constexpr std::uint16_t kCharRight = 0x9C7F;
inline constexpr std::uint16_t kWordLeft = 0xFB28;
inline constexpr std::uint16_t kWordRight = 0x99EB;
inline constexpr std::uint16_t kLineUp = 0x5C41;
inline constexpr std::uint16_t kLineDown = 0x2F54;
inline constexpr std::uint16_t kPageUp = 0xC23E;
inline constexpr std::uint16_t kPageDown = 0x0183;
inline constexpr std::uint16_t kLineStart = 0x868F;
inline constexpr std::uint16_t kLineEnd = 0x031F;
inline constexpr std::uint16_t kTextStart = 0x27C5;
inline constexpr std::uint16_t kTextEnd = 0xA255;
inline constexpr std::uint16_t kToggleInsert = 0xC1FD;
inline constexpr std::uint16_t kNewLine = 0xBF54;
inline constexpr std::uint16_t kTab = 0xEB9F;
inline constexpr std::uint16_t kDeleteChar = 0x3589;
inline constexpr std::uint16_t kBackspace = 0xF7F4;
inline constexpr std::uint16_t kDeleteToEnd = 0x512E;
inline constexpr std::uint16_t kDeleteLine = 0xBA72;
inline constexpr std::uint16_t kUndelete = 0xBA8F;
// The commands from here to kRot13Line work on quotes or on the current line.
inline constexpr std::uint16_t kDeleteQuotes = 0x57CC;
inline constexpr std::uint16_t kReformatQuote = 0x8652;
inline constexpr std::uint16_t kUpperLine = 0x8EAB;
inline constexpr std::uint16_t kLowerLine = 0x6854;
inline constexpr std::uint16_t kSwapCaseLine = 0x6896;
inline constexpr std::uint16_t kRot13Line = 0x30C2;
// Block commands: marking, cutting, pasting, deleting and writing out the marked lines.
inline constexpr std::uint16_t kMarkBlock = 0xC149;
inline constexpr std::uint16_t kCutBlock = 0x902C;
inline constexpr std::uint16_t kPaste = 0x9951;
inline constexpr std::uint16_t kDeleteBlock = 0x458A;
inline constexpr std::uint16_t kWriteBlock = 0x1EE8;
inline constexpr std::uint16_t kInsertFile = 0x3206;
inline constexpr std::uint16_t kImportFile = 0x6ABD;
inline constexpr std::uint16_t kReimport = 0x9F9D;
inline constexpr std::uint16_t kWriteText = 0x64F5;
inline constexpr std::uint16_t kExportText = 0x89CB;
inline constexpr std::uint16_t kWriteHeader = 0x8D01;
inline constexpr std::uint16_t kSave = 0xB40F;
inline constexpr std::uint16_t kAbort = 0x3232;
inline constexpr std::uint16_t kAbortNow = 0x7C87;
inline constexpr std::uint16_t kSenderInfo = 0x166A;
inline constexpr std::uint16_t kRecipientInfo = 0x006C;
inline constexpr std::uint16_t kDeleteFiles = 0x52B5;
inline constexpr std::uint16_t kRunProgram = 0x67AE;
inline constexpr std::uint16_t kDosShell = 0xB291;
inline constexpr std::uint16_t kMacroMenu = 0xC9ED;
}  // namespace editorcmd

// True for the commands that the export, tool and shell windows will
// provide (and the nodelist ones when the editor has no lookup hook); the
// editor says they are not available yet.
constexpr bool editorCommandNotYet(std::uint16_t code) {
  using namespace editorcmd;
  // Being constexpr, the check can also be made at compile time. It looks at the code alone, with
  // no editor state: the nine listed commands give true, and every other code, including ones not
  // defined above, gives false.
  switch (code) {
    case kReimport: case kWriteText: case kExportText: case kWriteHeader: case kSenderInfo:
    case kRecipientInfo: case kDeleteFiles: case kRunProgram: case kDosShell:
      return true;
    default:
      return false;
  }
}
