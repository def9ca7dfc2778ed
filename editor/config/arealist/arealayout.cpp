/*
 * Turns a layout text into a list of column and plain-character pieces, then renders area rows and
 * the heading line from it. parseAreaLayout reads each column letter and its optional bracketed
 * width form through readWidthSpec, and merges other characters into literal pieces. formatAreaRow
 * asks areaColumnValue for each column's text, then cuts, re-cases and pads it. areaHeadingLine
 * places language texts from areaColumnHeadingText above the same column widths. Default widths
 * are fixed at parse time from the screen width, so a layout must be parsed again when that width
 * changes.
 */
#include "editor/config/arealist/arealayout.h"

#include <algorithm>
#include <string_view>

#include "common/strutil.h"

namespace {


// Reads one width form (the text between the brackets) into column.
void readWidthSpec(std::string_view spec, AreaColumn& column, int defaultWidth) {
  long width = 0;
  bool addDefault = false;
  for (const char c : spec) {
    if (c >= '0' && c <= '9') {
      width = width * 10 + (c - '0');
      // Clamping to one above the maximum while accumulating keeps a long digit run from
      // overflowing; e.g. "999999" settles at 121, and the final min cuts it to 120.
      if (width > kMaxAreaColumnWidth) width = kMaxAreaColumnWidth + 1;  // stays "too wide"
    } else if (c == '*') {
      addDefault = true;
    } else if (c == '-') {
      column.left = true;
    } else if (c == 'l' || c == 'L') {
      column.textCase = AreaColumn::Case::Lower;
    } else if (c == 'u' || c == 'U') {
      column.textCase = AreaColumn::Case::Upper;
    }
    // Anything else inside the brackets means nothing.
  }
  // The "*" adds the default wherever it stands, so "5*" and "*5" both give 5 plus the default;
  // "-*" in D[-*] on an 80-wide screen gives 0 + 34 = 34.
  if (addDefault) width += defaultWidth;
  // Empty brackets, or brackets without digits or "*", fall back to the default width.
  if (width <= 0) width = defaultWidth;
  column.width = static_cast<int>(std::min<long>(width, kMaxAreaColumnWidth));
}

// The base locator: where the area's messages are kept.
std::string baseLocator(const AreaRecord& area) {
  switch (area.format()) {
    case 1: return "F";
    case 2: return std::to_string(area.board);
    case 3: return "!";
    case 4: return "$";
    default: return "?";
  }
}

}  // namespace

bool isAreaColumnLetter(char c) {
  switch (toUpperAscii(c)) {
    case 'A': case 'B': case 'D': case 'E': case 'G':
    case 'L': case 'M': case 'N': case 'P': case 'T':
      return true;
    default:
      return false;
  }
}

int areaColumnDefaultWidth(char letter, std::int32_t screenWidth) {
  switch (toUpperAscii(letter)) {
    case 'A': case 'B': return 4;
    // Description and tag share half of any width beyond 80 columns; e.g. on 132 columns D gets 26
    // + 34 = 60 and E gets 26 + 18 = 44. Neither drops below 1 on narrow screens.
    case 'D': return std::max(1, (screenWidth - 80) / 2 + 34);
    case 'E': return std::max(1, (screenWidth - 80) / 2 + 18);
    case 'G': return 3;
    case 'L': case 'N': return 6;
    default: return 1;
  }
}

AreaLayout parseAreaLayout(std::string_view layout, std::int32_t screenWidth) {
  AreaLayout out;
  std::size_t i = 0;
  while (i < layout.size()) {
    const char c = layout[i++];
    if (!isAreaColumnLetter(c)) {
      // Consecutive plain characters extend one literal piece, whose width is its length; a new
      // piece starts only after a column.
      if (out.empty() || out.back().letter != 0) out.push_back(AreaColumn{});
      out.back().literal.push_back(c);
      out.back().width = static_cast<int>(out.back().literal.size());
      continue;
    }
    AreaColumn column;
    column.letter = toUpperAscii(c);
    const int defaultWidth = areaColumnDefaultWidth(column.letter, screenWidth);
    column.width = defaultWidth;
    if (i < layout.size() && layout[i] == '[') {
      const std::size_t close = layout.find(']', i + 1);
      // An unclosed bracket takes the rest of the text as the width form and ends the parse.
      const std::size_t end = close == std::string_view::npos ? layout.size() : close;
      readWidthSpec(layout.substr(i + 1, end - i - 1), column, defaultWidth);
      i = close == std::string_view::npos ? layout.size() : close + 1;
    }
    out.push_back(std::move(column));
  }
  return out;
}

