// The template step: turns an area's template file and the header of the
// message being written into the first body of that message (greeting,
// quote introduction, quoted or forwarded text, closing, tagline, tear line
// and origin) and the line the cursor starts on.
//
// A template line may start with an area-kind prefix (@net, @echo, @local,
// @news, @email) and then a message-kind prefix (@changed, @forward,
// @moved, @comment, @reply, @quoted, @new), each in any case: the line is
// used only when the compose mode has that bit, and the prefix goes. Lines
// starting with ";" are comments; "@end" ends the template; "@include file"
// adds a file's lines as they are; "@random file" takes a random line of a
// file as the template line. In a line, "@just(token, side, width, 'fill')"
// puts a token's value into a field, @tokens are replaced by header values,
// "@@" is one "@", "@quote" and "@message" insert the quoted or forwarded
// text, and "@position" marks the cursor line. A line holding "@tagline" is
// left out when no tagline was chosen.
//
// A value inserted for a token is final: the scan goes on behind it, so a
// subject or a name that holds "@quote" or "@@" appears as it is written.
// Only the template's own text is ever read as directives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/composeheader.h"
#include "editor/msgbase/line.h"

// Longest template line; a longer one is read as several lines.
inline constexpr std::size_t kTemplateLineMax = 4095;
// Narrowest editor width the configuration allows; a narrower one given to
// the step is taken as this (a quote prefix must fit into a line).
inline constexpr std::int32_t kTemplateMinWidth = 32;
// Widest "@just" field.
inline constexpr std::int32_t kJustWidthMax = 255;

struct TemplateInput {
  std::uint32_t mode = 0;          // composemode bits, the area kind's included
  LineList forwarded;              // the message of a forward
  LineList quoted;                 // the quote of a quoting reply
  const ComposeHeader* header = nullptr;  // required
  std::int32_t editorWidth = 78;   // the area's editor width
};

// How the step reaches files: the names of "@include" and "@random" lines
// (and the template itself) pass through preparePath (path substitutions,
// data directory); random draws the random numbers (std::rand when empty).
struct TemplateEnv {
  std::function<std::string(std::string_view)> preparePath;
  std::function<std::uint32_t()> random;
};

struct TemplateResult {
  LineList body;
  std::int32_t cursorLine = 0;  // index into body; 0 without "@position"
};

// The lines of the built-in template, used when an area's template file
// cannot be opened (in the internal code page).
std::span<const std::string_view> builtInTemplate();

// Reads a template file: its lines (UTF-8 files converted to the internal
// code page), each cut at its first NUL and split into pieces of at most
// kTemplateLineMax characters. No value when the file cannot be opened.
std::optional<std::vector<std::string>> readTemplateFile(const std::string& path);

// A random line of a file by the kit's picker (count caches the file's line
// count). Only a regular file is read: a device, pipe or directory counts
// as a file that cannot be opened, which gives the picker's last pick.
std::string randomFileLine(std::string_view path, std::int32_t& count,
                           const std::function<std::uint32_t()>& random = {});

// Runs the step over the given template lines. The forwarded or quoted
// text the template does not insert is dropped.
TemplateResult expandTemplate(std::span<const std::string> lines, TemplateInput in, const TemplateEnv& env = {});
TemplateResult expandTemplate(std::span<const std::string_view> lines, TemplateInput in,
                              const TemplateEnv& env = {});

// The value a template token gives for the header, looked for at the start
// of text (an "@" and the token's name in any case; the first token of the
// table that fits wins). No value when no token fits; length is the
// token's length. "@quote" and "@message" are tokens with empty values.
struct TokenMatch {
  std::string value;
  std::size_t length = 0;
  enum Kind { kValue, kQuote, kMessage } kind = kValue;
};
std::optional<TokenMatch> matchToken(std::string_view text, const ComposeHeader& header);

// The name a recipient token uses: for an Internet recipient the text in
// its parentheses, else the text before "<" (when a ">" follows) without
// blanks and double quotes, else all of it; without one the to name.
std::string recipientName(const ComposeHeader& header);
