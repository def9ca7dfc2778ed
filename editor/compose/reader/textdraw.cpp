/*
 * Renders reader text lines into a row of screen cells and builds the status row. drawTextRow
 * fills the row with the text colour, then takes one of three paths: kludge and hidden lines in
 * their own colour, lines containing the search text with the matches highlighted, and other
 * lines, where nearby '>' characters switch the quote colour and emphasis markers recolour words.
 * RowWriter clips every write to the row and swaps in glyphs when blanks are shown. textDrawStyle
 * gathers the options once, so each row only reads them.
 */
#include "editor/compose/reader/textdraw.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "common/strutil.h"
#include "editor/config/settings.h"
#include "editor/tui/palette.h"

namespace {

constexpr int kText = 93;
constexpr int kKludge = 94;
constexpr int kHidden = 95;
constexpr int kQuoteOdd = 96;
constexpr int kQuoteEven = 97;
constexpr int kMatch = 120;
constexpr int kEmphasisBase = 22;
constexpr int kStatus = 92;
constexpr std::uint8_t kBlankGlyph = 250;
constexpr std::uint8_t kLineEndGlyph = 20;
// A '>' switches the quote colour only within this many columns of the previous one, or of the
// line start.
constexpr std::ptrdiff_t kSwitchReach = 8;

// Writes cells from a column on, never past the end of the row.
class RowWriter {
 public:
  // A negative start column is treated as 0.
  RowWriter(std::span<tui::Cell> row, std::int32_t column, bool showBlanks)
      : row_(row), col_(std::max<std::int32_t>(column, 0)), showBlanks_(showBlanks), palette_(paletteBlock()) {}

  // One character of message text; false once the row is full.
  bool put(char c, int entry) {
    if (static_cast<std::size_t>(col_) >= row_.size()) return false;
    auto ch = static_cast<std::uint8_t>(c);
    if (showBlanks_ && c == ' ') ch = kBlankGlyph;
    row_[static_cast<std::size_t>(col_++)] = tui::makeCell(ch, attr(entry));
    return true;
  }
  // The end of the line: character 20 when blanks are shown, else nothing.
  void lineEnd(int entry) {
    if (showBlanks_ && static_cast<std::size_t>(col_) < row_.size()) {
      row_[static_cast<std::size_t>(col_++)] = tui::makeCell(kLineEndGlyph, attr(entry));
    }
  }
  // May move past the row end; later puts then just report the row as full.
  void skip(std::int32_t n) { col_ += n; }

 private:
  std::span<tui::Cell> row_;
  std::int32_t col_;
  bool showBlanks_;
  std::array<std::uint8_t, kPaletteEntries> palette_;  // one copy per row, not a call per cell

