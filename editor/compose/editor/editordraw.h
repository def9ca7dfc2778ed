// Drawing the internal editor: one line of text into a row of cells, and
// the title row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/compose/reader/textdraw.h"
#include "editor/msgbase/line.h"
#include "editor/tui/screen.h"

// The style of the editor's text rows: blanks and line ends shown by
// display options bit 0, emphasis drawn with its markers when the program
// shows emphasis at all, no search text.
TextDrawStyle editorDrawStyle(std::uint8_t displayOptions);

// Fills row and draws line into it (null: an empty row in entry 93):
//  - a marked line (block) in 121 from the first column,
//  - a line starting with byte 1 (control line) in 94 from the first column,
//  - any other line from textStart (0-based) in 93, each '>' near the start
//    switching between 96 and 97, emphasised words in 22 + flags,
// the line cut at the end of the row; blanks and the line end shown as 250
// and 20 when the style asks for it.
void drawEditorRow(std::span<tui::Cell> row, const LINE* line, std::int32_t textStart,
                   const TextDrawStyle& style);

// The status of the title row: "%u:%u %s" with the line number, the column
// and language text 73 (insert) or 74 (overwrite).
std::string editorStatus(std::int32_t lineIndex, std::int32_t column, bool insert);
