// The personal-mail count of an area: how many of its unread messages are
// addressed to one of the user's names. Run by the start-up and rescan
// scans and when the user leaves an area that asks for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"

// The recipient keys of the user's names: for each name its name hash and
// its JAM CRC-32, both of the lower-cased name, so a base's recipient key
// matches whichever its format stores. Build once per scan.
struct PersonalKeys {
  std::vector<std::uint32_t> keys;
};

// Keys of the given names.
PersonalKeys makePersonalKeys(std::span<const std::string> names);

// For an open base: stores count and lastread in the area, sets its scanned
// flag and its unread flag (count not 0 and lastread below count), then
// counts the messages after lastread whose recipient key is one of keys
// into area.personal. Messages that cannot be read are not counted.
void countPersonalMail(AreaRecord& area, MsgBase& base, const PersonalKeys& keys);
