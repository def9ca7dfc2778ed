/*
 * Decides for each message what the reader does with it, from the area's own filter list.
 * filterAction walks the entries in order and the first one that filterEntryMatches accepts gives
 * the action, with the "default" action replaced by the area's default filter action.
 * filterVerdict turns that action into show, hide text or skip, and checks the recipient against
 * the user's names for skip-unless-mine.
 */
#include "editor/compose/reader/readerfilter.h"

#include <string>

#include "common/strutil.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/msgbase/msgbase.h"

bool filterEntryMatches(const AreaFilter& entry, const MsgRecord& rec, bool netmailArea) {
  // The subject test is a case-insensitive substring search, and it is tried before the address
  // check so that a subject entry matches even without an address pattern.
  if (entry.test & AreaFilter::kSubject) {
    // An empty pattern would match every subject; the configuration never
    // makes one, and a hand-made one is taken as matching nothing.
    if (!entry.pattern.empty() && stristr(fieldView(rec.subject), entry.pattern) != std::string::npos)
      return true;
  }
  // Without an address pattern the sender and recipient tests are never tried, though a subject
  // match above has already returned.
  if (entry.addressPattern.empty()) return false;
  // The sender test needs both the name pattern on the from field and the address pattern on the
  // origin address to match.
  if ((entry.test & AreaFilter::kSender) && strimatch(fieldView(rec.from), entry.pattern) &&
      strimatch(getaddress(rec.orig), entry.addressPattern))
    return true;
  if ((entry.test & AreaFilter::kRecipient) && netmailArea &&
      strimatch(fieldView(rec.to), entry.pattern) &&
      strimatch(getaddress(rec.dest), entry.addressPattern))
    return true;
  return false;
}

int filterAction(const MsgRecord& rec, const AreaRecord& area) {
  if (!area.settings) return filteraction::kNone;
  const bool netmail = area.kind() == areakind::kNet;
  for (const AreaFilter& f : area.settings->filters) {
    if (!filterEntryMatches(f, rec, netmail)) continue;
    int action = f.action;
    // The default is looked up only once, so a default that is itself 4 or out of range ends here
    // as kNone rather than looping.
    if (action == filteraction::kDefault) action = readerDefaultFilterAction(area);
    // A default of 4 would point back at itself: nothing to do.
    if (action < filteraction::kShow || action > filteraction::kSkip) return filteraction::kNone;
    return action;
  }
  return filteraction::kNone;
}

FilterVerdict filterVerdict(const MsgRecord& rec, const AreaRecord& area,
                            std::span<const UserIdentity> names) {
  switch (filterAction(rec, area)) {
    case filteraction::kHideText:
      return FilterVerdict::kHideText;
    case filteraction::kSkip:
      return FilterVerdict::kSkip;
    case filteraction::kSkipUnlessMine:
      // isItMine is checked against the recipient field only, with the given user names.
      return isItMine(rec.to, nullptr, names, {}) ? FilterVerdict::kShow : FilterVerdict::kSkip;
    default:
      return FilterVerdict::kShow;
  }
}
