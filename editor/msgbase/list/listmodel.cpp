/*
 * Keeps the message list's state apart from its screen: which entries the current mode lists, a
 * page of loaded records starting at list index first_, and a cursor row inside that page. start
 * and enterMode rebuild the thread when needed and centre the page. Each cursor move either shifts
 * cursor_ within page_ or loads rows through loadRow, which maps a list index to an area position
 * with positionAt and reads that message from the base. The constructor takes lastread, count and
 * the scanned flag into the area record; the destructor writes lastread back and sets or clears
 * the unread flag.
 */
#include "editor/msgbase/list/listmodel.h"

#include <algorithm>

#include "editor/config/charmaps.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/tagset.h"

ListModel::ListModel(MsgBase& base, AreaRecord& area, std::int32_t height)
    : base_(base), area_(area), height_(height), rows_(std::max<std::int32_t>(1, height - 3)) {
  area_.lastread = base_.getLastRead();
  area_.count = base_.msgCount();
  area_.flags |= areaflag::kScanned;
  // With start-after-lastread the cursor begins one past lastread, but never past count: lastread
  // 10 of 10 stays 10.
  if (startAfterLastread(area_) && area_.lastread < area_.count) ++area_.lastread;
}

ListModel::~ListModel() {
  base_.setLastRead(area_.lastread);  // a failure here is not reported
  // The unread flag means the stored lastread is short of the last message; an empty area is never
  // marked unread.
  if (area_.count != 0 && area_.lastread < area_.count)
    area_.flags |= areaflag::kUnread;
  else
    area_.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
}

ListModel::Enter ListModel::start() {
  // Only the area's first list run picks the default mode; later runs enter whatever listState[0]
  // last stored, since kShownBefore stays set.
  if ((area_.listState[1] & liststate::kShownBefore) == 0) {
    setListModeOf(area_, threadByDefault(area_) ? listmode::kThread : listmode::kAll);
    area_.listState[1] |= liststate::kShownBefore;
  }
  return enterMode(listModeOf(area_), area_.lastread);
}

ListModel::Enter ListModel::enterMode(std::uint8_t mode, std::int32_t pos) {
  Enter result = Enter::kOk;
  // Each entry clears the thread, its width and the horizontal offset, so modes other than thread
  // never see tree data from an earlier thread.
  thread_.clear();
  widest_ = 0;
  hOffset_ = 0;
  std::int32_t index = 1;
  if (mode == listmode::kThread && area_.count < 1) {
    // Nothing to build a thread of: an empty thread, shown as an empty list.
    mode_ = mode;
    setListModeOf(area_, mode);
    centre(1);
    return result;
  }
  if (mode == listmode::kThread) {
    // Thread building needs a real message, so pos 0 or beyond count is pulled into 1..count
    // first.
    pos = std::clamp<std::int32_t>(pos, 1, area_.count);
    BaseThreadSource source(base_);
    ThreadResult t = buildThread(source, pos, stopTest);
    // A failed build and a one-message thread both fall back to mode all; the returned code lets
    // the window say which.
    if (!t.ok) {
      error_ = source.error();
      result = Enter::kThreadError;
      mode = listmode::kAll;
    } else if (t.entries.size() == 1) {
      result = Enter::kThreadSingle;
      mode = listmode::kAll;
    } else {
      thread_ = std::move(t.entries);
      // widest_ counts two columns per depth level: a deepest entry at depth 6 gives 12, which
      // bounds scrollRight.
      for (const ThreadEntry& e : thread_) widest_ = std::max<std::int32_t>(widest_, 2 * e.depth);
      // A position the walk never reached (its parent does not list it)
      // leaves the cursor on the root.
      const std::size_t at = threadIndexOf(thread_, pos);
      index = at < thread_.size() ? static_cast<std::int32_t>(at) + 1 : 1;
    }
  }
  mode_ = mode;
  setListModeOf(area_, mode);
  if (mode == listmode::kAll) {
    // In an empty area the index is 1, positionAt(1) gives 0 and the page stays empty.
    index = std::clamp<std::int32_t>(pos, 1, std::max<std::int32_t>(1, area_.count));
  } else if (mode == listmode::kTagged) {
    // Stale tags are dropped before the lookup, so the index found matches the marks the list will
    // show.
    dropStaleTags();
    const std::size_t at = tagIndex(area_, base_.posToNumber(pos));
    index = at < area_.marks.size() ? static_cast<std::int32_t>(at) + 1 : 1;
  }
  centre(index);
  return result;
}

