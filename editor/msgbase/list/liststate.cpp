/*
 * Reads the list's options for one area: each predicate tests a bit of the area's settings block,
 * or of a default block when the area has none, and the recipient and number options are inverted
 * by a per-area flip bit in listState[1]. The list mode lives in listState[0] and is read back as
 * all unless it holds tagged or thread.
 */
#include "editor/msgbase/list/liststate.h"

#include <string>
#include <vector>

#include "editor/config/personalmail.h"

const AreaSettings& listSettings(const AreaRecord& area) {
  // Static so the returned reference stays valid when the area has no settings of its own.
  static const AreaSettings defaults;
  return area.settings != nullptr ? *area.settings : defaults;
}

std::uint8_t listModeOf(const AreaRecord& area) {
  const std::uint8_t m = area.listState[0];
  return m == listmode::kTagged || m == listmode::kThread ? m : listmode::kAll;
}

void setListModeOf(AreaRecord& area, std::uint8_t mode) { area.listState[0] = mode; }

namespace {
bool flipped(const AreaRecord& area, std::uint8_t bit) { return (area.listState[1] & bit) != 0; }
}  // namespace

bool fastList(const AreaRecord& area) { return (listSettings(area).listOptions & listopt::kFast) != 0; }
bool hasHeaderBox(const AreaRecord& area) {
  return (listSettings(area).listOptions & listopt::kHeaderBox) != 0;
}
bool hideRecipient(const AreaRecord& area) {
  // The flip inverts the configured value: option set and flip set give false, option clear and
  // flip set give true.
  return ((listSettings(area).listOptions & listopt::kHideRecipient) != 0) !=
         flipped(area, liststate::kFlipRecipient);
}
bool wrapAround(const AreaRecord& area) { return (listSettings(area).listOptions & listopt::kWrap) != 0; }
bool hasScrollBar(const AreaRecord& area) {
  return (listSettings(area).listOptions & listopt::kScrollBar) != 0;
}
bool threadByDefault(const AreaRecord& area) {
  return (listSettings(area).moreOptions & listopt::kThreadDefault) != 0;
}
bool startAfterLastread(const AreaRecord& area) {
  return (listSettings(area).areaOptions & listopt::kStartAfterLastread) != 0;
}
bool showNumbers(const AreaRecord& area) {
  return ((listSettings(area).areaOptions & listopt::kShowNumbers) != 0) != flipped(area, liststate::kFlipNumbers);
}
bool personalOnLeave(const AreaRecord& area) {
  return (listSettings(area).areaOptions & listopt::kPersonalOnLeave) != 0;
}

void countPersonalOnLeave(AreaRecord& area, MsgBase& base, std::span<const UserIdentity> names) {
  // Nothing is counted unless the area's settings ask for it.
  if (!personalOnLeave(area)) return;
  std::vector<std::string> texts;
  // Only the names are passed on, as texts to build the search keys from.
  for (const UserIdentity& id : names) texts.push_back(id.name);
  countPersonalMail(area, base, makePersonalKeys(texts));
}

// XOR, so a second toggle brings back the group's configured value.
void toggleHideRecipient(AreaRecord& area) { area.listState[1] ^= liststate::kFlipRecipient; }
void toggleShowNumbers(AreaRecord& area) { area.listState[1] ^= liststate::kFlipNumbers; }
