/*
 * Builds recipient keys from the user's names and counts, for each area, the unread messages whose
 * stored recipient key is one of them. makePersonalKeys is run once, and its result is reused by
 * countPersonalMail for each area's open base.
 */
#include "editor/config/personalmail.h"

#include <algorithm>

#include "editor/msgbase/jam/jam_crc.h"

PersonalKeys makePersonalKeys(std::span<const std::string> names) {
  PersonalKeys k;
  for (const std::string& name : names) {
    std::string lower = name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    k.keys.push_back(nameHash(lower));
    k.keys.push_back(jam::nameCrc(lower));
  }
  return k;
}

void countPersonalMail(AreaRecord& area, MsgBase& base, const PersonalKeys& keys) {
  area.personal = 0;
  area.count = base.msgCount();
  area.lastread = base.getLastRead();
  area.flags |= areaflag::kScanned;
  if (area.count != 0 && area.lastread < area.count) {
    area.flags |= areaflag::kUnread;
  } else {
    area.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
  }
  // Counting starts after lastread, with a negative lastread clamped to 0 so that it starts at
  // message 1. With lastread 5 and count 8, messages 6, 7 and 8 are checked.
  for (std::int32_t pos = std::max(area.lastread, 0) + 1; pos <= area.count; ++pos) {
    if (!base.selectMsg(pos)) continue;
    if (base.readMsg(readflag::kKey) &&
        std::find(keys.keys.begin(), keys.keys.end(), base.record.toKey) != keys.keys.end())
      ++area.personal;
    // Each selected message is released whether or not reading it succeeded.
    base.releaseMsg();
  }
}
