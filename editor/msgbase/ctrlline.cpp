/*
 * Reads message lines one at a time into a MsgRecord. An origin line (outside Hudson areas) yields
 * the origin address from its last parentheses. A line starting with byte 1 is matched by
 * case-insensitive prefix against the keywords in a fixed order, and the first match wins. The
 * charset keywords go through charsetLineValue, so parseControlLine and that lookup always agree
 * on the value. parseControlLines applies the same parsing to each line of a LINE chain.
 */
#include "editor/msgbase/ctrlline.h"

#include "common/addrmisc.h"
#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/textutil.h"

namespace {

// Longer lines are cut to this length before any keyword test, in both parseControlLine and
// charsetLineValue.
constexpr std::size_t kMaxLine = 249;

constexpr bool isSep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The n-th (0-based) word of s; words are separated by blanks, tabs, CRs, LFs.
std::string_view word(std::string_view s, int n) {
  // Each round skips separators and then scans one word. It returns when the n-th word is reached
  // or the text runs out, so asking past the last word gives an empty view: word("a b", 1) is "b",
  // and word("a", 3) is "".
  std::size_t i = 0;
  for (int k = 0;; ++k) {
    while (i < s.size() && isSep(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !isSep(s[j])) ++j;
    if (k == n || i == s.size()) return s.substr(i, j - i);
    i = j;
  }
}

// Sets out from a text that is a full address (digit first, ":" and "/",
// zone and net not 0); returns false and leaves out alone otherwise.
bool fullAddress(std::string_view text, address& out) {
  if (!validaddr(text)) return false;
  setaddress(out, text);
  return true;
}

// The text after the keyword with the blanks and colons right after it skipped.
std::string_view afterKeyword(std::string_view s, std::size_t len) {
  // Example: "REPLYADDR: x@y" with len 9 gives "x@y".
  s.remove_prefix(len);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == ':')) s.remove_prefix(1);
  return s;
}

// The text after the first ':' of s, blanks removed at both ends.
std::string_view afterColon(std::string_view s) {
  const std::size_t c = s.find(':');
  // Without a colon the result is empty, so the field is set to an empty text.
  return kit::trim(c == std::string_view::npos ? std::string_view() : s.substr(c + 1));
}

void originLine(MsgRecord& rec, std::string_view line) {
  // rfind uses the last pair of parentheses, so earlier parentheses in the origin text do not
  // matter. A reversed pair, or an address that is not full, leaves orig as it was.
  const std::size_t open = line.rfind('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
  fullAddress(line.substr(open + 1, close - open - 1), rec.orig);
}

}  // namespace

void parseControlLine(MsgRecord& rec, std::string_view line, int mode) {
  if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
  if (mode != baseformat::kHudson && kit::istarts(line, " * Origin:")) {
    originLine(rec, line);
    return;
  }
  if (line.empty() || line.front() != '\x01') return;
  const std::string_view k = line.substr(1);
  if (kit::istarts(k, "MSGID:")) {
    const std::string_view text = afterColon(k);
    setField(rec.msgId, text);
    // Only the first word of the MSGID is tried as an address; the whole text is still stored in
    // msgId.
    fullAddress(word(text, 0), rec.orig);
  } else if (kit::istarts(k, "REPLY:")) {
    setField(rec.replyId, afterColon(k));
  } else if (kit::istarts(k, "FMPT")) {
    rec.orig.this_aka.point = static_cast<std::int16_t>(kit::atoiView(word(k.substr(4), 0)));
  } else if (kit::istarts(k, "TOPT")) {
    rec.dest.this_aka.point = static_cast<std::int16_t>(kit::atoiView(word(k.substr(4), 0)));
  } else if (kit::istarts(k, "FLAGS")) {
    rec.attr |= attrFromText(k.substr(5));
  } else if (kit::istarts(k, "INTL")) {
    const std::string_view rest = k.substr(4);
    // The points are saved first so that points already taken from FMPT/TOPT survive when INTL
    // sets the addresses, whatever order the lines come in. The first word is the destination and
    // the second the origin.
    const std::int16_t destPoint = rec.dest.this_aka.point;
    const std::int16_t origPoint = rec.orig.this_aka.point;
    if (fullAddress(word(rest, 0), rec.dest)) rec.dest.this_aka.point = destPoint;
    if (fullAddress(word(rest, 1), rec.orig)) rec.orig.this_aka.point = origPoint;
  } else if (const auto charset = charsetLineValue(line)) {
    setField(rec.charset, *charset);
  } else if (kit::istarts(k, "REPLYADDR")) {
    setField(rec.replyAddr, kit::trimRight(afterKeyword(k, 9)));
  } else if (kit::istarts(k, "REPLYTO")) {
    setField(rec.replyTo2, kit::trimRight(afterKeyword(k, 7)));
  }
}

std::optional<std::string_view> charsetLineValue(std::string_view line) {
  if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
  if (line.empty() || line.front() != '\x01') return std::nullopt;
  const std::string_view k = line.substr(1);
  if (!kit::istarts(k, "CHRS:") && !kit::istarts(k, "CHARSET:")) return std::nullopt;
  return afterColon(k);
}

void parseControlLines(MsgRecord& rec, const LINE* first, int mode) {
  // Follows next until null; a null first applies nothing.
  for (const LINE* p = first; p; p = p->next) parseControlLine(rec, p->text, mode);
}
