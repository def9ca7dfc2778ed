/*
 * Turns one map source into a CharMap, one line at a time. parseMapSource splits the text into
 * numbered lines and feeds each to Parser::line, then calls Parser::finish. A line without its
 * comment is either a keyword (source, target, level) or a character entry, and entries are
 * refused until all three keywords are set. The level line also fills every entry with its
 * default, and the entry lines then overwrite single slots. Errors from all lines are gathered, so
 * one run reports every fault.
 */
#include "tools/mkmaps/mapsource.h"

#include <array>
#include <cstdint>
#include <optional>

#include "common/strutil.h"

namespace {

// Level-2 slots start as this pair, and an entry overwrites only the slot of its own character.
constexpr std::uint8_t kStays0 = 1, kStays1 = '?';  // level-2 entry: no translation

class Parser {
 public:
  Parser(CharMap& map, std::vector<std::string>& errors) : map_(map), errors_(errors) {}

  void line(int number, std::string_view text);
  bool finish();

 private:
  void fail(std::string_view what) {
    errors_.push_back("line " + std::to_string(number_) + ": " + std::string(what));
  }
  bool keyword(std::string_view key, std::string_view value);
  void entry(std::string_view code, std::string_view result);
  std::optional<std::string> parseResult(std::string_view result);

  CharMap& map_;
  std::vector<std::string>& errors_;
  int number_ = 0;
  bool haveSource_ = false, haveTarget_ = false, haveLevel_ = false;
  // Indexed by the full code byte, so a second line for the same character is caught.
  std::array<bool, 256> seen_{};
};

// Takes exactly two hex digits in either case: "e9" gives E9h, while "E" and "0E9" give nullopt.
std::optional<std::uint8_t> hexByte(std::string_view t) {
  if (t.size() != 2) return std::nullopt;
  unsigned v = 0;
  for (const char c : t) {
    v <<= 4;
    if (c >= '0' && c <= '9') v |= unsigned(c - '0');
    else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
    else return std::nullopt;
  }
  return static_cast<std::uint8_t>(v);
}

// The line without its comment; a '#' inside quotes does not start one.
std::string_view cutComment(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Inside quotes a backslash skips the next character, so \" does not end the quoted part and
    // \# does not start a comment.
    if (quoted && text[i] == '\\') ++i;
    else if (text[i] == '"') quoted = !quoted;
    else if (text[i] == '#' && !quoted) return text.substr(0, i);
  }
  return text;
}

std::string_view nextWord(std::string_view& text) {
  text = skipSpaces(text);
  std::size_t end = 0;
  while (end < text.size() && !isSpaceAscii(text[end])) ++end;
  const std::string_view w = text.substr(0, end);
  text = skipSpaces(text.substr(end));
  return w;
}

bool validName(std::string_view name) {
  if (name.empty() || name.size() > charmapfile::kNameSize) return false;
  for (const char c : name)
    if (static_cast<std::uint8_t>(c) <= ' ' || static_cast<std::uint8_t>(c) >= 127) return false;
  return true;
}

bool isForbidden(std::uint8_t c) { return c == 0 || c == '\r' || c == '\n'; }

void Parser::line(int number, std::string_view text) {
  // Set first so that any fail() from this line reports this line's number.
  number_ = number;
  std::string_view rest = trimRight(cutComment(text));
  const std::string_view first = nextWord(rest);
  if (first.empty()) return;
  // keyword() returns true for every keyword line, even a failed one, so a keyword is never read
  // as a character.
  if (keyword(first, rest)) return;
  if (!haveSource_ || !haveTarget_ || !haveLevel_) {
    fail("source, target and level must come before the characters");
    return;
  }
  entry(first, rest);
}

bool Parser::keyword(std::string_view key, std::string_view value) {
  const bool isSource = key == "source", isTarget = key == "target", isLevel = key == "level";
  if (!isSource && !isTarget && !isLevel) return false;
  bool& have = isSource ? haveSource_ : isTarget ? haveTarget_ : haveLevel_;
  if (have) {
    fail("\"" + std::string(key) + "\" given twice");
    return true;
  }
  have = true;
  if (isLevel) {
    // value is the rest of the line after the word, so "2 x" is refused. The comma expression
    // reports the fault and still tells line() that the keyword was handled.
    if (value != "1" && value != "2") return fail("level must be 1 or 2"), true;
    map_.level = static_cast<std::uint16_t>(value[0] - '0');
    for (std::size_t i = 0; i < charmapfile::kEntryCount; ++i) {
      // Unlisted characters stay: level 1 maps them to themselves.
      map_.entries[2 * i] = map_.level == 1 ? 0 : kStays0;
      // Each character has two bytes. At level 1, character i gets the pair 0, i, the same form a
      // one-byte result takes.
      map_.entries[2 * i + 1] = map_.level == 1 ? static_cast<std::uint8_t>(i) : kStays1;
    }
    return true;
  }
  // Names are 1 to kNameSize bytes, each between 21h and 7Eh.
  if (!validName(value)) return fail("charset name must be 1-8 characters without blanks"), true;
  (isSource ? map_.source : map_.target) = std::string(value);
  return true;
}

