// Neutralising a line of text that is put into a new message (quoted,
// forwarded or inserted from a file), so that it cannot pass for one of the
// message's own control, origin, tear or SEEN-BY lines.
#pragma once

#include <string>
#include <string_view>

// The replacement texts (the configured ones by default).
struct NeutraliseTexts {
  std::string_view origin;  // for " * Origin:"
  std::string_view tear;    // for a leading "--- " and for a line "---"
  std::string_view seenBy;  // for "SEEN-BY" (found without regard to case)
};

// The program's configured replacement texts.
NeutraliseTexts configuredNeutraliseTexts();

// A leading byte 1 becomes '@'; every " * Origin:" becomes texts.origin; a
// line that is exactly "---" (a line end may follow) becomes texts.tear and
// a line end; a leading "--- " becomes texts.tear; every "SEEN-BY" becomes
// texts.seenBy.
void neutraliseLine(std::string& line, const NeutraliseTexts& texts);