std::int32_t ListModel::entries() const {
  switch (mode_) {
    case listmode::kTagged: return static_cast<std::int32_t>(area_.marks.size());
    case listmode::kThread: return static_cast<std::int32_t>(thread_.size());
    default: return std::max<std::int32_t>(0, area_.count);
  }
}

std::int32_t ListModel::positionAt(std::int32_t index) const {
  // 0 means no message here; loadRow returns a row without a position for it, which ends loadPage.
  if (index < 1 || index > entries()) return 0;
  const auto i = static_cast<std::size_t>(index - 1);
  switch (mode_) {
    // The tag set holds message numbers, so each is turned back into an area position through the
    // base.
    case listmode::kTagged: return base_.numberToPos(area_.marks[i]);
    case listmode::kThread: return thread_[i].position;
    default: return index;
  }
}

std::int32_t ListModel::indexOfPosition(std::int32_t pos) const {
  if (pos < 1) return 0;
  switch (mode_) {
    case listmode::kTagged: {
      const std::size_t at = tagIndex(area_, base_.posToNumber(pos));
      return at < area_.marks.size() ? static_cast<std::int32_t>(at) + 1 : 0;
    }
    case listmode::kThread: {
      const std::size_t at = threadIndexOf(thread_, pos);
      return at < thread_.size() ? static_cast<std::int32_t>(at) + 1 : 0;
    }
    default: return pos <= area_.count ? pos : 0;
  }
}

const MsgRecord* ListModel::cursorRecord() const {
  return page_.empty() ? nullptr : &page_[static_cast<std::size_t>(cursor_)];
}

std::int32_t ListModel::cursorPosition() const {
  const MsgRecord* r = cursorRecord();
  return r != nullptr ? r->position : 0;
}

const std::string& ListModel::treePrefix(std::int32_t index) const {
  // Static so the returned reference stays valid for every index that has no prefix.
  static const std::string none;
  if (mode_ != listmode::kThread || index < 1 || index > static_cast<std::int32_t>(thread_.size())) return none;
  return thread_[static_cast<std::size_t>(index - 1)].prefix;
}

// One row of the page: the record of list index (readStatus 0), or an
// error row with the position and readStatus = the base's error code.
// A list index without a message gives position 0.
MsgRecord ListModel::loadRow(std::int32_t index) {
  MsgRecord row;
  const std::int32_t pos = positionAt(index);
  // A failed selectMsg also yields a row without a position, so it ends the page at that index
  // like the end of the list.
  if (pos == 0 || !base_.selectMsg(pos)) return row;
  const bool fast = fastList(area_);
  // Fast lists read headers only and skip control lines and charset translation; otherwise the
  // text is read just to parse control lines and is then dropped.
  if (base_.readMsg(fast ? readflag::kHeader : readflag::kChain | readflag::kText)) {
    row = std::move(base_.record);
    // The base's record is emptied after the move so the next read starts from nothing.
    base_.record.reset();
    row.readStatus = 0;
    if (!fast) {
      parseControlLines(row, row.bodyLines.head(), area_.format());
      row.bodyLines.reset();
      if (row.charset[0] != '\0') translateMsg(row, MapDirection::kRead);
    }
  } else {
    // The row keeps the area's position (not the list index), so every
    // command on it still names the right message.
    row.readStatus = base_.error() != 0 ? base_.error() : msgerr::kRead;
    row.position = pos;
    row.number = base_.posToNumber(pos);
  }
  // Released in both branches, after the row has taken what it needs.
  base_.releaseMsg();
  return row;
}

void ListModel::loadPage(std::int32_t first) {
  page_.clear();
  first_ = std::max<std::int32_t>(1, first);
  // Loading stops at the first index without a message, so the last page of a list can be shorter
  // than rows_.
  for (std::int32_t r = 0; r < rows_; ++r) {
    MsgRecord row = loadRow(first_ + r);
    if (row.position == 0) break;
    page_.push_back(std::move(row));
  }
  // The cursor is pulled into the new page: cursor 20 on a page of 8 rows becomes 7, and an empty
  // page gives 0.
  clampCursor();
}

void ListModel::clampCursor() {
  const auto n = static_cast<std::int32_t>(page_.size());
  cursor_ = n == 0 ? 0 : std::clamp<std::int32_t>(cursor_, 0, n - 1);
}

