/*
 * Resolves configuration keywords and value words by hash. A keyword's first letter, upper-cased,
 * selects that letter's table, which is binary-searched on keywordHash of the word. If that fails,
 * a small list of readable alias words maps to a letter and hash that are looked up the same way.
 * Value words go through their own alias list before falling back to keywordHash.
 */
#include "editor/config/keywords.h"

#include <algorithm>

#include "common/crc.h"
#include "common/strutil.h"
#include "editor/config/groups.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

// There is no case for B, so any B keyword, lower-case letter or non-letter gets an empty table,
// and lookup finds nothing.
std::span<const Keyword> keywordTable(char letter) {
  switch (letter) {
    case 'A': return keywordsA();
    case 'C': return keywordsC();
    case 'D': return keywordsD();
    case 'E': return keywordsE();
    case 'F': return keywordsF();
    case 'G': return keywordsG();
    case 'H': return keywordsH();
    case 'I': return keywordsI();
    case 'J': return keywordsJ();
    case 'K': return keywordsK();
    case 'L': return keywordsL();
    case 'M': return keywordsM();
    case 'N': return keywordsN();
    case 'O': return keywordsO();
    case 'P': return keywordsP();
    case 'Q': return keywordsQ();
    case 'R': return keywordsR();
    case 'S': return keywordsS();
    case 'T': return keywordsT();
    case 'U': return keywordsU();
    case 'V': return keywordsV();
    case 'W': return keywordsW();
    case 'X': return keywordsX();
    default: return {};
  }
}

namespace {

// lower_bound needs each letter table sorted ascending by crc; an entry out of order can be
// missed.
KeywordAction lookup(char letter, std::uint16_t crc) {
  const std::span<const Keyword> table = keywordTable(letter);
  const auto it = std::lower_bound(table.begin(), table.end(), crc,
                                   [](const Keyword& k, std::uint16_t c) { return k.crc < c; });
  return it != table.end() && it->crc == crc ? it->action : nullptr;
}

// Readable words for the few hashes no fitting word was found for; each
// stands for the keyword of that letter and hash.
constexpr KeywordAlias kAliases[] = {
#include "editor/config/aliases.inc"
};

struct ValueAlias {
  std::string_view word;
  std::uint16_t crc;
};
constexpr ValueAlias kValueAliases[] = {
#include "editor/config/valuealiases.inc"
};

}  // namespace

// Aliases are compared ignoring case, and they take precedence over the word's own hash.
std::uint16_t valueHash(std::string_view word) {
  for (const ValueAlias& a : kValueAliases) {
    if (iequals(word, a.word)) return a.crc;
  }
  return keywordHash(word);
}

std::span<const KeywordAlias> keywordAliases() { return kAliases; }

// The direct hash is tried first, so an alias only matters when its word hashes to no keyword of
// its own letter. The alias then resolves through its own letter, not the word's.
KeywordAction findKeyword(std::string_view word) {
  if (word.empty()) return nullptr;
  const char letter = toUpperAscii(word[0]);
  if (KeywordAction action = lookup(letter, keywordHash(word))) return action;
  for (const KeywordAlias& a : kAliases) {
    if (iequals(word, a.word)) return lookup(a.letter, a.crc);
  }
  return nullptr;
}
