// Display lines: what the reader draws, one entry per screen row of message
// text, built from the processed text of a message (readtext.h) by expanding
// tabs and wrapping each line at the wrap width, or as a hex dump of it.
//
// A display line is a view into the text of a LINE: building does not copy
// text, so the LineList must outlive the display lines built from it and its
// texts must not change length meanwhile (rot13Text keeps lengths). Hex-dump
// rows and headings own their text instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/msgbase/line.h"

// Kinds of display lines (DisplayLine::kind).
namespace linekind {
inline constexpr std::uint8_t kNormal = 0;
inline constexpr std::uint8_t kHidden = 1;  // starts with a configured hidden-line prefix
inline constexpr std::uint8_t kKludge = 2;
inline constexpr std::uint8_t kQuote = 3;
}  // namespace linekind

// The widest wrap width a display line can hold (its length is 16 bits).
inline constexpr std::int32_t kMaxWrapWidth = 0xFFFF;

struct DisplayLine {
  const char* text = nullptr;   // first character (into a LINE, or an owned buffer)
  std::uint16_t length = 0;     // characters of this row; may end with the "\n" of its line
  std::uint8_t kind : 7 = linekind::kNormal;
  std::uint8_t owned : 1 = 0;   // text belongs to the DisplayLines collection
  std::uint8_t indent = 0;      // wrapped part of a quote line: quote prefix length; else 0
  std::uint8_t depth = 0;       // wrapped part of a quote line: '>' in the prefix; else 0

  std::string_view view() const { return {text, length}; }
  // True for a wrapped (second or later) part of a quote line.
  bool quoteContinuation() const { return indent != 0; }
};

// The display lines of one message and the owned buffers some of them use.
// Movable; moving keeps every text pointer valid.
class DisplayLines {
 public:
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const DisplayLine& operator[](std::size_t i) const { return lines_[i]; }
  std::vector<DisplayLine>::const_iterator begin() const { return lines_.begin(); }
  std::vector<DisplayLine>::const_iterator end() const { return lines_.end(); }
  // Quoted characters × 100 / all characters of the text; 0 for an empty text.
  std::int32_t quoteShare() const { return quoteShare_; }

  // Appends a line viewing text (not copied).
  void add(const DisplayLine& line) { lines_.push_back(line); }
  // Appends a line of kind 0 that owns a copy of text (cut at 65535 characters).
  void addOwned(std::string_view text);
  void setQuoteShare(std::int32_t share) { quoteShare_ = share; }
  // Forgets every line and owned buffer.
  void clear();

 private:
  std::vector<DisplayLine> lines_;
  std::vector<std::unique_ptr<char[]>> owned_;
  std::int32_t quoteShare_ = 0;
};

// Replaces each tab of text by blanks up to the next multiple of 8 columns.
void expandTabs(std::string& text);

// Where the rest of a line is cut for a row of wrap width w (w >= 1):
// 0 when it is not cut (shorter than w, or only line end characters follow
// its character at w - 1 when that is a line end or a blank), else the
// number of characters of the row:
//   character at w - 1 is a line end or a blank -> w
//   a blank at w - 2 down to w / 2              -> behind that blank
//   none                                        -> w - 1 (at least 1)
std::size_t wrapCut(std::string_view rest, std::int32_t w);

// The display lines of text at wrap width w (clamped to 1..kMaxWrapWidth):
// tabs expanded in the LINEs themselves; kind 1 (hidden prefix), 2 (kludge,
// readtext.h), 3 (quote) or 0, and LINE::block set for kinds 1 and 2; each
// line cut by wrapCut, trailing blanks dropped from each row (at least one
// character stays); wrapped parts of quotes carry the prefix length and
// depth and, being drawn from that indent, are cut at w minus it (a prefix
// of w characters or more gives no indent); the quote share over the line
// lengths.
DisplayLines buildDisplayLines(LineList& text, std::int32_t w, std::span<const std::string> hiddenPrefixes);
// The same with the program's hidden-line prefixes; w <= 0 (an area whose
// wrap width was never set) means the screen width.
DisplayLines buildDisplayLines(LineList& text, std::int32_t w);

// One hex-dump row: " %4.4X   %-50.50s   %-16.16s" with the offset, the
// bytes as "%2.2X " with one more blank after every fourth, and the
// characters, those below 32 shown as '.'. At most 16 bytes.
std::string hexDumpLine(std::uint32_t offset, std::span<const std::uint8_t> bytes);

// The hex dump of text (its lines joined as they are): an empty row, title,
// an empty row, heading, an empty row, then one row per 16 bytes.
DisplayLines buildHexDump(const LineList& text, std::string_view title, std::string_view heading);
// The same with language texts 342 (title) and 374 (column heading).
DisplayLines buildHexDump(const LineList& text);

// ROT13 over the letters of the text, except kludge lines, hidden lines and
// tear lines ("---" alone or "--- ..."); origin lines (" * Origin:") only
// before their last '('. Applying it twice gives the text back: an origin
// line is also known by its rotated keyword.
void rot13Text(LineList& text, std::span<const std::string> hiddenPrefixes);
// The same with the program's hidden-line prefixes.
void rot13Text(LineList& text);
