// Small area records for the area model tests.
#pragma once

#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"

inline AreaRecord testArea(std::string tag, std::string desc = "", int group = 'A',
                           int format = baseformat::kJam, int kind = areakind::kEcho) {
  AreaRecord a;
  a.tag = std::move(tag);
  // An empty description falls back to the tag.
  a.description = desc.empty() ? a.tag : std::move(desc);
  a.group = static_cast<std::int16_t>(group);
  // type packs the kind into the high four bits and the base format into the low four.
  a.type = static_cast<std::uint8_t>(kind << 4 | format);
  return a;
}

// A numbered group ("#n").
inline AreaRecord testNumbered(std::string tag, int number) {
  // The number itself is stored as the group. kNumericGroup is what tells it apart from a
  // character group with the same code.
  AreaRecord a = testArea(std::move(tag), "", number);
  a.flags |= areaflag::kNumericGroup;
  return a;
}

inline AreaRecord testSeparator(int group, std::string text, bool numeric = false) {
  AreaRecord s;
  s.description = std::move(text);
  s.group = static_cast<std::int16_t>(group);
  // A separator has no tag. Its text lives in description, and its group is numeric only when
  // asked.
  s.flags = areaflag::kSeparator | (numeric ? areaflag::kNumericGroup : 0);
  return s;
}

// The tags (separators as "-" and their text) in list order.
inline std::vector<std::string> tagsOf(const std::vector<AreaRecord>& areas) {
  std::vector<std::string> out;
  // Separators show as "-" plus their text, so the expected lists can tell them from areas.
  for (const AreaRecord& a : areas) out.push_back(a.isSeparator() ? "-" + a.description : a.tag);
  return out;
}
