// Running a message search over the areas: the program-wide search (groups,
// settings and the state of the last start), starting it from the search
// window, continuing it from the reader, and the actions on what is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/search/msgsearch.h"
#include "editor/msgbase/search/searchscan.h"

// What a search needs of the reader it runs for.
struct SearchHost {
  std::vector<AreaRecord>* areas = nullptr;
  const MsgBaseOptions* options = nullptr;
  // The reader's area and its open base; the base changes after a switch.
  std::function<std::size_t()> areaIndex;
  std::function<MsgBase&()> base;
  // Closes the current base and opens areas[index] in the reader; false
  // when that failed (the reader reported it).
  std::function<bool(std::size_t index)> switchArea;
  // The language text 83 on the status line (optional).
  std::function<void(const std::string&)> status;
  bool searchMode = false;  // set when a show action found a message
  std::string searchText;   // the text the reader highlights
  // Translates a message read with its text for reading (its charset set);
  // none: the text stays as stored.
  std::function<void(MsgRecord&)> translate;
  // Runs the steps after a local write for the copy just written into area.
  std::function<void(const AreaRecord& area, MsgBase& written)> afterWrite;
};

// The state of the last start, used by every continuation.
struct SearchState {
  std::vector<std::size_t> areaList;  // indexes of the area list, in list order
  std::size_t cursor = 0;             // the area being searched
  int readMode = 1;                   // 1 header only, 2 with the text
  ScanCounts counts;
  std::int32_t first = 0;  // the range of the area being searched
  std::int32_t last = 0;
};

struct MessageSearch {
  std::vector<SearchGroup> groups;
  SearchSettings settings;
  SearchState state;
};

// The program's search: it lives from start to end, so the window shows
// the last search again.
MessageSearch& messageSearch();
// Frees the groups and the state (program end).
void releaseMessageSearch();

// The areas a search covers by scope: 0 the current area alone, 1 all but
// separators, 2 the tagged ones but separators.
std::vector<std::size_t> searchAreas(const std::vector<AreaRecord>& areas, std::size_t current, int scope);

// Starts a search of the groups (nothing when there are none): read mode,
// counts and area cursor reset, the area list by scope, then runSearch.
void startSearch(MessageSearch& s, SearchHost& host);
// Continues from the area cursor with the given direction and start 0.
void continueSearch(MessageSearch& s, SearchHost& host, bool backwards);
// Searches from the area cursor on with the stored settings.
void runSearch(MessageSearch& s, SearchHost& host);
