/*
 * Builds one message-list row as character and attribute arrays of equal length. layoutListLine
 * picks the row's base colour from the read status, the unsent flag, the read count and the
 * cursor. It then writes each column through put, which clips to the row, so overlong fields are
 * cut rather than widening it. paletteListColours supplies the colours and threadLineText the
 * spaced tree text for thread mode.
 */
#include "editor/msgbase/list/linelayout.h"

#include <algorithm>

#include "editor/msgbase/attrtext.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/textformat.h"

namespace {

constexpr char kTagMark = '\x10';
constexpr char kBookmarkMark = '*';
constexpr char kCutMark = '\x10';

// Keeps the state's foreground on the cursor's background. For example, unread 0x1A on cursor 0x71
// gives 0x7A.
std::uint8_t onCursor(std::uint8_t state, std::uint8_t cursor) {
  return static_cast<std::uint8_t>((cursor & 0xF0) | (state & 0x0F));
}

// Writes text from column col, clipped to the row.
void put(ListRow& row, std::int32_t col, std::string_view text, std::uint8_t attr) {
  const auto w = static_cast<std::int32_t>(row.text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::int64_t c = std::int64_t{col} + static_cast<std::int64_t>(i);
    // Columns left of 0 are skipped and the loop stops at the row's end, so a negative col (W - 13
    // on a narrow row) just loses its left part.
    if (c < 0) continue;
    if (c >= w) break;
    row.text[static_cast<std::size_t>(c)] = text[i];
    row.attrs[static_cast<std::size_t>(c)] = attr;
  }
}

// "%-*.*s": text cut to width and padded with blanks to width.
std::string field(std::string_view text, std::int32_t width) {
  const auto w = static_cast<std::size_t>(std::max<std::int32_t>(0, width));
  std::string s(text.substr(0, std::min(w, text.size())));
  s.resize(w, ' ');
  return s;
}

}  // namespace

ListColours paletteListColours() {
  ListColours c;
  c.read = static_cast<std::uint8_t>(tui::colour(76));
  c.unread = static_cast<std::uint8_t>(tui::colour(81));
  c.unsent = static_cast<std::uint8_t>(tui::colour(82));
  c.own = static_cast<std::uint8_t>(tui::colour(80));
  c.cursorRead = static_cast<std::uint8_t>(tui::colour(79));
  c.cursorUnread = onCursor(c.unread, c.cursorRead);
  c.cursorUnsent = onCursor(c.unsent, c.cursorRead);
  c.cursorOwn = onCursor(c.own, c.cursorRead);
  return c;
}

std::string threadLineText(std::string_view prefix, std::string_view sender) {
  std::string t;
  t.reserve(prefix.size() * 2 + sender.size());
  for (const char ch : prefix) {
    t += ch;
    t += ' ';
  }
  t += sender;
  return t;
}

ListRow layoutListLine(const MsgRecord& rec, const ListLineSetup& setup, const ListLineMarks& marks,
                       const ListColours& colours) {
  const std::int32_t W = std::max<std::int32_t>(0, setup.width);
  std::uint8_t base = colours.read;
  // Unsent outranks unread, and unread outranks read. A row with a read error keeps the read
  // colour, or the cursor colour on the cursor row.
  if (rec.readStatus == 0) {
    if (rec.attr & attr::kUns) base = marks.cursor ? colours.cursorUnsent : colours.unsent;
    else if (rec.timesRead == 0) base = marks.cursor ? colours.cursorUnread : colours.unread;
    else base = marks.cursor ? colours.cursorRead : colours.read;
  } else if (marks.cursor) {
    base = colours.cursorRead;
  }
  const std::uint8_t own = marks.cursor ? colours.cursorOwn : colours.own;
  ListRow row{std::string(static_cast<std::size_t>(W), ' '), std::vector<std::uint8_t>(static_cast<std::size_t>(W), base)};

  if (rec.readStatus != 0) {
    put(row, 1, formatText("** %s (%li)", {marks.errorText, static_cast<long>(rec.position)}), base);
    return row;
  }

  const std::string num = setup.showNumbers ? std::to_string(rec.number)
                                            : std::to_string(static_cast<std::uint32_t>(rec.position));
  // The precision in %6.6s keeps at most six characters: position 1234567 shows "123456". The tag
  // mark then overwrites column 0, and the bookmark mark overwrites column 6, the blank after the
  // number.
  put(row, 0, formatText("%6.6s ", {num}), base);
  if (marks.tagged) put(row, 0, std::string_view(&kTagMark, 1), base);
  if (marks.bookmark) put(row, 6, std::string_view(&kBookmarkMark, 1), base);

  const std::string date = headerDateText(rec.written);
  const std::string_view from = fieldView(rec.from);
  if (setup.mode == 4) {  // thread
    const std::string full = threadLineText(marks.treePrefix, from);
    const std::size_t off = static_cast<std::size_t>(std::max<std::int32_t>(0, setup.hOffset));
    // The offset counts characters of the spaced text, two per prefix character. An offset past
    // the end leaves the field blank.
    std::string shown = off < full.size() ? full.substr(off) : std::string();
    // The limit keeps the text clear of the date at W - 13. For W = 78 it allows 55 characters,
    // and a cut text ends in the cut mark.
    const auto limit = static_cast<std::size_t>(std::max<std::int32_t>(0, W - 23));
    if (shown.size() > limit) {
      shown.resize(limit);
      if (limit > 0) shown.back() = kCutMark;
    }
    put(row, 7, shown, base);
    put(row, W - 13, date, base);
    return row;
  }

  // For W = 78, w = 56 / 3 = 18. The sender starts at 7, the recipient at 26 and the subject at
  // 45, each field padded and followed by a blank.
  const std::int32_t w = std::max<std::int32_t>(0, (W - 22) / 3);
  put(row, 7, field(from, w) + " ", marks.fromMine ? own : base);
  if (setup.hideRecipient) {
    // Without the recipient, the subject takes both fields and the blank between them: 2w + 1, or
    // 37 for W = 78.
    put(row, w + 8, field(fieldView(rec.subject), 2 * w + 1) + " " + date + " ", base);
  } else {
    put(row, w + 8, field(fieldView(rec.to), w) + " ", marks.toMine ? own : base);
    put(row, 2 * w + 9, field(fieldView(rec.subject), w) + " " + date + " ", base);
  }
  return row;
}
