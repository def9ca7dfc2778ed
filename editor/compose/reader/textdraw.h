// Drawing the reader's rows: one display line of message text into a row of
// screen cells, and the reader's status line.
//
// Rows are spans of cells (the screen's row buffer, or any array in tests);
// everything is cut at the end of the span. Bytes below 20h are written as
// they are: the screen layer shows them as glyphs, never as terminal
// control. Colours are palette entries:
//   93 text, 94 kludge lines, 95 hidden lines, 96/97 quote levels,
//   120 search matches, 22 + flags emphasised words, 92 the status line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editor/compose/displayline.h"
#include "editor/tui/screen.h"

// How text rows are drawn.
struct TextDrawStyle {
  bool showBlanks = false;        // blanks as character 250, the line end as 20
  std::int32_t emphasisMode = 0;  // 0 off, 1 markers drawn, 2 markers left out, 3 blanks for markers
  // Marker characters. '*', '/', '#' and '_' give the flags 1, 2, 4 and 8;
  // any other marker the flag of its place in "_/*#" (8, 2, 1, 4).
  std::string_view emphasisMarkers = "_/*#";
  // Characters that may follow the closing markers of a word.
  std::string_view emphasisDelimiters = "().,;-+<=>[\\\"]{|}";
  std::string_view search;        // text to highlight (ASCII case ignored); empty: none
};

// The program's emphasis settings and the area's blank display flag
// (display options bit 0), with the given search text.
TextDrawStyle textDrawStyle(std::uint8_t displayOptions, std::string_view search);

// Fills row with blanks in entry 93 and draws line into it from column
// startColumn (0-based):
//  - kind 2 in 94, kind 1 in 95;
//  - when style.search occurs in the line: 93 with each match in 120, and
//    nothing else;
//  - a wrapped part of a quote from its indent, in 96 (odd depth) or 97;
//  - any other line in 93, each '>' within 8 characters of the line start
//    or of the previous '>' switching to 96, 97, 96, ... until a '\'', '<'
//    or '"' comes;
//  - emphasised words ("*bold*", "/italic/", ...) in 22 + their flags.
void drawTextRow(std::span<tui::Cell> row, std::int32_t startColumn, const DisplayLine& line,
                 const TextDrawStyle& style);

// Fills row with blanks in entry 93 (a text row past the last display line).
void drawEmptyTextRow(std::span<tui::Cell> row);

// What the reader's status line shows.
struct ReaderStatus {
  std::int32_t top = 0;          // display line on the first text row
  std::int32_t height = 0;       // rows of the reader, the status line included
  std::int32_t lineCount = 0;    // display lines
  bool kludgesShown = false;     // "K" mark
  bool hiddenShown = false;      // "H" mark
  std::string_view attachText;   // language text 72 filled in, or empty
  std::string_view areaLabel;    // the message's AREA label, or empty
};

// "100%" when every display line fits the text rows (height - 1), else
// "(top + height - 1) × 100 / lineCount" with "%", never above 100%.
std::string positionText(std::int32_t top, std::int32_t height, std::int32_t lineCount);

// Fills row with blanks in entry 92 and writes the position at column 2,
// "[KH]" at columns 7-10 (blanks for marks that are off), the attachment
// text from column 48 and "Area: <label>" ending two columns before the end.
void drawStatusRow(std::span<tui::Cell> row, const ReaderStatus& status);
