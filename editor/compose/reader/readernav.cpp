/*
 * Drives reading through one open base: load selects a position, records it as the area's
 * lastread, reads header and text, can write back the read count and RCV, and keeps its own copy
 * of the record as current_. Stepping, go-to, parent, replies and bookmarks first resolve a
 * position by reading headers only through the base's shared record, releasing each message, and
 * then hand that position to load. Searches and scans refill that shared record, so anything that
 * must outlast them, such as current_ and the reply links, is copied out first.
 */
#include "editor/compose/reader/readernav.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "common/strutil.h"
#include "editor/msgbase/attrtext.h"

ReaderNav::ReaderNav(std::unique_ptr<MsgBase> base, std::vector<AreaRecord>& areas,
                     std::size_t areaIndex, const MsgBaseOptions& options)
    : base_(std::move(base)), areas_(&areas), index_(areaIndex), options_(&options) {}

ReaderNav::~ReaderNav() = default;

// Clears the shown message first, so current() reports none once the navigator no longer holds a
// base.
std::unique_ptr<MsgBase> ReaderNav::takeBase() {
  current_.reset();
  return std::move(base_);
}

// The position lives in the shared area record, so anything that writes lastread, load included,
// moves it.
std::int32_t ReaderNav::position() const { return (*areas_)[index_].lastread; }

bool ReaderNav::skipped(const MsgRecord& rec) const {
  return filterVerdict(rec, (*areas_)[index_], userNames()) == FilterVerdict::kSkip;
}

void ReaderNav::updateHeaderOnRead(MsgRecord& rec) {
  // The display counts on disk only: what is shown keeps the value read.
  const std::uint16_t shown = rec.timesRead;
  // Saturates rather than wrapping to 0, which would make a read message look unread to the unread
  // steps.
  if (rec.timesRead < 0xFFFF) ++rec.timesRead;
  // RCV is added only when one of the user's names matches, the message is not local and RCV is
  // not already set; a local message to the user stays without it.
  if (!(rec.attr & attr::kRcv) && !(rec.attr & attr::kLoc) &&
      isItMine(rec.to, nullptr, userNames(), {}))
    rec.attr |= attr::kRcv;
  base_->rewriteHeader();
  // A first read therefore stores 1 while the screen still shows 0.
  rec.timesRead = shown;
}

bool ReaderNav::load(std::int32_t pos, bool updateOnRead) {
  current_.reset();
  showText_ = true;
  const std::int32_t count = base_->msgCount();
  // An empty area still tries position 1: pos 0 with 0 messages becomes 1, and the load fails when
  // selectMsg refuses it.
  pos = std::clamp(pos, std::int32_t{1}, std::max(count, std::int32_t{1}));
  // On this failure current_ stays empty and lastread keeps its old value.
  if (!base_->selectMsg(pos)) return false;
  // Recorded before reading, so even an unreadable message becomes the area's position.
  area().lastread = pos;
  MsgRecord& rec = base_->record;
  if (!base_->readMsg(readflag::kText | readflag::kChain)) {
    // The header alone, with the reason; never written back, since what the
    // record holds now is not what is stored.
    rec.readStatus = base_->error() != msgerr::kNone ? base_->error() : msgerr::kRead;
    rec.position = pos;
    rec.bodyLines.reset();
  } else {
    rec.readStatus = 0;
    const FilterVerdict v = filterVerdict(rec, area(), userNames());
    // Only kHideText hides the body here; a kSkip verdict does not stop a message loaded directly,
    // for example by go-to.
    showText_ = v != FilterVerdict::kHideText;
    // The header goes back as it was read, with only the read count and RCV
    // changed: what the text adds to the record (addresses from INTL, flags
    // from FLAGS, ...) is for the screen, not for the stored header.
    if (updateOnRead) updateHeaderOnRead(rec);
    if (process_) process_(rec);
  }
  // Released whatever the read outcome, before the record is moved out.
  base_->releaseMsg();
  // The reader keeps its own copy: searching reads headers into the base's
  // record while this message stays on the screen.
  current_ = std::make_unique<MsgRecord>(std::move(rec));
  // Leaves the base's record empty, so the next header read starts from a reset record.
  rec.reset();
  return true;
}

// Walks one position at a time in dir: kNext from 5 of 10 tries 6..10, kPrev tries 4..1; kFirst
// and kLast start at an end and can land on the current position itself.
std::int32_t ReaderNav::findStep(ReaderStep step) {
  const std::int32_t count = base_->msgCount();
  std::int32_t from = position() + 1, dir = 1;
  switch (step) {
    case ReaderStep::kFirst: from = 1; break;
    case ReaderStep::kLast: from = count, dir = -1; break;
    case ReaderStep::kPrev:
    case ReaderStep::kPrevUnread: from = position() - 1, dir = -1; break;
    default: break;
  }
  const bool unread = step == ReaderStep::kNextUnread || step == ReaderStep::kPrevUnread;
  for (std::int32_t pos = from; pos >= 1 && pos <= count; pos += dir) {
    // A position that cannot be selected is passed over and does not end the walk.
    if (!base_->selectMsg(pos)) continue;
    // A header that fails to read counts as not taken; unread means timesRead is still 0 on disk.
    const bool taken = base_->readMsg(readflag::kHeader) && !skipped(base_->record) &&
                       (!unread || base_->record.timesRead == 0);
    base_->releaseMsg();
    if (taken) return pos;
  }
  return 0;
}

