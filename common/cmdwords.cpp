/*
 * Splits the text in one pass, tracking whether a word has started and whether it is inside
 * quotes. A quote toggles that state without adding a character, so a"b c"d is the single word ab
 * cd.
 */
#include "common/cmdwords.h"

std::vector<std::string> splitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      word.push_back('"');
      inWord = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // An unmatched quote makes the rest of the text part of the last word.
  if (inWord) words.push_back(std::move(word));
  return words;
}
