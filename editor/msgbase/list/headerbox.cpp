/*
 * Builds and paints the five-row message header. setMessage turns a record into ready-made
 * strings, flags and one of three kinds (none, read error, message), so draw needs neither the
 * record nor the base. draw fills one shared row buffer, flushes it to a screen row, then refills
 * it with window blanks for the next row. The separator is handled this way first, then rows 0 to
 * 3.
 */
#include "editor/msgbase/list/headerbox.h"

#include <algorithm>

#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/list/replytext.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/tui/language.h"
#include "editor/tui/textformat.h"

namespace {

// Palette entries.
constexpr std::uint32_t kWindow = 2, kReadNumber = 3, kUnreadNumber = 4, kAttrs = 5, kFrom = 6, kTo = 7,
                        kOwn = 8, kSeparator = 9, kSubject = 10, kOrig = 11, kDest = 12, kWritten = 13,
                        kArrived = 14;

// Language texts.
constexpr int kTextNoMessages = 63, kTextLength = 64, kTextMsg = 65, kTextFrom = 66, kTextNumber = 67,
              kTextTo = 68, kTextSubject = 69;

constexpr std::int32_t kAddrColumn = 38;
constexpr std::uint8_t kSeparatorChar = 0xC4;

std::uint8_t pal(std::uint32_t entry) { return static_cast<std::uint8_t>(tui::colour(entry)); }

// Keeps at most width characters; a negative width gives an empty text.
std::string cut(std::string_view s, std::int32_t width) {
  return std::string(s.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, width))));
}

}  // namespace

THeaderBox::THeaderBox(const tui::TRect& r) : TView(r), own(ownNamesFromConfig()) {}

void THeaderBox::setMessage(const MsgRecord* rec, MsgBase* base, const AreaRecord& area) {
  if (rec == nullptr) {
    kind_ = Kind::kNone;
    return;
  }
  // A nonzero read status means the header could not be read, so only the error text and the
  // position are kept.
  if (rec->readStatus != 0) {
    kind_ = Kind::kError;
    errorLine_ = formatText("** %s (%li)", {baseErrorText(rec->readStatus), static_cast<long>(rec->position)});
    return;
  }
  kind_ = Kind::kMessage;
  const std::string replies = base != nullptr ? replyText(*rec, *base) : std::string();
  numberLine_ = formatText(text(kTextNumber), {static_cast<unsigned long>(rec->position),
                                               static_cast<unsigned long>(area.count),
                                               static_cast<unsigned long>(rec->number), replies});
  attrs_ = headerAttrText(rec->attr);
  lengthLine_ = formatText(text(kTextLength), {static_cast<unsigned long>(rec->textLength),
                                               static_cast<unsigned long>(rec->toKey)});
  mark_ = ' ';
  // The bookmark mark is set after the tag mark, so a message that is both tagged and bookmarked
  // shows '*'.
  if (isTagged(area, rec->number)) mark_ = '\x10';
  if (area.bookmark != 0 && static_cast<std::uint32_t>(area.bookmark) == rec->number) mark_ = '*';
  read_ = rec->timesRead != 0;

  // A nonempty internet sender takes the place of the sender name and leaves the origin address
  // empty. The name may then run up to the date column.
  const bool inet = rec->inetFrom[0] != '\0';
  sender_ = std::string(inet ? fieldView(rec->inetFrom) : fieldView(rec->from));
  senderAddr_ = inet ? std::string() : getaddress(rec->orig);
  senderMine_ = own.nameOrAddress(rec->from, rec->orig);
  written_ = headerDateText(rec->written);
  writtenTime_ = headerTimeText(rec->written);

  // Only in netmail areas is the destination shown and the recipient matched by address as well as
  // by name.
  const bool net = area.kind() == areakind::kNet;
  recipient_ = std::string(fieldView(rec->to));
  recipientAddr_ = net ? getaddress(rec->dest) : std::string();
  recipientMine_ = net ? own.nameOrAddress(rec->to, rec->dest) : own.name(rec->to);
  arrived_.clear();
  arrivedTime_.clear();
  // Arrival is shown only when it is flagged valid and has a nonzero day of month. Otherwise both
  // texts stay empty and draw skips them.
  if (rec->arrivedValid != 0 && rec->arrived.tm_mday != 0) {
    arrived_ = headerDateText(rec->arrived);
    arrivedTime_ = headerTimeText(rec->arrived);
  }
  subject_ = std::string(fieldView(rec->subject));
}

void THeaderBox::draw() {
  const std::int32_t W = width;
  const std::uint8_t win = pal(kWindow);
  const auto row = [&](std::int32_t y) {
    flush(0, y, W, 1);
    fill(0, W, ' ', win);
  };
  // The buffer is blanked, then overdrawn with the separator, which is flushed to row 4 before the
  // header rows reuse the same buffer.
  fill(0, W, ' ', win);

  // Separator row first: it is the same in every case but for its text.
  fill(0, W, kSeparatorChar, pal(kSeparator));
  if (kind_ == Kind::kMessage) write(13, lengthLine_, pal(kSeparator));
  flush(0, 4, W, 1);
  fill(0, W, ' ', win);

  if (kind_ != Kind::kMessage) {
    row(0);
    write(1, kind_ == Kind::kNone ? text(kTextNoMessages) : errorLine_, win);
    row(1);
    row(2);
    row(3);
    return;
  }

  const std::uint8_t number = pal(read_ ? kReadNumber : kUnreadNumber);
  write(1, text(kTextMsg), win);
  write(6, std::string(1, mark_), number);
  write(7, numberLine_, number);
  const auto attrLen = static_cast<std::int32_t>(attrs_.size());
  // The attribute list ends at the right edge: it starts W minus its length, clamped to column 0.
  if (attrLen > 0) write(std::max<std::int32_t>(0, W - attrLen), attrs_, pal(kAttrs));
  row(0);

  // A name stops before the address column when an address is shown there,
  // and before the date columns otherwise.
  const std::int32_t dateCol = W - 19, timeCol = W - 9;
  write(1, text(kTextFrom), win);
  write(7, cut(sender_, (senderAddr_.empty() ? dateCol : kAddrColumn) - 8),
        pal(senderMine_ ? kOwn : kFrom));
  // The address is cut so that one blank stays before the date: 61 - 38 - 1 = 22 characters for W
  // = 80.
  if (!senderAddr_.empty()) write(kAddrColumn, cut(senderAddr_, dateCol - kAddrColumn - 1), pal(kOrig));
  write(dateCol, written_, pal(kWritten));
  write(timeCol, writtenTime_, pal(kWritten));
  row(1);

  write(1, text(kTextTo), win);
  write(7, cut(recipient_, (recipientAddr_.empty() ? dateCol : kAddrColumn) - 8),
        pal(recipientMine_ ? kOwn : kTo));
  if (!recipientAddr_.empty()) write(kAddrColumn, cut(recipientAddr_, dateCol - kAddrColumn - 1), pal(kDest));
  // The arrival date and time are written only when setMessage found a valid one.
  if (!arrived_.empty()) {
    write(dateCol, arrived_, pal(kArrived));
    write(timeCol, arrivedTime_, pal(kArrived));
  }
  row(2);

  write(1, text(kTextSubject), win);
  write(7, subject_, pal(kSubject));
  row(3);
}