std::string areaColumnValue(char letter, const AreaRecord& area, bool columnSwitch) {
  const bool scanned = (area.flags & areaflag::kScanned) != 0;
  switch (toUpperAscii(letter)) {
    case 'A':
      return columnSwitch ? baseLocator(area) : std::to_string(area.number);
    case 'B':
      return columnSwitch ? std::to_string(area.number) : baseLocator(area);
    case 'D':
      return area.description;
    case 'E':
      return area.tag;
    case 'G':
      if (area.flags & areaflag::kNumericGroup) {
        // A numeric group is right-aligned in three places; e.g. group 7 gives "  7". Longer
        // numbers are kept whole here and cut later by the column width.
        std::string n = std::to_string(static_cast<std::uint16_t>(area.group));
        return n.size() < 3 ? std::string(3 - n.size(), ' ') + n : n;
      }
      return std::string(" ") + static_cast<char>(area.group & 0xFF);
    case 'L': {
      if (!scanned) return "-";
      // A count of 0 always gives 0 unread, and a lastread past the count is shown as 0, not
      // negative; e.g. count 50 and lastread 42 give "8".
      const std::int64_t unread = area.count == 0 ? 0 : std::int64_t{area.count} - area.lastread;
      return std::to_string(unread < 0 ? 0 : unread);
    }
    case 'M':
      return std::string(1, (area.flags & areaflag::kUnread) ? '\x10' : ' ');
    case 'N':
      return scanned ? std::to_string(area.count) : "-";
    case 'P':
      return area.personal != 0 ? "*" : " ";
    case 'T':
      return std::string(1, (area.flags & areaflag::kTagged) ? '\xFE' : ' ');
    default:
      return {};
  }
}

std::string formatAreaRow(const AreaLayout& layout, const AreaRecord& area, bool columnSwitch,
                          std::size_t maxWidth) {
  std::string row;
  for (const AreaColumn& column : layout) {
    // Stops adding pieces once the row is full; the resize after the loop trims a piece that ran
    // past maxWidth.
    if (row.size() >= maxWidth) break;
    if (column.letter == 0) {
      row += column.literal;
      continue;
    }
    std::string value = areaColumnValue(column.letter, area, columnSwitch);
    const auto w = static_cast<std::size_t>(column.width);
    // Overlong text keeps its start; e.g. tag "ABCDEFG" in a width-4 column shows "ABCD".
    if (value.size() > w) value.resize(w);  // precision cuts from the end
    for (char& c : value) {
      if (column.textCase == AreaColumn::Case::Lower) c = toLowerAscii(c);
      if (column.textCase == AreaColumn::Case::Upper) c = toUpperAscii(c);
    }
    // After the cut, value is never longer than w, so the pad count cannot wrap.
    const std::string pad(w - value.size(), ' ');
    row += column.left ? value + pad : pad + value;
  }
  if (row.size() > maxWidth) row.resize(maxWidth);
  return row;
}

int areaColumnHeadingText(char letter) {
  switch (toUpperAscii(letter)) {
    case 'A': case 'B': return 55;
    case 'D': return 56;
    case 'L': return 57;
    case 'N': return 58;
    case 'E': return 59;
    case 'G': return 60;
    default: return 0;
  }
}

std::string areaHeadingLine(const AreaLayout& layout, const std::function<std::string(int)>& heading,
                            std::size_t maxWidth) {
  // Starts all blanks and is never resized, so the result is exactly maxWidth long; headings only
  // overwrite positions inside it.
  std::string line(maxWidth, ' ');
  std::int64_t x = 0;
  for (const AreaColumn& column : layout) {
    const int number = column.letter != 0 ? areaColumnHeadingText(column.letter) : 0;
    if (number != 0) {
      const std::string h = heading(number);
      const auto len = static_cast<std::int64_t>(h.size());
      // A right-aligned heading ends on the column's last cell; e.g. a width-6 column at x 30 with
      // a 5-character heading starts at 31. A heading wider than its column starts before x, and
      // positions below 0 are skipped.
      std::int64_t start = column.left ? x : x + column.width - len;
      for (std::int64_t k = 0; k < len; ++k) {
        const std::int64_t pos = start + k;
        if (pos >= 0 && pos < static_cast<std::int64_t>(maxWidth)) line[static_cast<std::size_t>(pos)] = h[static_cast<std::size_t>(k)];
      }
    }
    x += column.width;
    // Columns that start at or past the edge can show no heading, so the walk stops.
    if (x >= static_cast<std::int64_t>(maxWidth)) break;
  }
  return line;
}
