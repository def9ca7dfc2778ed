// The list model's commands on messages and tags: the unread search,
// lastread, tags, bookmarks, read marks and the thread switch.
#include <algorithm>

#include "editor/msgbase/list/listmodel.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/tagset.h"

bool ListModel::nextUnread(int dir) {
  const std::int32_t from = cursorIndex();
  // With no cursor entry (index 0) there is nothing to search from.
  if (from == 0) return false;
  const std::int32_t n = entries();
  // Steps by dir from the entry next to the cursor toward the list's end. Entries with position 0,
  // or whose message cannot be selected, are skipped.
  for (std::int32_t i = from + dir; i >= 1 && i <= n; i += dir) {
    const std::int32_t pos = positionAt(i);
    if (pos == 0 || !base_.selectMsg(pos)) continue;
    const bool unread = base_.readMsg(readflag::kHeader) && base_.record.timesRead == 0;
    // Each selected message is released before the loop moves on, whether or not its header could
    // be read.
    base_.releaseMsg();
    if (unread) {
      // The search direction is kept, and toggleTag later moves the cursor the same way.
      lastDir_ = dir;
      centre(i);
      return true;
    }
  }
  return false;
}

void ListModel::gotoLastread() {
  const std::int32_t pos = base_.getLastRead();
  const std::int32_t index = indexOfPosition(pos);
  // When the lastread message is not listed, the cursor goes to the first entry.
  centre(index != 0 ? index : 1);
}

void ListModel::keepCursorPosition() {
  if (const std::int32_t pos = cursorPosition(); pos != 0) area_.lastread = pos;
}

void ListModel::toggleTag() {
  const MsgRecord* r = cursorRecord();
  if (r == nullptr || r->number == 0) return;
  const std::uint32_t number = r->number;
  if (isTagged(area_, number))
    untagNumber(area_, number);
  else
    tagNumber(area_, number);
  if (mode_ == listmode::kTagged) {
    // The message left the list: stay at its place, or the last entry.
    const std::int32_t index = std::min(cursorIndex(), entries());
    // The page keeps its start unless the clamped index now lies before it. For example, untagging
    // entry 5 of 5 on a page starting at 3 gives index 4 and cursor row 1 of the page loaded from
    // 3, once entries() is 4.
    const std::int32_t first = std::max<std::int32_t>(1, std::min(first_, index));
    cursor_ = std::max<std::int32_t>(0, index - first);
    loadPage(first);
    return;
  }
  // Outside tagged mode the cursor steps on, down unless the last unread search went up.
  if (lastDir_ < 0) lineUp();
  else lineDown();
}

// Numbers of messages that left the area (another program deleted or
// renumbered them) would end the page early and hide the tags after them.
void ListModel::dropStaleTags() {
  std::erase_if(area_.marks, [this](std::uint32_t n) { return base_.numberToPos(n) == 0; });
  area_.markCount = static_cast<std::int32_t>(area_.marks.size());
}

void ListModel::tagAll() {
  area_.marks.clear();
  // Positions whose number is 0 are skipped. Sorting and removing duplicates keeps the tag set
  // ordered and unique before markCount counts it.
  for (std::int32_t pos = 1; pos <= area_.count; ++pos)
    if (const std::uint32_t n = base_.posToNumber(pos); n != 0) area_.marks.push_back(n);
  std::sort(area_.marks.begin(), area_.marks.end());
  area_.marks.erase(std::unique(area_.marks.begin(), area_.marks.end()), area_.marks.end());
  area_.markCount = static_cast<std::int32_t>(area_.marks.size());
}

void ListModel::clearAllTags() { clearTags(area_); }

bool ListModel::tagRange(std::int32_t from, std::int32_t to) {
  // Requires 1 <= from < to <= count, so a range of one message is refused.
  if (from < 1 || from >= to || to > area_.count) return false;
  for (std::int32_t pos = from; pos <= to; ++pos) tagNumber(area_, base_.posToNumber(pos));
  return true;
}

void ListModel::toggleBookmark() {
  const MsgRecord* r = cursorRecord();
  if (r == nullptr) return;
  const auto number = static_cast<std::int32_t>(r->number);
  // On the bookmarked message this clears the bookmark; on any other message it moves the bookmark
  // there.
  area_.bookmark = area_.bookmark == number ? 0 : number;
}

void ListModel::bookmarkSwap() {
  const MsgRecord* r = cursorRecord();
  if (r == nullptr || area_.bookmark == 0) return;
  const auto here = static_cast<std::int32_t>(r->number);
  // When the bookmarked message is on this page only the cursor moves; otherwise the list is
  // centred on it. Either way, the bookmark then points at the message just left.
  for (std::size_t i = 0; i < page_.size(); ++i) {
    if (page_[i].number == static_cast<std::uint32_t>(area_.bookmark)) {
      cursor_ = static_cast<std::int32_t>(i);
      area_.bookmark = here;
      return;
    }
  }
  const std::int32_t index = indexOfPosition(base_.numberToPos(static_cast<std::uint32_t>(area_.bookmark)));
  if (index == 0) return;  // the bookmarked message is gone or not listed
  centre(index);
  area_.bookmark = here;
}

int ListModel::toggleRead() {
  if (page_.empty()) return 0;
  MsgRecord& row = page_[static_cast<std::size_t>(cursor_)];
  // Returns the base's error code on failure and 0 on success.
  if (!base_.selectMsg(row.position)) return base_.error();
  int code = 0;
  if (!base_.readMsg(readflag::kHeader)) {
    code = base_.error();
  } else {
    MsgRecord& rec = base_.record;
    rec.timesRead = rec.timesRead == 0 ? 1 : 0;
    // Marking a message unread also clears its received attribute.
    if (rec.timesRead == 0) rec.attr &= ~attr::kRcv;
    // The page row is updated only after the header was rewritten, so the row's state follows what
    // the base holds.
    if (base_.rewriteHeader()) {
      row.timesRead = rec.timesRead;
      row.attr = rec.attr;
    } else {
      code = base_.error();
    }
  }
  base_.releaseMsg();
  return code;
}

ListModel::Enter ListModel::toggleThread() {
  const std::int32_t pos = cursorPosition();
  // Leaving thread mode always shows the full list at the cursor's position. Entering it needs a
  // message under the cursor.
  if (mode_ == listmode::kThread) return enterMode(listmode::kAll, pos);
  if (pos == 0) return Enter::kOk;
  return enterMode(listmode::kThread, pos);
}
