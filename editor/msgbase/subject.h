// "Re:" rules of subjects, and finding a line by its prefix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/msgbase/line.h"

// "Re^%u: " for level > 1, otherwise "Re: ".
std::string replyPrefix(unsigned level);

// A subject split into its reply level and the rest.
struct ParsedSubject {
  std::string_view rest;
  unsigned level = 0;
};
// Recognises one "Re:" (level 1) or "Re^n:" (level n) prefix without regard
// to case. The rest starts after the first ':' with one blank after it
// skipped (the whole subject when there is no colon). Other subjects have
// level 0 and are the rest whole.
ParsedSubject parseReplyPrefix(std::string_view subject);

// The subject without its "Re:" or "Re^n:" prefix and the blanks after it,
// for comparing the subjects of a thread; other subjects unchanged.
std::string_view stripReplyPrefix(std::string_view subject);

// The subject of a reply: with countRe, the prefix of level + 1 and the
// rest ("Re: x" -> "Re^2: x"); without, the rest alone.
std::string replySubject(std::string_view subject, bool countRe);

// The first line of the chain that starts with prefix (without regard to
// case), from behind the prefix and the blanks after it (its line end
// included); none when no line matches.
std::optional<std::string_view> lineAfterPrefix(const LINE* first, std::string_view prefix);
