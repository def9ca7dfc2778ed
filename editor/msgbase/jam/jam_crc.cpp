/*
 * Computes the JAM name and ID keys: an ID is first trimmed of blanks and tabs, then both kinds
 * are lower-cased and hashed.
 */
#include "editor/msgbase/jam/jam_crc.h"

#include <string>

#include "editor/msgbase/textutil.h"

namespace jam {

std::uint32_t nameCrc(std::string_view text) {
  std::string lower(text);
  // Only ASCII A-Z are lowered, so other bytes hash as stored.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return kit::crc32(0xFFFFFFFFu, lower);
}

std::uint32_t idCrc(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return nameCrc(text);
}

}  // namespace jam