  // Entries are 1-based: entry 1 is palette_[0].
  std::uint8_t attr(int entry) const { return palette_[static_cast<std::size_t>(entry - 1)]; }
};

void fillRow(std::span<tui::Cell> row, int entry) {
  std::fill(row.begin(), row.end(), tui::makeCell(' ', paletteEntry(entry)));
}

// The line's text without its line end, and whether it had one.
std::string_view body(const DisplayLine& line, bool& hasLineEnd) {
  std::string_view v = line.view();
  // Only one trailing '\n' is taken off.
  hasLineEnd = !v.empty() && v.back() == '\n';
  if (hasLineEnd) v.remove_suffix(1);
  return v;
}

// '*', '/', '#' and '_' have fixed flags when they are among the markers; any other marker takes a
// flag by its index in the marker string, and none after the fourth.
std::uint8_t markerFlag(char c, std::string_view markers) {
  const std::size_t at = markers.find(c);
  if (c == '\0' || at == std::string_view::npos) return 0;
  switch (c) {
    case '*': return 1;
    case '/': return 2;
    case '#': return 4;
    case '_': return 8;
    default: break;
  }
  constexpr std::uint8_t kByPlace[] = {8, 2, 1, 4};
  return at < std::size(kByPlace) ? kByPlace[at] : 0;
}

// Emphasis of each character into out: its flags (0 none), and 0x80 for a
// marker.
void emphasis(std::string_view s, const TextDrawStyle& style, std::vector<std::uint8_t>& out) {
  constexpr std::uint8_t kMarker = 0x80;
  out.assign(s.size(), 0);
  const auto flag = [&](char c) { return markerFlag(c, style.emphasisMarkers); };
  std::size_t i = 0;
  while (i < s.size()) {
    // A marker run opens only at the line start or after a space.
    if ((i != 0 && s[i - 1] != ' ') || flag(s[i]) == 0) {
      ++i;
      continue;
    }
    std::uint8_t set = 0;
    std::size_t j = i;
    // set is the union of the opening run's flags.
    for (; j < s.size() && flag(s[j]) != 0; ++j) set |= flag(s[j]);
    std::size_t wordEnd = j;
    while (wordEnd < s.size() && s[wordEnd] != ' ') ++wordEnd;
    std::size_t next = j;
    // The run of markers that ends before e, kept as e moves on, so that
    // a long word costs one pass.
    std::size_t runLength = 0;
    std::uint8_t closing = 0;
    // Each e is a candidate end, tested at the word end or before a delimiter. Example: "*bold*,"
    // with ',' a delimiter gives j=1; at e=6 the run "*" has m=5 and flags 1, so characters 0..5
    // get flag 1, and 0 and 5 also get 0x80.
    for (std::size_t e = j + 1; e <= wordEnd; ++e) {
      if (const std::uint8_t f = flag(s[e - 1]); f != 0) {
        ++runLength;
        closing |= f;
      } else {
        runLength = 0;
        closing = 0;
      }
      if (e < wordEnd && style.emphasisDelimiters.find(s[e]) == std::string_view::npos) continue;
      const std::size_t m = e - runLength;
      // m <= j rejects a closing run that overlaps the opening one, such as a lone "**".
      if (runLength == 0 || m <= j || closing != set) continue;
      for (std::size_t k = i; k < e; ++k) out[k] = static_cast<std::uint8_t>(set | (k < j || k >= m ? kMarker : 0));
      next = e;
      break;
    }
    // With no closing run only the opening markers are passed; a marker later in the same word
    // cannot open, because no space precedes it.
    i = next;
  }
}

// Positions of the matches of needle in s, ASCII case ignored, left to right.
std::vector<bool> matches(std::string_view s, std::string_view needle) {
  // Matches never overlap: the search resumes after each whole match, so "aa" in "aaa" marks only
  // the first two characters.
  std::vector<bool> out(s.size(), false);
  std::size_t from = 0;
  while (from < s.size()) {
    const std::size_t at = stristr(s.substr(from), needle);
    if (at == std::string_view::npos) break;
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(from + at), needle.size(), true);
    from += at + needle.size();
  }
  return out;
}

}  // namespace

TextDrawStyle textDrawStyle(std::uint8_t displayOptions, std::string_view search) {
  TextDrawStyle s;
  // Bit 0x01 is displayopt::kShowBlanks.
  s.showBlanks = (displayOptions & 0x01) != 0;
  s.emphasisMode = config().emphasisMode();
  s.emphasisMarkers = config().emphasisMarkers;
  s.emphasisDelimiters = config().emphasisDelimiters;
  s.search = search;
  return s;
}

void drawEmptyTextRow(std::span<tui::Cell> row) { fillRow(row, kText); }

