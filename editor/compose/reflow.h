// Re-flowing a paragraph of message text over its chain of lines.
//
// A line whose text ends with "\n" ends a paragraph (a hard end); a line
// without it continues in the next one (a soft end). Re-flowing pushes the
// overflow of a line that reached the width into the next line and pulls
// words up from the next line into one that has room, paragraph by
// paragraph, so what the user typed reads the same at any width. Quote
// lines (LINE::quote) keep their prefix (" MB> ") on every line of their
// paragraph: a new line made for the overflow of a quote line gets the
// prefix, and text pulled up from a quote line leaves its prefix behind.
//
// The internal editor re-flows after each change; templates and composing
// re-flow single lines they put into a text.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/msgbase/line.h"

// True when the text ends a paragraph (it ends with "\n").
inline bool hasHardEnd(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// Characters of the quote prefix of a line that has LINE::quote set (the
// prefix of quote.h: up to behind the last '>' near the start and one
// following blank); 0 for a line that is not flagged as a quote.
std::int32_t quotePrefixLength(const LINE& line);

// Re-flows the paragraph that continues from line at width w (w >= 2):
//  - a line of w characters or more is cut by the reader's wrap rule (a
//    blank in the second half, otherwise at w - 1); the overflow goes to
//    the front of the next line (behind its quote prefix) when the line is
//    soft-ended and the next one has the same quote flag, else into a new
//    line linked after it (a quote line's new line gets its prefix, when
//    that is shorter than w / 2, and its quote and block flags);
//  - a soft-ended line shorter than w takes the whole next line when it
//    fits (a blank between the two unless the line ends with one; the next
//    line is removed), or else as many whole words of it as fit;
// and goes on with the next line until the paragraph ends (a hard end, no
// next line, an empty next line) or a line can take nothing. Lines behind
// line may be removed or added; line itself stays. Returns whether any text
// changed.
bool reflowParagraph(LINE* line, std::int32_t w);
