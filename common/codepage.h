// The display code page: which DOS code page the internal bytes 80h-FFh
// stand for. Code page 437 is the default; Cyrillic readers choose 866 with
// the environment variable KORVANE_CODEPAGE=866. It picks the glyph table
// of the screen and the reverse table of every conversion from Unicode
// (typed keys, UTF-8 configuration values, UTF-8 mail), and it decides
// whether mail without a charset is taken as 866 text (byte 8Dh a letter).
// The box drawing of B0h-DFh is the same in both pages.
#pragma once

#include <optional>
#include <string_view>

enum class CodePage { k437 = 437, k866 = 866 };

// The code page of this run: set by setDisplayCodePage, else read once from
// KORVANE_CODEPAGE (437 when unset or not a known value).
CodePage displayCodePage();
// Fixes the code page of this run over the environment's choice.
void setDisplayCodePage(CodePage page);
// "437" or "866" (blanks around allowed, "CP"/"cp" in front allowed); none
// for anything else.
std::optional<CodePage> parseCodePage(std::string_view text);

// The environment variable that selects the code page.
inline constexpr char kCodePageVariable[] = "KORVANE_CODEPAGE";
