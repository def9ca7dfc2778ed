/*
 * Turns a message's lines into display rows. Tabs are expanded to 8-column stops, each line is
 * classed as hidden, kludge, quote or normal, and long lines are cut at blanks into rows that
 * point into the line's own text. Continuation rows of a quote carry the quote prefix's length and
 * depth. DisplayLines can also hold rows that own their text, which the hex dump uses. rot13Text
 * scrambles the message text in place, leaving control, hidden and tear lines as they are.
 */
#include "editor/compose/displayline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/strutil.h"
#include "editor/compose/quote.h"
#include "editor/compose/readtext.h"
#include "editor/config/settings.h"
#include "editor/tui/language.h"
#include "editor/tui/screen.h"

namespace {

// NUL counts as a line end, so an embedded terminator ends a row just as CR or LF does.
bool isLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// True when nothing but line end characters follow.
bool onlyLineEnds(std::string_view s) { return std::all_of(s.begin(), s.end(), isLineEnd); }

// Row length without trailing blanks, but at least 1 for a row that has text.
std::size_t trimmedLength(std::string_view row) {
  // Example: "ab   " trims to 2, while "   " stays at 1, so a blank row still keeps a length.
  std::size_t n = row.size();
  while (n > 1 && row[n - 1] == ' ') --n;
  return n;
}

std::uint8_t lineKind(const LINE& line, std::span<const std::string> hidden) {
  if (isHiddenLine(line.text, hidden)) return linekind::kHidden;
  if (isKludgeLine(line)) return linekind::kKludge;
  if (isQuoteLine(line.text)) return linekind::kQuote;
  return linekind::kNormal;
}

// Letters move 13 places within their case, so applying it twice restores the text; all other
// characters are unchanged.
char rot13(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>('a' + (c - 'a' + 13) % 26);
  if (c >= 'A' && c <= 'Z') return static_cast<char>('A' + (c - 'A' + 13) % 26);
  return c;
}

bool isTearLine(std::string_view t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  // Matches "---" alone or followed by a blank, after trailing CR and LF are stripped.
  return t == "---" || t.starts_with("--- ");
}

}  // namespace

void DisplayLines::addOwned(std::string_view text) {
  // Text beyond kMaxWrapWidth is dropped before it is copied.
  text = text.substr(0, kMaxWrapWidth);
  auto buf = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  std::memcpy(buf.get(), text.data(), text.size());
  buf[text.size()] = '\0';
  DisplayLine line;
  line.text = buf.get();
  line.length = static_cast<std::uint16_t>(text.size());
  line.owned = 1;
  // The buffer is kept in owned_ so that line.text stays valid; clear() drops both together.
  owned_.push_back(std::move(buf));
  lines_.push_back(line);
}

void DisplayLines::clear() {
  lines_.clear();
  owned_.clear();
  quoteShare_ = 0;
}

void expandTabs(std::string& text) {
  if (text.find('\t') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\t') {
      // Pads to the next multiple of 8 of the output column; for example, a tab after "abc" adds 5
      // blanks.
      out.append(8 - out.size() % 8, ' ');
    } else {
      out.push_back(c);
    }
  }
  text = std::move(out);
}

// Returns 0 when rest fits, or when only line ends overflow; otherwise returns the first row's
// length. Example with w 10 and "hello world again": rest[9] is 'l', and scanning back from index
// 8 to 5 finds the blank at 5, so the cut is 6 and the row is "hello ".
std::size_t wrapCut(std::string_view rest, std::int32_t w) {
  const std::size_t width = static_cast<std::size_t>(std::max<std::int32_t>(w, 1));
  const std::size_t n = rest.size();
  if (n < width) return 0;
  const char c = rest[width - 1];
  // A row that ends the line is not cut, even when its line end lies past w.
  if (isLineEnd(c)) return onlyLineEnds(rest.substr(width - 1)) ? 0 : width;
  if (c == ' ') return onlyLineEnds(rest.substr(width)) ? 0 : width;
  for (std::size_t i = width - 1; i-- > width / 2;) {
    if (rest[i] == ' ') return i + 1;
  }
  // With no blank in the right half, the line is cut hard at w-1 characters, and at least 1.
  return std::max<std::size_t>(width - 1, 1);
}

