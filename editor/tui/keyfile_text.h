// Text helpers of the key definition file reader: keyword hash, tokens,
// comments, lines and reading the file.
//
// Private to the key layer; they follow the configuration file's rules
// exactly, so a key file reads like a configuration file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tui::detail {

// CRC-16 (polynomial 1021h, start FFFFh, no final inversion) of the word
// upper-cased with ASCII rules: the number of a keyword or command word.
std::uint16_t keyHash(std::string_view word);

struct KeyToken {
  std::string text;
  bool quoted = false;  // the token stood in double quotes
};

// Cuts a line into at most maxTokens tokens: separators tab, LF, CR, blank
// and ','; "..." runs to the next quote (\" stands for a quote), (...) to
// the next ')'; after a token that ended at ',' the next runs to the next
// ',' without skipping blanks.
std::vector<KeyToken> splitKeyTokens(std::string_view line, std::size_t maxTokens);

// A line beginning with '%', ';' or "//" is a comment (none); otherwise the
// line up to the first ';' outside double quotes.
std::optional<std::string_view> cutComment(std::string_view line);

// The lines of a text: a line ends at LF, CR LF or CR; 1Ah ends the text.
std::vector<std::string> textLines(std::string_view text);

// The path with its file name spelled as on disk when only the case differs
// (files copied from DOS have upper-case names); the exact spelling wins.
std::string resolveFileName(const std::string& path);
// True when a file (in any case of its name) exists.
bool fileExists(const std::string& path);
// Reads a whole file (at most 16 MiB, name found in any case); false when it
// cannot be read.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace tui::detail
