/*
 * Handles the "Re:" prefixes of message subjects. parseReplyPrefix splits a subject into a reply
 * level and the rest. replySubject uses that split, with replyPrefix, to build the subject of the
 * next reply. stripReplyPrefix drops the prefix so subjects can be compared. lineAfterPrefix
 * separately walks a LINE chain for the first line with a given prefix.
 */
#include "editor/msgbase/subject.h"

#include "editor/msgbase/textutil.h"

std::string replyPrefix(unsigned level) {
  // Levels 0 and 1 both give the plain form, so a subject without a prefix (level 0) gets "Re: "
  // as its first reply.
  if (level > 1) return "Re^" + std::to_string(level) + ": ";
  return "Re: ";
}

ParsedSubject parseReplyPrefix(std::string_view subject) {
  ParsedSubject p{subject, 0};
  const bool plain = kit::istarts(subject, "RE:");
  const bool counted = kit::istarts(subject, "RE^");
  if (!plain && !counted) return p;
  if (counted) {
    const long n = kit::atoiView(subject.substr(3));
    // "Re^3: x" gives level 3; a missing, zero or negative count gives level 0, so its reply is
    // "Re: x" and not "Re^1: x".
    p.level = n > 0 ? static_cast<unsigned>(n) : 0;
  } else {
    p.level = 1;
  }
  // This is the first colon anywhere in the subject, so "Re^x y: z" takes everything up to that
  // colon as the prefix.
  const std::size_t colon = subject.find(':');
  if (colon != std::string_view::npos) {
    std::string_view rest = subject.substr(colon + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    p.rest = rest;
  }
  return p;
}

std::string_view stripReplyPrefix(std::string_view subject) {
  std::string_view rest;
  if (kit::istarts(subject, "RE:")) {
    rest = subject.substr(3);
  } else if (kit::istarts(subject, "RE^")) {
    const std::size_t colon = subject.find(':');
    if (colon == std::string_view::npos) return subject;
    rest = subject.substr(colon + 1);
  } else {
    return subject;
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // Unlike parseReplyPrefix, every blank after the prefix is skipped, and "Re^" with no colon
  // leaves the subject whole.
  return rest;
}

std::string replySubject(std::string_view subject, bool countRe) {
  const ParsedSubject p = parseReplyPrefix(subject);
  if (!countRe) return std::string(p.rest);
  return replyPrefix(p.level + 1) + std::string(p.rest);
}

std::optional<std::string_view> lineAfterPrefix(const LINE* first, std::string_view prefix) {
  for (const LINE* l = first; l; l = l->next) {
    const std::string_view t = l->text;
    if (!kit::istarts(t, prefix)) continue;
    std::string_view rest = t.substr(prefix.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
  }
  return std::nullopt;
}
