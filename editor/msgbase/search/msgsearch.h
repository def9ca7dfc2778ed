// Message search: the entries and groups a search is made of, its settings,
// and the matching of entries against texts and messages. Nothing here uses
// the screen or the area list, so the search windows, kvmsg and the tests
// all match with the same code.
//
// Search entry, 72 bytes on disk:
//   [0..67]  text, NUL-terminated, at most 67 characters
//   [68..71] option bits (LE 32): B K F T S W C N from bit 0; others 0
// Search settings, 267 bytes on disk (16-bit fields signed LE):
//   [0] scope  [2] start  [4] direction  [6] action  [8] match mode
//   [10] target area index (-1 none)  [12..266] action text, NUL-terminated
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/msgbase/msgrecord.h"

namespace searchbit {
inline constexpr std::uint32_t kBody = 0x01;     // B: text lines that are not control lines
inline constexpr std::uint32_t kControl = 0x02;  // K: control lines (first byte 1)
inline constexpr std::uint32_t kFrom = 0x04;     // F: sender
inline constexpr std::uint32_t kTo = 0x08;       // T: recipient
inline constexpr std::uint32_t kSubject = 0x10;  // S: subject
inline constexpr std::uint32_t kWord = 0x20;     // W: whole word
inline constexpr std::uint32_t kCase = 0x40;     // C: case-sensitive
inline constexpr std::uint32_t kNot = 0x80;      // N: a place matches where the text is absent
inline constexpr std::uint32_t kPlaces = 0x1F;
inline constexpr std::uint32_t kAll = 0xFF;
}  // namespace searchbit

// Match modes of the settings.
namespace matchmode {
inline constexpr std::int16_t kPattern = 1;
inline constexpr std::int16_t kPlain = 2;
}  // namespace matchmode

// Actions of the settings.
namespace searchaction {
inline constexpr std::int16_t kShow = 0;
inline constexpr std::int16_t kCount = 1;
inline constexpr std::int16_t kMark = 2;
inline constexpr std::int16_t kDelete = 3;
inline constexpr std::int16_t kCopy = 4;
inline constexpr std::int16_t kMove = 5;
}  // namespace searchaction

struct SearchEntry {
  static constexpr std::size_t kSize = 72;
  static constexpr std::size_t kMaxText = 67;

  std::string text;       // at most kMaxText characters
  std::uint32_t bits = 0;  // searchbit::

  // Decodes kSize bytes: the text ends at its NUL or at kMaxText characters,
  // whatever the bytes hold; unused bits are dropped.
  static SearchEntry decode(const std::uint8_t* p);
  void encodeTo(std::uint8_t* p) const;
};

using SearchGroup = std::vector<SearchEntry>;

struct SearchSettings {
  static constexpr std::size_t kSize = 267;
  static constexpr std::size_t kMaxActionText = 254;

  std::int16_t scope = 0;      // 0 current area, 1 all areas, 2 tagged areas
  std::int16_t start = 0;      // 0 next to the current message, 1 first (last backwards)
  std::int16_t direction = 0;  // 0 forwards, 1 backwards
  std::int16_t action = searchaction::kShow;
  std::int16_t matchMode = matchmode::kPlain;
  std::int16_t targetArea = 0;  // area list index for copy and move, -1 none
  std::string actionText;       // at most kMaxActionText characters

  static SearchSettings decode(const std::uint8_t* p);
  void encodeTo(std::uint8_t* p) const;
};

// The eleven-character field that shows the bits: "(BKFTS WCN)" with a dash
// for every bit that is clear.
std::string bitsField(std::uint32_t bits);
// The same without the parentheses, as the entry dialog's button shows it.
std::string bitsButton(std::uint32_t bits);

// The longest search text handed to the reader for highlighting.
inline constexpr std::size_t kMaxFoundText = 44;

// One entry against one text (a line without its line end, or a header
// field): 1 or 0 as the options say, N applied. When the text is found, the
// entry's text (cut at kMaxFoundText) is stored in *found, if given.
bool matchText(const SearchEntry& e, std::string_view text, int matchMode, std::string* found = nullptr);
// True for a text that holds nothing but white space.
bool isBlankText(std::string_view text);
// One entry against a message read into rec: a blank text or an entry
// without a place never matches; otherwise the first place that gives 1
// decides (lines of rec.bodyLines in order for B and K, then sender,
// recipient, subject).
bool matchMessage(const SearchEntry& e, const MsgRecord& rec, int matchMode, std::string* found = nullptr);
// True when one group, tried in order, has all its entries match. A group
// without entries never matches.
bool messageFound(std::span<const SearchGroup> groups, const MsgRecord& rec, int matchMode,
                  std::string* found = nullptr);
// The read mode a search needs: 2 (with the text) when an entry looks into
// lines, else 1 (header only).
int searchReadMode(std::span<const SearchGroup> groups);

// The quick-search syntax, one line typed by the user:
//   [-|+] term { "|" term }
// A leading "-" searches backwards. Each term starts with B and K; its
// leading characters change that ("<" F, ">" T, ":" S, "%" drops B and K,
// "=" C, "!" N) and the first other character begins the text, which runs
// to the end of the term, blanks included, cut at SearchEntry::kMaxText.
// Every term with a text becomes one group of one entry.
struct QuickSearch {
  bool backwards = false;
  std::vector<SearchGroup> groups;
};
QuickSearch parseQuickSearch(std::string_view line);
// Applies a quick search: the groups are appended, the settings become a
// plain-text show search of the current area from the current message.
void applyQuickSearch(const QuickSearch& q, std::vector<SearchGroup>& groups, SearchSettings& settings);
