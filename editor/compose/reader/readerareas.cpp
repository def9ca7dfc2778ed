// The navigator's moves between areas: neighbours, the walk for unread
// mail and the switch itself.
#include "editor/compose/reader/readernav.h"

#include "editor/msgbase/list/liststate.h"

namespace {
// An area with no messages never counts as unread; otherwise a lastread below the count means at
// least one message lies past it, for example lastread 5 and count 7.
bool hasUnread(const AreaRecord& a) { return a.count != 0 && a.lastread < a.count; }

// Keeps the kUnread bit in step with hasUnread; the mask is cast back to the flag byte so only
// that bit is cleared.
void setUnreadFlag(AreaRecord& a) {
  if (hasUnread(a))
    a.flags |= areaflag::kUnread;
  else
    a.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
}
}  // namespace

int ReaderNav::endOfAreaBehaviour() const {
  const AreaSettings* s = (*areas_)[index_].settings;
  // The behaviour is held in bits 6 and 7 of the area options, and is 0 for an area without
  // settings. findUnreadArea treats 2 as "scan each area".
  return s ? (s->areaOptions >> 6) & 0x03 : 0;
}

std::size_t ReaderNav::neighbourArea(int dir) const {
  const std::size_t n = areas_->size();
  std::size_t i = index_;
  // Separators are headings, not areas: they are never stepped into.
  for (std::size_t k = 1; k < n; ++k) {
    // The index wraps at both ends, so the n - 1 steps visit every other area once. For example,
    // going backward from 0 among 5 areas gives (0 + 4) % 5 = 4. If every other entry is a
    // separator, or there is only one area, the current index is returned.
    i = dir > 0 ? (i + 1) % n : (i + n - 1) % n;
    if (!(*areas_)[i].isSeparator()) return i;
  }
  return index_;
}

AreaWalk ReaderNav::findUnreadArea(int dir, std::size_t& found, AreaWalkHooks& hooks) {
  // With behaviour 2, each area's base is opened and its lastread and count are read afresh;
  // otherwise the figures already stored in the records are used.
  const bool scan = endOfAreaBehaviour() == 2;
  const std::size_t n = areas_->size();
  std::size_t i = index_;
  for (std::size_t k = 1; k < n; ++k) {
    i = dir > 0 ? (i + 1) % n : (i + n - 1) % n;
    // Escape is checked before each area, so a long scan can be broken off.
    if (hooks.escapePressed()) return AreaWalk::kStopped;
    AreaRecord& a = (*areas_)[i];
    if (a.isSeparator()) continue;
    if (scan) {
      std::unique_ptr<MsgBase> b = openMsgBase(a, *options_);
      std::int32_t lastread = 0, count = 0;
      // If the base can't be made or scanned, the failure is reported and the area is skipped,
      // with error 1 when no base object exists.
      if (!b || !b->scanArea(lastread, count)) {
        hooks.scanFailed(a, b ? b->error() : 1);
        continue;
      }
      a.lastread = lastread;
      a.count = count;
      a.flags |= areaflag::kScanned;
      setUnreadFlag(a);
    }
    if (hasUnread(a)) {
      found = i;
      return AreaWalk::kFound;
    }
  }
  // All other areas were visited and none had unread mail.
  return AreaWalk::kBackHere;
}

void ReaderNav::leaveArea() {
  AreaRecord& old = area();
  // The lastread position is written back and the count, unread flag and personal count are
  // refreshed before the base is closed.
  base_->setLastRead(old.lastread);
  old.count = base_->msgCount();
  setUnreadFlag(old);
  countPersonalOnLeave(old, *base_, options_->identities);
  base_->close();
}

int ReaderNav::switchArea(std::size_t index) {
  if (index >= areas_->size() || (*areas_)[index].isSeparator()) return 1;
  AreaRecord& next = (*areas_)[index];
  std::unique_ptr<MsgBase> b = openMsgBase(next, *options_);
  if (!b) return 1;
  // The new base is opened before anything in the old area is touched, so a failure leaves the
  // reader where it was.
  if (!b->open()) return b->error() != 0 ? b->error() : 1;
  current_.reset();
  leaveArea();
  // The old base is moved into retired_ instead of being destroyed here.
  retired_.push_back(std::move(base_));
  base_ = std::move(b);
  index_ = index;
  // The new base's stored lastread becomes the message shown first.
  next.lastread = base_->getLastRead();
  next.count = base_->msgCount();
  next.flags |= areaflag::kScanned;
  load(next.lastread);
  return 0;
}
