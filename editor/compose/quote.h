// Quote lines of message text: which lines are quotes, and how long their
// quote prefix (" MB> ", ">> ") is and how deep it nests.
//
// The reader colours quotes by depth, hides them on request and indents the
// wrapped parts of a quote by its prefix; all of them use these two rules.
#pragma once

#include <cstdint>
#include <string_view>

struct QuotePrefix {
  std::int32_t length = 0;  // characters of the prefix, a following blank included
  std::int32_t depth = 0;   // number of '>' in the prefix
};

// True when a '>' occurs within the first 6 characters of the line and no
// '"', '\'' or '<' comes before it. The line end ("\n") is not text.
bool isQuoteLine(std::string_view line);

// The prefix of a quote line: up to behind the last '>' within the first 7
// characters (looking only before a '<' that comes earlier), plus one blank
// that follows it when more text follows that blank. {0, 0} when the line
// has no '>' there.
QuotePrefix quotePrefix(std::string_view line);
