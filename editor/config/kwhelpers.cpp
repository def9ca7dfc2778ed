/*
 * Resolves value words through their hash and sets yes/no bits; the keyword tables of every letter
 * share both.
 */
#include "common/crc.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/values.h"

int wordValue(std::string_view word, std::span<const WordValue> table) {
  const std::uint16_t h = valueHash(word);
  for (const WordValue& w : table) {
    // A plain linear scan: the first entry with an equal hash wins.
    if (w.crc == h) return w.value;
  }
  return -1;
}

void settingBit(const CfgLine& line, std::uint8_t AreaSettings::*field, unsigned mask) {
  // The member pointer picks which byte of the current settings block changes.
  setBits(currentSettings().*field, mask, yesNo(line.args));
}
