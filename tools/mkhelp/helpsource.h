// Reader of help sources, the readable form of korved.hlp (the whole syntax
// is in docs/help-format.md):
//
//   ; a comment line
//   .topic 1000 The area list      a topic: number and title
//   Plain text, one help line per source line. A {cross-reference|1002}
//   shows "cross-reference" and leads to topic 1002; {@AreaFirst:16} is
//   replaced by the keys bound to the command, in a field 16 columns wide.
//   \{ \} \| \\ \; \. stand for the character itself.
//
// The source is UTF-8 and is converted to code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/helpfile.h"

// Longest topic text the file layout can hold.
inline constexpr std::size_t kMaxHelpTopicText = 65535;

// Compiles a whole source into its topics, in source order. Returns false
// and fills errors ("line N: ...") when anything is wrong; every error found
// is reported, not only the first.
bool compileHelpSource(std::string_view source, std::vector<tui::HelpTopicRecord>& topics,
                       std::vector<std::string>& errors);
