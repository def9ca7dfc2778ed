// The column layout of the area list window.
//
// A layout text is read from left to right. A column letter (any case) is a
// column, optionally followed by a width form in square brackets;
// every other character is written unchanged, "%" included: the layout is
// never used as a printf format, so a user's layout cannot make the window
// read arguments that are not there.
//
// Columns and default widths (W = screen width):
//   A  number, or with the column switch the base locator ("F" *.MSG, the
//      Hudson board, "!" JAM, "$" Squish)                           4
//   B  the same with the column switch inverted                     4
//   D  description                                  (W - 80) / 2 + 34
//   E  tag                                          (W - 80) / 2 + 18
//   G  group: "%3.1u" for a number, " %c" for a character           3
//   L  unread messages, "-" when not scanned                        6
//   M  character 16 when the unread flag is set                     1
//   N  message count, "-" when not scanned                          6
//   P  "*" when there is personal mail                              1
//   T  character 254 when tagged                                    1
// Other letters are plain characters.
//
// Width form: digits give the width, "*" adds the default width,
// "-" aligns left (else right), "l" lower-cases and "u" upper-cases the
// text. A width of 0 (or none) is the default width; widths above 120 are
// cut to 120. A column's text is cut or padded to exactly its width.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/area.h"

// The layout used when the configuration sets none.
inline constexpr char kDefaultAreaLayout[] = "TA[4]M D[-*]L[5]N[6]P E[-*] G[3]";
// Widest column.
inline constexpr int kMaxAreaColumnWidth = 120;

// One piece of a parsed layout: a column, or a run of plain characters.
struct AreaColumn {
  enum class Case : std::uint8_t { Keep, Lower, Upper };
  char letter = 0;      // upper-case column letter; 0 for plain characters
  std::string literal;  // the plain characters (letter 0)
  int width = 0;        // columns taken
  bool left = false;    // aligned left (else right)
  Case textCase = Case::Keep;
};

using AreaLayout = std::vector<AreaColumn>;

// True for the letters that are columns (upper or lower case).
bool isAreaColumnLetter(char c);
// Default width of column letter (upper case) on a screen screenWidth wide.
int areaColumnDefaultWidth(char letter, std::int32_t screenWidth);
// Parses a layout text for a screen screenWidth wide.
AreaLayout parseAreaLayout(std::string_view layout, std::int32_t screenWidth);

// The bare text of a column for an area, before width and case apply.
// columnSwitch is the window's column switch (A shows the base locator when
// it is on, B when it is off).
std::string areaColumnValue(char letter, const AreaRecord& area, bool columnSwitch);

// The row of an area: every column cut or padded to its width, plain
// characters as they are; at most maxWidth characters.
std::string formatAreaRow(const AreaLayout& layout, const AreaRecord& area, bool columnSwitch,
                          std::size_t maxWidth);

// Language text of the heading of a column letter (0 when it has none).
int areaColumnHeadingText(char letter);

// The heading line: blanks, and above each column its heading (from
// heading(text number)): a left-aligned column's at the column's start, a
// right-aligned column's ending at the column's end; plain characters take
// their place as blanks. Exactly maxWidth characters long.
std::string areaHeadingLine(const AreaLayout& layout, const std::function<std::string(int)>& heading,
                            std::size_t maxWidth);
