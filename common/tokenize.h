// The editor's argument splitter: cuts a configuration or key-file line
// into tokens.
//
// Separators are tab, line feed, carriage return, blank and ','; a run of
// them counts as one. A token that begins with '"' runs to the next '"'
// (inside it, \" stands for a '"'); one that begins with '(' runs to the
// next ')'; the quotes and parentheses are not part of the token. Any other
// token runs to the next separator. After a token that ended at a ',', the
// next token is read in comma mode: no separators are skipped and it runs
// to the next ',' (so it may hold blanks, leading ones included, or be
// empty).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Token {
  std::string text;
  bool quoted = false;   // the token stood in double quotes
  bool bracket = false;  // the token stood in parentheses
};

// Splits line into at most maxTokens tokens; text after the last one is
// dropped.
std::vector<Token> splitTokens(std::string_view line, std::size_t maxTokens);
// splitTokens keeping only the texts.
std::vector<std::string> splitWords(std::string_view line, std::size_t maxTokens);