std::optional<std::string> Parser::parseResult(std::string_view result) {
  std::string bytes;
  if (!result.empty() && result.front() == '"') {
    std::size_t i = 1;
    for (; i < result.size() && result[i] != '"'; ++i) {
      if (result[i] == '\\' && i + 1 < result.size()) ++i;
      bytes.push_back(result[i]);
    }
    // The closing quote must be the last character, so an unterminated text and `"EU" x` both fail
    // here.
    if (i >= result.size() || i + 1 != result.size()) return fail("bad quoted text"), std::nullopt;
    return bytes;
  }
  // Otherwise the result is space-separated hex bytes: "41 45" gives the bytes 41h and 45h.
  while (!result.empty()) {
    const auto b = hexByte(nextWord(result));
    if (!b) return fail("result must be \"=\", hex bytes or a quoted text"), std::nullopt;
    bytes.push_back(static_cast<char>(*b));
  }
  return bytes;
}

void Parser::entry(std::string_view codeText, std::string_view result) {
  const auto code = hexByte(codeText);
  // Level 1 takes 00-7F and level 2 takes 80-FF, because each map covers only half of the codes.
  const bool inRange = code && (map_.level == 1 ? *code < 128 : *code >= 128);
  if (!inRange) return fail("character must be a hex byte in the range of the level");
  if (seen_[*code]) return fail("character given twice");
  seen_[*code] = true;
  // "=" keeps the default the level line wrote.
  if (result == "=") return;
  const auto bytes = parseResult(result);
  if (!bytes) return;
  const std::size_t max = map_.level == 1 ? 1 : 2;
  if (bytes->empty() || bytes->size() > max)
    return fail(map_.level == 1 ? "level-1 result must be one byte" : "result must be one or two bytes");
  for (const char c : *bytes)
    if (isForbidden(static_cast<std::uint8_t>(c))) return fail("result must not hold NUL, CR or LF");
  // Both halves share slots by the low seven bits: E9h gives 69h and slot 210.
  const std::size_t slot = 2 * (*code & 0x7F);
  if (bytes->size() == 1) {
    // A first byte of 0 marks a one-byte result.
    map_.entries[slot] = 0;
    map_.entries[slot + 1] = static_cast<std::uint8_t>((*bytes)[0]);
    return;
  }
  if (static_cast<std::uint8_t>((*bytes)[0]) < ' ') return fail("first of two bytes must not be a control character");
  map_.entries[slot] = static_cast<std::uint8_t>((*bytes)[0]);
  map_.entries[slot + 1] = static_cast<std::uint8_t>((*bytes)[1]);
}

bool Parser::finish() {
  if (!haveSource_ || !haveTarget_ || !haveLevel_) {
    errors_.push_back("source, target and level are required");
    return false;
  }
  // The local charset must be exactly one side: two IBMPC names, or none, give the same fault.
  const bool fromLocal = istartsWith(map_.source, charmapfile::kLocalCharset);
  const bool toLocal = istartsWith(map_.target, charmapfile::kLocalCharset);
  if (fromLocal == toLocal) errors_.push_back("exactly one of source and target must be IBMPC");
  // Also false when any line failed, because line errors go into the same vector.
  return errors_.empty();
}

}  // namespace

bool parseMapSource(std::string_view source, CharMap& map, std::vector<std::string>& errors) {
  // The map is reset, so nothing from an earlier call remains in it.
  map = CharMap{};
  const std::size_t before = errors.size();
  std::vector<std::string> mine;
  Parser parser(map, mine);
  int number = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    std::string_view text = source.substr(0, end);
    // CRLF line ends are accepted by dropping the CR.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    parser.line(++number, text);
    // A last line without a newline is still parsed, and a final newline adds no extra empty line.
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
  }
  const bool ok = parser.finish();
  errors.insert(errors.end(), mine.begin(), mine.end());
  // Errors the caller already held are left in place, and only new ones decide the result.
  return ok && errors.size() == before;
}

// A map into the PC set is a read map, whatever its source.
bool isReadMap(const CharMap& map) {
  return istartsWith(map.target, charmapfile::kLocalCharset);
}