bool ReaderNav::step(ReaderStep step) {
  const std::int32_t pos = findStep(step);
  if (pos == 0) return false;
  // Loads with the header update, so stepping onto a message counts it as read.
  load(pos);
  return true;
}

bool ReaderNav::toggleRead() {
  if (!current_) return false;
  const std::int32_t pos = position();
  if (!base_->selectMsg(pos)) return false;
  bool ok = base_->readMsg(readflag::kHeader);
  if (ok) {
    MsgRecord& rec = base_->record;
    // Only zero and non-zero are told apart: a count of 5 becomes 0, and 0 becomes 1.
    rec.timesRead = rec.timesRead == 0 ? 1 : 0;
    // Marking a message read does not set RCV; only the change to unread touches it.
    if (rec.timesRead == 0) rec.attr &= ~attr::kRcv;
    ok = base_->rewriteHeader();
  }
  // Captured before release and reload, which can leave a different error in the base.
  const int error = base_->error();
  base_->releaseMsg();
  // Without updateOnRead, since the reload would otherwise count the display and turn a message
  // just made unread back into read.
  load(pos, false);
  // A failed write keeps its own error instead of whatever the reload left; on success the
  // reload's error stands.
  base_->lastError = ok ? base_->lastError : error;
  return ok;
}

// Only a whole unsigned decimal is accepted, with spaces around it and after '#': "# 12 " is
// number 12, while "12x" or "-3" gives 0.
std::int32_t ReaderNav::gotoTarget(std::string_view input) {
  input = skipSpaces(trimRight(input));
  const bool byNumber = !input.empty() && input.front() == '#';
  if (byNumber) input = skipSpaces(input.substr(1));
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), value);
  if (ec != std::errc() || end != input.data() + input.size()) return 0;
  std::int32_t pos = 0;
  if (byNumber) {
    pos = base_->numberToPos(value);
  } else if (value <= 0x7FFFFFFF) {
    pos = static_cast<std::int32_t>(value);
  }
  // Both routes are checked against 1..count, so "#n" naming a number outside the area also gives
  // 0.
  return pos >= 1 && pos <= base_->msgCount() ? pos : 0;
}

std::int32_t ReaderNav::parentPosition() {
  // replyTo 0 means the message has no parent.
  if (!current_ || current_->replyTo == 0) return 0;
  return base_->numberToPos(current_->replyTo);
}

std::vector<ReaderReply> ReaderNav::replies() {
  std::vector<ReaderReply> out;
  if (!current_) return out;
  // Copy the links first: reading the replies refills the base's record.
  std::vector<std::uint32_t> links;
  for (std::uint32_t n : current_->replies) {
    // The reply list ends at its first 0 entry.
    if (n == 0) break;
    links.push_back(n);
  }
  // nextReplyIndex is 1-based: 2 marks the second link with '*', and 0 marks none.
  const std::int32_t own = current_->nextReplyIndex;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::int32_t pos = base_->numberToPos(links[i]);
    // Links not in the area, or not selectable, are dropped, so out can be shorter than links.
    if (pos == 0 || !base_->selectMsg(pos)) continue;
    if (base_->readMsg(readflag::kHeader)) {
      const MsgRecord& r = base_->record;
      ReaderReply e;
      e.position = pos;
      e.unread = r.timesRead == 0;
      // Compared with the link's index, not the output's, so the mark stays on the right reply
      // when earlier ones were dropped.
      e.mark = own > 0 && static_cast<std::size_t>(own - 1) == i ? '*' : '+';
      e.from = std::string(fieldView(r.from));
      e.time = headerTimeText(r.written);
      e.date = headerDateText(r.written);
      out.push_back(std::move(e));
    }
    base_->releaseMsg();
  }
  return out;
}

std::string ReaderNav::replyLine(const ReaderReply& r) {
  const char* hl = r.unread ? "\x08" : "";
  char buf[160];
  // The position is cut to 5 digits and the sender padded or cut to 36; the 160-byte buffer
  // truncates anything longer.
  std::snprintf(buf, sizeof buf, "%s%5.5" PRIu32 " %c %s %-36.36s %s %s", hl,
                static_cast<std::uint32_t>(r.position), r.mark, hl, r.from.c_str(), r.time.c_str(),
                r.date.c_str());
  return buf;
}

void ReaderNav::toggleBookmark() {
  if (!current_) return;
  // Stores a message number, which swapBookmark maps back to a position; 0 means no bookmark.
  const auto number = static_cast<std::int32_t>(current_->number);
  AreaRecord& a = area();
  a.bookmark = a.bookmark == number ? 0 : number;
}

bool ReaderNav::swapBookmark() {
  AreaRecord& a = area();
  if (!current_ || a.bookmark == 0) return false;
  const std::int32_t pos = base_->numberToPos(static_cast<std::uint32_t>(a.bookmark));
  // When the bookmarked message has no position, the bookmark is left as it was.
  if (pos == 0) return false;
  // Set before load, since load replaces current_, which still names the message being left.
  a.bookmark = static_cast<std::int32_t>(current_->number);
  load(pos);
  return true;
}
