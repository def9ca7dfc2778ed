// The message that `kvmsg post` reads from standard input: header lines
// ("From:", "To:", "Subject:", "Orig:", "Dest:", "Date:", "Attr:", any
// number of "Control:"), an empty line, then the body (LF or CRLF).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "editor/msgbase/msgrecord.h"

// Fills rec (cleared first) from the input; now is the default date. Returns
// an error text for a malformed or over-long header.
std::optional<std::string> parsePost(std::string_view input, const std::tm& now, MsgRecord& rec);

// Parses "YYYY-MM-DD HH:MM:SS" into t (tm_year counted from 1900).
bool parseDate(std::string_view text, std::tm& t);