void ListModel::setHeight(std::int32_t height) {
  const bool empty = page_.empty();
  const std::int32_t index = cursorIndex();
  height_ = height;
  rows_ = std::max<std::int32_t>(1, height - 3);
  if (empty) {
    loadPage(first_);
    return;
  }
  std::int32_t first = first_;
  // Example: cursor index 40, first_ 30, new rows_ 5: 40 >= 35, so first becomes 36 and the cursor
  // sits on row 4; the min then moves first up only as far as keeps the last page full.
  if (index >= first + rows_) first = index - rows_ + 1;
  first = std::max<std::int32_t>(1, std::min(first, entries() - rows_ + 1));
  cursor_ = index - first;
  loadPage(first);
}

void ListModel::centre(std::int32_t index) {
  // Example: index 30, height 25 gives top row 18 and cursor row 12; index 5 gives top row 1 and
  // cursor row 4.
  const std::int32_t first = std::max<std::int32_t>(1, index - height_ / 2);
  cursor_ = std::max<std::int32_t>(0, index - first);
  loadPage(first);
}

bool ListModel::lastEntryShown() const {
  return first_ + static_cast<std::int32_t>(page_.size()) - 1 >= entries();
}

void ListModel::lineDown() {
  lastDir_ = 1;
  const auto n = static_cast<std::int32_t>(page_.size());
  if (n == 0) return;
  if (cursor_ < n - 1) {
    ++cursor_;
    return;
  }
  // At the list's end either nothing moves or, with wrap-around, the first page is loaded.
  if (lastEntryShown()) {
    if (wrapAround(area_)) goFirst();
    // goFirst sets the direction to up, so it is set back to the direction of this move.
    lastDir_ = 1;
    return;
  }
  MsgRecord row = loadRow(first_ + n);
  if (row.position == 0) return;
  // A full page drops its top row to stay rows_ long; a shorter page just grows by the new row.
  if (n >= rows_) {
    page_.erase(page_.begin());
    ++first_;
  }
  page_.push_back(std::move(row));
  cursor_ = static_cast<std::int32_t>(page_.size()) - 1;
}

void ListModel::lineUp() {
  lastDir_ = -1;
  if (page_.empty()) return;
  if (cursor_ > 0) {
    --cursor_;
    return;
  }
  if (first_ <= 1) {
    if (wrapAround(area_)) goLast();
    lastDir_ = -1;
    return;
  }
  MsgRecord row = loadRow(first_ - 1);
  if (row.position == 0) return;
  --first_;
  page_.insert(page_.begin(), std::move(row));
  // The bottom row falls off when the page was already full.
  if (static_cast<std::int32_t>(page_.size()) > rows_) page_.pop_back();
  cursor_ = 0;
}

void ListModel::pageDown() {
  lastDir_ = 1;
  const auto n = static_cast<std::int32_t>(page_.size());
  if (n == 0) return;
  // The first press only moves to the bottom row; the page turns on the next.
  if (cursor_ < n - 1) {
    cursor_ = n - 1;
    return;
  }
  const std::int32_t limit = std::max<std::int32_t>(1, entries() - height_ + 5);
  // Example: height 25, first_ 1, 100 entries: limit 80, so the next top row is min(22, 80) = 22.
  const std::int32_t first = std::min(first_ + (height_ - 4), limit);
  // Near the end the limit can keep first at or below first_, and then nothing moves.
  if (first <= first_) return;
  cursor_ = rows_ - 1;
  loadPage(first);
}

void ListModel::pageUp() {
  lastDir_ = -1;
  if (page_.empty()) return;
  if (cursor_ > 0) {
    cursor_ = 0;
    return;
  }
  if (first_ <= 1) return;
  loadPage(std::max<std::int32_t>(1, first_ - (height_ - 4)));
  cursor_ = 0;
}

void ListModel::goFirst() {
  lastDir_ = -1;
  cursor_ = 0;
  loadPage(1);
}

void ListModel::goLast() {
  lastDir_ = 1;
  // A row past the page's end; clampCursor in loadPage pulls it onto the last row loaded.
  cursor_ = rows_;
  // Example: 100 entries, height 25: top row 79, and the 22 rows show entries 79 to 100.
  loadPage(std::max<std::int32_t>(1, entries() - height_ + 4));
}

void ListModel::scrollRight() {
  if (mode_ != listmode::kThread) return;
  // Steps of four, kept below widest_: with widest_ 10 the offset goes 0, 4, 8, 9.
  hOffset_ = std::max<std::int32_t>(0, std::min(hOffset_ + 4, widest_ - 1));
}

void ListModel::scrollLeft() {
  if (mode_ != listmode::kThread) return;
  hOffset_ = std::max<std::int32_t>(0, hOffset_ - 4);
}
