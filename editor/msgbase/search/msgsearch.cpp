/*
 * Matches search entries against messages and converts entries and settings to and from their
 * fixed-size on-disk layout. Each decode/encodeTo pair reads or writes little-endian fields and
 * zero-padded NUL-terminated texts. matchText tests one entry against one text, matchMessage
 * applies it to the places the entry's bits name, and messageFound needs every entry of some group
 * to match, so groups act as alternatives. parseQuickSearch turns a typed line into groups of one
 * entry each, which applyQuickSearch appends to the caller's groups while setting fixed settings.
 */
#include "editor/msgbase/search/msgsearch.h"

#include <algorithm>

#include "common/le.h"
#include "common/strutil.h"

namespace {

// Length of a NUL-terminated text in a field of at most max bytes.
std::size_t fieldLength(const std::uint8_t* p, std::size_t max) {
  // Stops at max when there is no NUL, so 67 bytes without a terminator give a length of 67.
  std::size_t n = 0;
  while (n < max && p[n] != 0) ++n;
  return n;
}

// Only ASCII letters and digits are word characters; an underscore or any byte above 127 counts as
// a word boundary.
bool isWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where needle occurs in text from `from` on, exactly or ignoring ASCII case.
std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from, bool exact) {
  // A start exactly at the end is allowed and finds nothing for a non-empty needle; anything past
  // the end returns npos at once.
  if (from > text.size()) return std::string_view::npos;
  if (exact) return text.find(needle, from);
  // stristr searches the tail, so its offset is relative to from and is shifted back into the
  // whole text.
  const std::size_t at = stristr(text.substr(from), needle);
  return at == std::string_view::npos ? at : at + from;
}

// A text line without its line end.
std::string_view lineText(const std::string& s) {
  std::string_view v = s;
  // The "\n" goes first, then the "\r", so "abc\r\n" gives "abc"; a line ending only in "\r" loses
  // it too.
  if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
  if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
  return v;
}

}  // namespace

SearchEntry SearchEntry::decode(const std::uint8_t* p) {
  SearchEntry e;
  e.text.assign(reinterpret_cast<const char*>(p), fieldLength(p, kMaxText));
  // Masking keeps the eight known bits, so stray high bits in a file are dropped.
  e.bits = le::get32(p + 68) & searchbit::kAll;
  return e;
}

void SearchEntry::encodeTo(std::uint8_t* p) const {
  // Zero-filling first gives the text its NUL and pads the record, so a text of 67 characters
  // still leaves byte 67 zero.
  std::fill_n(p, kSize, std::uint8_t{0});
  const std::size_t n = std::min(text.size(), kMaxText);
  std::copy_n(text.data(), n, p);
  le::put32(p + 68, bits & searchbit::kAll);
}

SearchSettings SearchSettings::decode(const std::uint8_t* p) {
  SearchSettings s;
  // Signed reads let 0xFFFF on disk come back as -1, the "no target area" value.
  s.scope = le::gets16(p);
  s.start = le::gets16(p + 2);
  s.direction = le::gets16(p + 4);
  s.action = le::gets16(p + 6);
  s.matchMode = le::gets16(p + 8);
  s.targetArea = le::gets16(p + 10);
  s.actionText.assign(reinterpret_cast<const char*>(p + 12), fieldLength(p + 12, kMaxActionText));
  return s;
}

void SearchSettings::encodeTo(std::uint8_t* p) const {
  std::fill_n(p, kSize, std::uint8_t{0});
  // The casts keep the two's-complement bits, so -1 is written as 0xFFFF and decodes back to -1.
  le::put16(p, static_cast<std::uint16_t>(scope));
  le::put16(p + 2, static_cast<std::uint16_t>(start));
  le::put16(p + 4, static_cast<std::uint16_t>(direction));
  le::put16(p + 6, static_cast<std::uint16_t>(action));
  le::put16(p + 8, static_cast<std::uint16_t>(matchMode));
  le::put16(p + 10, static_cast<std::uint16_t>(targetArea));
  const std::size_t n = std::min(actionText.size(), kMaxActionText);
  std::copy_n(actionText.data(), n, p + 12);
}

std::string bitsButton(std::uint32_t bits) {
  static constexpr char kLetters[] = "BKFTSWCN";
  // Positions 0 to 4 hold B K F T S and position 5 is a blank, so bits 5 to 7 land one place
  // further on; bits 0x25 (B, F, W) give "B-F-- W--".
  std::string s = "----- ---";
  for (int j = 0; j < 8; ++j)
    if (bits & (1u << j)) s[j < 5 ? j : j + 1] = kLetters[j];
  return s;
}

std::string bitsField(std::uint32_t bits) { return "(" + bitsButton(bits) + ")"; }

bool isBlankText(std::string_view text) {
  // An empty text counts as blank, because all_of is true over no characters.
  return std::all_of(text.begin(), text.end(), [](char c) { return isSpaceAscii(c); });
}

