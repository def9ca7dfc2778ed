// The keyword tables: one per first letter A to X, each sorted by the hash
// of its keywords (CRC-16 over the upper-cased word), each entry with the
// action that handles the keyword's argument text. No keyword text is kept:
// any word with the right hash and first letter is that keyword.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/config/cfgline.h"

using KeywordAction = void (*)(const CfgLine&);

struct Keyword {
  std::uint16_t crc;
  KeywordAction action;
};

// The table of an upper-case letter; empty for B, Y, Z and non-letters.
std::span<const Keyword> keywordTable(char letter);

// The action of a keyword: by its first letter's table, then by the small
// table of readable aliases for hashes no good word was found for; none
// when the word is neither.
KeywordAction findKeyword(std::string_view word);

// A readable word for a keyword hash that has no fitting word of its own.
struct KeywordAlias {
  std::string_view word;
  char letter;
  std::uint16_t crc;
};
std::span<const KeywordAlias> keywordAliases();

// The hash a value word (kind, format, colour, import format ...) is
// recognised by: its CRC-16, except for the few readable aliases of hashes
// no fitting word was found for.
std::uint16_t valueHash(std::string_view word);

// The letters' tables, one per source file.
std::span<const Keyword> keywordsA();
std::span<const Keyword> keywordsC();
std::span<const Keyword> keywordsD();
std::span<const Keyword> keywordsE();
std::span<const Keyword> keywordsF();
std::span<const Keyword> keywordsG();
std::span<const Keyword> keywordsH();
std::span<const Keyword> keywordsI();
std::span<const Keyword> keywordsJ();
std::span<const Keyword> keywordsK();
std::span<const Keyword> keywordsL();
std::span<const Keyword> keywordsM();
std::span<const Keyword> keywordsN();
std::span<const Keyword> keywordsO();
std::span<const Keyword> keywordsP();
std::span<const Keyword> keywordsQ();
std::span<const Keyword> keywordsR();
std::span<const Keyword> keywordsS();
std::span<const Keyword> keywordsT();
std::span<const Keyword> keywordsU();
std::span<const Keyword> keywordsV();
std::span<const Keyword> keywordsW();
std::span<const Keyword> keywordsX();