DisplayLines buildDisplayLines(LineList& text, std::int32_t w, std::span<const std::string> hiddenPrefixes) {
  w = std::clamp<std::int32_t>(w, 1, kMaxWrapWidth);
  DisplayLines out;
  std::uint64_t total = 0;
  std::uint64_t quoted = 0;
  for (LINE* line = text.head(); line != nullptr; line = line->next) {
    expandTabs(line->text);
    const std::uint8_t kind = lineKind(*line, hiddenPrefixes);
    // Hidden and kludge lines get their block flag set here as a side effect.
    if (kind == linekind::kHidden || kind == linekind::kKludge) line->block = 1;
    total += line->text.size();
    QuotePrefix prefix;
    if (kind == linekind::kQuote) {
      quoted += line->text.size();
      prefix = quotePrefix(line->text);
    }
    // Wrapped parts of a quote are drawn from the prefix's length on, so
    // they hold that much less; a prefix that leaves no room is not kept.
    const std::int32_t indent = prefix.length < w ? prefix.length : 0;
    const std::string_view all = line->text;
    std::size_t pos = 0;
    bool first = true;
    for (;;) {
      const std::string_view rest = all.substr(pos);
      // Continuation rows get w minus the indent as their width.
      const std::size_t cut = wrapCut(rest, first ? w : w - indent);
      const std::string_view row = cut != 0 ? rest.substr(0, cut) : rest;
      DisplayLine dl;
      // Rows point into line->text, so the LineList must outlive the result and stay unchanged
      // while it is used.
      dl.text = rest.data();
      // A row ending in a run of line ends may pass w; it never needs more.
      dl.length = static_cast<std::uint16_t>(std::min<std::size_t>(trimmedLength(row), kMaxWrapWidth));
      dl.kind = kind;
      if (!first && indent != 0) {
        dl.indent = static_cast<std::uint8_t>(indent);
        dl.depth = static_cast<std::uint8_t>(prefix.depth);
      }
      out.add(dl);
      // pos advances by the untrimmed row, so trailing blanks are consumed even though they are
      // not displayed.
      pos += row.size();
      first = false;
      if (cut == 0 || pos >= all.size()) break;
    }
  }
  // Gives the share of characters in quote lines as a percentage; for example, 300 quoted
  // characters out of 1200 gives 25.
  out.setQuoteShare(total == 0 ? 0 : static_cast<std::int32_t>(quoted * 100 / total));
  return out;
}

DisplayLines buildDisplayLines(LineList& text, std::int32_t w) {
  // A w of 0 or less means the screen width.
  return buildDisplayLines(text, w > 0 ? w : screenWidth, config().hiddenPrefixes);
}

std::string hexDumpLine(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  // Takes at most 16 bytes per row; each group of four hex values is followed by an extra blank.
  bytes = bytes.first(std::min<std::size_t>(bytes.size(), 16));
  std::string hex;
  std::string chars;
  char two[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(two, sizeof two, "%2.2X", bytes[i]);
    hex += two;
    hex += ' ';
    if (i % 4 == 3) hex += ' ';
    // Bytes below 32 show as '.', and all other bytes are printed as they are.
    chars += bytes[i] < 32 ? '.' : static_cast<char>(bytes[i]);
  }
  char out[128];
  // The offset is shown as 4 hex digits, and the hex part is padded or cut to 50 columns.
  std::snprintf(out, sizeof out, " %4.4X   %-50.50s   %-16.16s", static_cast<unsigned>(offset), hex.c_str(),
                chars.c_str());
  return out;
}

DisplayLines buildHexDump(const LineList& text, std::string_view title, std::string_view heading) {
  DisplayLines out;
  // Five header rows (blank, title, blank, heading, blank) come before the dump.
  out.addOwned("");
  out.addOwned(title);
  out.addOwned("");
  out.addOwned(heading);
  out.addOwned("");
  std::vector<std::uint8_t> block;
  block.reserve(16);
  std::uint32_t offset = 0;
  // Bytes run on across line boundaries, so one row may hold the end of one line and the start of
  // the next.
  for (const LINE& line : text) {
    for (char c : line.text) {
      block.push_back(static_cast<std::uint8_t>(c));
      if (block.size() == 16) {
        out.addOwned(hexDumpLine(offset, block));
        offset += 16;
        block.clear();
      }
    }
  }
  if (!block.empty()) out.addOwned(hexDumpLine(offset, block));
  return out;
}

DisplayLines buildHexDump(const LineList& text) { return buildHexDump(text, ::text(342), ::text(374)); }

void rot13Text(LineList& text, std::span<const std::string> hiddenPrefixes) {
  for (LINE* line = text.head(); line != nullptr; line = line->next) {
    std::string& t = line->text;
    if (isKludgeLine(*line) || isHiddenLine(t, hiddenPrefixes) || isTearLine(t)) continue;
    std::size_t end = t.size();
    // On an origin line only the text before the last '(' is scrambled, so the part in parentheses
    // stays readable.
    if (istartsWith(t, " * Origin:") || istartsWith(t, " * Bevtva:")) {
      const std::size_t paren = t.rfind('(');
      if (paren != std::string::npos) end = paren;
    }
    std::transform(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(end), t.begin(), rot13);
  }
}

void rot13Text(LineList& text) { rot13Text(text, config().hiddenPrefixes); }