void drawTextRow(std::span<tui::Cell> row, std::int32_t startColumn, const DisplayLine& line,
                 const TextDrawStyle& style) {
  fillRow(row, kText);
  bool hasLineEnd = false;
  const std::string_view s = body(line, hasLineEnd);
  RowWriter out(row, startColumn, style.showBlanks);

  // Kludge and hidden lines get neither search highlighting nor emphasis.
  if (line.kind == linekind::kKludge || line.kind == linekind::kHidden) {
    const int entry = line.kind == linekind::kKludge ? kKludge : kHidden;
    for (char c : s) {
      if (!out.put(c, entry)) return;
    }
    if (hasLineEnd) out.lineEnd(entry);
    return;
  }

  // A wrapped part of a quote keeps its indent whatever its colours.
  if (line.quoteContinuation()) out.skip(line.indent);
  // A line with a match is drawn only in text and match colours, with no quote colours or
  // emphasis.
  if (!style.search.empty() && stristr(s, style.search) != std::string_view::npos) {
    const std::vector<bool> hit = matches(s, style.search);
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (!out.put(s[i], hit[i] ? kMatch : kText)) return;
    }
    if (hasLineEnd) out.lineEnd(kText);
    return;
  }

  int colour = kText;
  bool switching = true;
  if (line.quoteContinuation()) {
    // A continuation takes its colour from the quote depth (odd depth gives kQuoteOdd) and never
    // switches.
    colour = (line.depth & 1) != 0 ? kQuoteOdd : kQuoteEven;
    switching = false;
  }
  // Reused from row to row: drawing a page allocates nothing.
  static std::vector<std::uint8_t> emph;
  emph.clear();
  if (style.emphasisMode != 0) emphasis(s, style, emph);
  std::ptrdiff_t lastGt = -1;  // the last '>'; the line start counts as one before the text
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (switching) {
      // An apostrophe, '<' or '"' ends switching for the rest of the line.
      if (c == '\'' || c == '<' || c == '"') {
        switching = false;
      } else if (c == '>') {
        const auto at = static_cast<std::ptrdiff_t>(i);
        // Example: "> > x" switches at 0 (0 - -1 = 1) to odd and at 2 to even, while a lone '>' at
        // column 9 is too far from the line start to switch.
        if (at - lastGt <= kSwitchReach) colour = colour == kQuoteOdd ? kQuoteEven : kQuoteOdd;
        lastGt = at;
      }
    }
    const std::uint8_t e = emph.empty() ? 0 : emph[i];
    // Mode 2 drops the markers, mode 3 draws a blank in their place, and other non-zero modes draw
    // them in the emphasis colour.
    if ((e & 0x80) != 0 && style.emphasisMode == 2) continue;
    const bool ok = (e & 0x80) != 0 && style.emphasisMode == 3 ? out.put(' ', colour)
                    : e != 0                                    ? out.put(c, kEmphasisBase + (e & 0x0F))
                                                                : out.put(c, colour);
    if (!ok) return;
  }
  // The line end takes the colour of the line's last character.
  if (hasLineEnd) out.lineEnd(colour);
}

// Percentage of lines down to the page's bottom row: top 10, height 25 and 100 lines give
// (10+24)*100/100 = 34%; a text that fits in height-1 rows shows 100%.
std::string positionText(std::int32_t top, std::int32_t height, std::int32_t lineCount) {
  if (lineCount <= 0 || lineCount <= height - 1) return "100%";
  const std::int64_t pct = (static_cast<std::int64_t>(top) + height - 1) * 100 / lineCount;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%i%%", static_cast<int>(std::clamp<std::int64_t>(pct, 0, 100)));
  return buf;
}

// Fixed columns: percentage at 2, the K/H marks at 7, attachment text at 48, and the area label
// ending 2 cells before the right edge; write clips each character, so a narrow row loses parts
// instead of overflowing.
void drawStatusRow(std::span<tui::Cell> row, const ReaderStatus& status) {
  fillRow(row, kStatus);
  const std::uint8_t attr = paletteEntry(kStatus);
  const auto write = [&](std::int64_t col, std::string_view text) {
    for (char c : text) {
      if (col >= 0 && static_cast<std::size_t>(col) < row.size()) {
        row[static_cast<std::size_t>(col)] = tui::makeCell(static_cast<std::uint8_t>(c), attr);
      }
      ++col;
    }
  };
  write(2, positionText(status.top, status.height, status.lineCount));
  const char marks[] = {'[', status.kludgesShown ? 'K' : ' ', status.hiddenShown ? 'H' : ' ', ']'};
  write(7, std::string_view(marks, sizeof marks));
  if (!status.attachText.empty()) write(48, status.attachText);
  if (!status.areaLabel.empty()) {
    const std::string label = "Area: " + std::string(status.areaLabel);
    // A label longer than the row starts at a negative column and loses its leading characters.
    write(static_cast<std::int64_t>(row.size()) - 2 - static_cast<std::int64_t>(label.size()), label);
  }
}
