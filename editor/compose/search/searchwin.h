// The message search windows: the search window with its group list and
// settings summary, the group window, the entry dialog with its option
// menu, the settings dialog, the quick search and the search slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/compose/search/searchrun.h"
#include "editor/config/area.h"

// One row of the search window for a group of a window width columns wide:
// each entry's text (cut before column width - 10) and its bits field,
// separated by "& "; when the next entry would not fit before width - 22,
// "& ..." ends the row.
std::string searchGroupRow(const SearchGroup& g, std::int32_t width);

// The two summary rows ("%-14.14s \b%s\b" at columns 2 and 37).
std::vector<std::string> searchSummaryRows(const SearchSettings& s, const std::vector<AreaRecord>& areas,
                                           std::int32_t width);

// Shows the search window over s until the user starts the search (true,
// with groups in the list) or leaves it (false).
bool runSearchWindow(MessageSearch& s, const std::vector<AreaRecord>& areas);

// Asks for a quick search and applies it (true when one was typed).
bool quickSearchPrompt(MessageSearch& s);

// The reader's search command: clears the search mode, sets the direction
// forwards, runs the window and, when left to start, starts the search.
void readerSearch(MessageSearch& s, SearchHost& host);