bool matchText(const SearchEntry& e, std::string_view text, int matchMode, std::string* found) {
  const bool exact = (e.bits & searchbit::kCase) != 0;
  const bool word = (e.bits & searchbit::kWord) != 0;
  bool hit = false;
  // Whole-word search always takes the substring loop, even in pattern mode, so W never combines
  // with wildcards.
  if (word || matchMode != matchmode::kPattern) {
    // Every occurrence is tried, so a whole word later in the line is found
    // even when the text first occurs inside another word.
    for (std::size_t at = findFrom(text, e.text, 0, exact); at != std::string_view::npos && !e.text.empty();
         at = findFrom(text, e.text, at + 1, exact)) {
      // The occurrence must have a non-word character or a text edge on both sides: for "notes"
      // and "note" the match at 0 ends at 4, where 's' is a word character, so it is rejected.
      const std::size_t end = at + e.text.size();
      if (!word || ((at == 0 || !isWordChar(text[at - 1])) && (end >= text.size() || !isWordChar(text[end])))) {
        hit = true;
        break;
      }
    }
  } else {
    // Wrapping in "*" lets the pattern match anywhere in the text instead of only the whole of it.
    const std::string pattern = "*" + e.text + "*";
    hit = exact ? strmatch(text, pattern) : strimatch(text, pattern);
  }
  // found is written whenever the text occurs, whatever N later makes of the result.
  if (hit && found) *found = e.text.substr(0, kMaxFoundText);
  // The inequality applies N: with N, finding the text gives false and missing it gives true.
  return hit != ((e.bits & searchbit::kNot) != 0);
}

bool matchMessage(const SearchEntry& e, const MsgRecord& rec, int matchMode, std::string* found) {
  // These entries fail before N is applied, so even an N entry with a blank text never matches.
  if ((e.bits & searchbit::kPlaces) == 0 || isBlankText(e.text)) return false;
  if (e.bits & (searchbit::kBody | searchbit::kControl))
    for (const LINE& l : rec.bodyLines) {
      // Each line is tested only when the bit for its kind (control or body) is set, so a K-only
      // entry skips ordinary text lines.
      const bool control = !l.text.empty() && l.text[0] == '\x01';
      if (!(e.bits & (control ? searchbit::kControl : searchbit::kBody))) continue;
      if (matchText(e, lineText(l.text), matchMode, found)) return true;
    }
  if ((e.bits & searchbit::kFrom) && matchText(e, fieldView(rec.from), matchMode, found)) return true;
  if ((e.bits & searchbit::kTo) && matchText(e, fieldView(rec.to), matchMode, found)) return true;
  if ((e.bits & searchbit::kSubject) && matchText(e, fieldView(rec.subject), matchMode, found)) return true;
  return false;
}

bool messageFound(std::span<const SearchGroup> groups, const MsgRecord& rec, int matchMode, std::string* found) {
  for (const SearchGroup& g : groups) {
    if (g.empty()) continue;
    // Matches are collected per group and copied out only when the whole group matched, so a
    // failed group never changes *found.
    std::string groupFound;
    const bool all = std::all_of(g.begin(), g.end(), [&](const SearchEntry& e) {
      return matchMessage(e, rec, matchMode, found ? &groupFound : nullptr);
    });
    if (all) {
      // The last entry whose text actually occurred wins; when none did (all matched through N),
      // *found keeps its old value.
      if (found && !groupFound.empty()) *found = groupFound;
      return true;
    }
  }
  return false;
}

int searchReadMode(std::span<const SearchGroup> groups) {
  for (const SearchGroup& g : groups)
    for (const SearchEntry& e : g)
      if (e.bits & (searchbit::kBody | searchbit::kControl)) return 2;
  return 1;
}

QuickSearch parseQuickSearch(std::string_view line) {
  QuickSearch q;
  // A "+" is consumed as well but leaves the search going forwards.
  if (!line.empty() && (line[0] == '-' || line[0] == '+')) {
    q.backwards = line[0] == '-';
    line.remove_prefix(1);
  }
  for (;;) {
    const std::size_t bar = line.find('|');
    // With no bar, substr(0, npos) takes the rest of the line as the last term.
    std::string_view term = line.substr(0, bar);
    std::uint32_t bits = searchbit::kBody | searchbit::kControl;
    std::size_t i = 0;
    for (; i < term.size(); ++i) {
      const char c = term[i];
      if (c == '<') bits |= searchbit::kFrom;
      else if (c == '>') bits |= searchbit::kTo;
      else if (c == ':') bits |= searchbit::kSubject;
      else if (c == '%') bits &= ~(searchbit::kBody | searchbit::kControl);
      else if (c == '=') bits |= searchbit::kCase;
      else if (c == '!') bits |= searchbit::kNot;
      else break;
    }
    // A term made only of prefix characters, or empty as between "||", adds no group.
    if (i < term.size()) {
      SearchEntry e;
      // An entry holds at most 67 characters; a longer term keeps its start.
      e.text = std::string(term.substr(i, SearchEntry::kMaxText));
      e.bits = bits;
      q.groups.push_back({std::move(e)});
    }
    if (bar == std::string_view::npos) break;
    // A trailing "|" leaves an empty line, which gives an empty term, adds nothing and then ends
    // the loop.
    line.remove_prefix(bar + 1);
  }
  return q;
}

void applyQuickSearch(const QuickSearch& q, std::vector<SearchGroup>& groups, SearchSettings& settings) {
  settings.direction = q.backwards ? 1 : 0;
  settings.scope = 0;
  settings.start = 0;
  settings.action = searchaction::kShow;
  settings.matchMode = matchmode::kPlain;
  // The new groups follow any already in the list, which keeps them.
  groups.insert(groups.end(), q.groups.begin(), q.groups.end());
}
