// Parsing key definition files.
#include "editor/tui/keyfile.h"

#include <sys/stat.h>

#include <optional>

#include "common/crc.h"
#include "common/fileio.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "common/textfile.h"
#include "common/tokenize.h"

#include "editor/tui/commands.h"
#include "editor/tui/cp437.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"

namespace tui {
namespace {

// Platform words at the start of a line.
constexpr std::uint16_t kWordDos = 0x7A95;
constexpr std::uint16_t kWord386 = 0x8AC0;
// Each entry is compared with keywordHash of the first word, so a line starting with any of these
// words is dropped whole and reports no error.
constexpr std::uint16_t kIgnoredWords[] = {0xB0FD, 0x5115, 0x27BB, 0x3ABF};  // OS2 W32 Unix Linux

// baseKind is copied unchanged into the menu item built for a line starting with this word.
struct MenuWord {
  std::string_view word;
  std::int32_t baseKind;
};
constexpr MenuWord kMenuWords[] = {
    {"MenuAll", 0}, {"MenuOpus", 1}, {"MenuHudson", 2}, {"MenuJAM", 3}, {"MenuSquish", 4}};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Compares two words ignoring ASCII case, so "menuall" matches "MenuAll"; words of different
// length never match.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Splits off the first word; rest is what follows it.
std::string_view firstWord(std::string_view line, std::string_view& rest) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  std::size_t j = i;
  while (j < line.size() && !isBlank(line[j])) ++j;
  rest = line.substr(j);
  return line.substr(i, j - i);
}

// One parser reads one file; commandList sets firstContext_ and line reads it right after the same
// call, so that order must be kept.
class Parser {
 public:
  Parser(KeyBindings& b, bool convert) : bindings_(b), convert_(convert) {}

  void line(std::string_view text, int number);
  std::vector<KeyFileError> errors;

 private:
  // A text value of the file in the internal code page.
  std::string internal(std::string_view s) const {
    return convert_ ? utf8ToCp437(s) : std::string(s);
  }
  void report(int text, int number, std::string token = {}) {
    errors.push_back({text, number, std::move(token)});
  }
  std::vector<KeyStep> commandList(const std::vector<Token>& tokens, std::size_t from, int number);

  KeyBindings& bindings_;
  bool convert_;
  char firstContext_ = 0;  // context letter of the first command of the last list
};

// A list must open with a command; later tokens attach to the last command as a text argument if
// quoted, a key argument if key-like, or else start a new command. A quoted token before any
// command is reported as a bad command, and every bad token is skipped with parsing going on.
std::vector<KeyStep> Parser::commandList(const std::vector<Token>& tokens, std::size_t from,
                                         int number) {
  std::vector<KeyStep> steps;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (!steps.empty()) {
      if (t.quoted) {
        steps.back().args.push_back(internal(t.text));
        continue;
      }
      // A token that findKeyName knows is always taken as a key argument here and never tried as a
      // command; for example "^Y" becomes the Ctrl code that parseKeySpec gives for Y.
      const bool keyLike = !t.text.empty() && (t.text[0] == '#' || t.text[0] == '^' || t.text[0] == '@');
      if (keyLike || findKeyName(t.text) >= 0) {
        if (const auto spec = parseKeySpec(internal(t.text))) {
          steps.back().args.push_back(keyArgument(spec->code));
        } else {
          report(kTextBadCommand, number, t.text);
        }
        continue;
      }
    }
    const CommandInfo* c = t.quoted ? nullptr : findCommand(t.text);
    if (!c) {
      report(kTextBadCommand, number, t.text);
      continue;
    }
    if (steps.empty()) firstContext_ = c->context;
    steps.push_back({c->code, {}});
  }
  return steps;
}

void Parser::line(std::string_view text, int number) {
  std::string_view rest;
  std::string_view word = firstWord(text, rest);
  if (word.empty()) return;
  // A first word of "Dos" followed by nothing leaves an empty word below and is reported as a bad
  // line.
  const std::uint16_t hash = keywordHash(word);
  for (std::uint16_t ignored : kIgnoredWords)
    if (hash == ignored) return;
  if (hash == kWordDos || hash == kWord386) word = firstWord(rest, rest);
  if (word.empty()) {
    report(kTextBadLine, number);
    return;
  }

  const std::vector<Token> tokens = splitTokens(rest, kMaxKeyTokens);
  for (const auto& m : kMenuWords) {
    if (!sameWord(word, m.word)) continue;
    // A menu line needs a quoted text first and at least one more token for its commands.
    if (tokens.empty() || !tokens[0].quoted || tokens.size() < 2) {
      report(kTextBadLine, number);
      return;
    }
    KeyBinding item;
    item.baseKind = m.baseKind;
    item.text = internal(tokens[0].text);
    for (char& c : item.text)
      if (c == '~') c = '\x08';
    // The text is cut in bytes of the internal code page: a width of 80 allows 70 bytes, and a
    // width of 10 or less allows none.
    const std::size_t limit = screenWidth > 10 ? static_cast<std::size_t>(screenWidth - 10) : 0;
    if (item.text.size() > limit) item.text.resize(limit);
    item.steps = commandList(tokens, 1, number);
    // An empty list means every token was already reported, so nothing is added.
    if (item.steps.empty()) return;
    item.menuContext = firstContext_;
    bindings_.addMenuItem(std::move(item));
    return;
  }

  if (tokens.empty()) {
    report(kTextBadLine, number);
    return;
  }
  // The key word is converted before parsing, so a UTF-8 key character is matched in the internal
  // code page.
  const auto spec = parseKeySpec(internal(word));
  if (!spec) {
    report(kTextBadCommand, number, std::string(word));
    return;
  }
  KeyBinding b;
  b.key = spec->code;
  b.modifier = spec->modifier;
  b.steps = commandList(tokens, 0, number);
  if (b.steps.empty()) return;  // every token was reported already
  // The first command's letter is the window the binding belongs to.
  b.context = firstContext_;
  bindings_.addBinding(std::move(b));
}

}  // namespace

// Text is converted from UTF-8 only when it has a byte of 80h or more and is valid UTF-8. Lines
// are counted from 1, comment lines included.
std::vector<KeyFileError> parseKeyFile(std::string_view text, KeyBindings& bindings) {
  bool high = false;
  for (char c : text) high = high || static_cast<std::uint8_t>(c) >= 0x80;
  Parser p(bindings, high && isValidUtf8(text));
  int number = 0;
  for (const std::string& raw : splitTextLines(text)) {
    ++number;
    // One line can add several errors, so the count may pass the limit; the check runs before each
    // line and the excess is cut below.
    if (p.errors.size() >= kMaxKeyFileErrors) break;
    std::string_view line(raw);
    if (line.size() > kMaxKeyLine) line = line.substr(0, kMaxKeyLine);
    const std::optional<std::string_view> kept = stripComment(line);
    if (!kept) continue;
    p.line(*kept, number);
  }
  if (p.errors.size() >= kMaxKeyFileErrors) {
    p.errors.resize(kMaxKeyFileErrors);
    p.errors.push_back({kTextTooManyFaults, number, {}});
  }
  return std::move(p.errors);
}

namespace {

// A key file is a few kilobytes; anything past this is not one, and reading
// it whole would only cost memory.
constexpr off_t kMaxKeyFileBytes = 16 << 20;

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Size is checked before reading and again after, since the file may grow between stat and read;
// on failure bindings and errors are left untouched.
bool loadKeyFile(const std::string& path, KeyBindings& bindings, std::vector<KeyFileError>& errors) {
  struct stat st {};
  const std::string name = resolvePath(path);
  if (::stat(name.c_str(), &st) != 0 || st.st_size > kMaxKeyFileBytes) return false;
  std::string text;
  if (!readWholeFile(name, text) || text.size() > std::size_t(kMaxKeyFileBytes)) return false;
  errors = parseKeyFile(text, bindings);
  return true;
}

// The configured name counts only when it is non-empty and names a regular file; the last path is
// returned whether or not it exists.
std::string findKeyFile(std::string_view configured, std::string_view dataDir) {
  const std::string given(configured);
  if (!given.empty() && isRegularFile(given)) return resolvePath(given);
  if (isRegularFile("zephkeys.cfg")) return resolvePath("zephkeys.cfg");
  return resolvePath(joinPath(dataDir, "zephkeys.cfg"));
}

// empty is read after both steps, so it is true only when neither the built-in bindings nor the
// file added anything.
KeyLoadResult loadKeyBindings(KeyBindings& bindings, bool defaults, std::string_view configured,
                              std::string_view dataDir) {
  KeyLoadResult r;
  if (defaults) bindings.loadDefaults();
  r.path = findKeyFile(configured, dataDir);
  r.fileRead = loadKeyFile(r.path, bindings, r.errors);
  r.empty = bindings.empty();
  return r;
}

// The placeholders are filled in the order file name, line number, token.
std::string keyFileErrorText(std::string_view languageText, std::string_view fileName,
                             const KeyFileError& error) {
  return formatText(languageText, {fileName, error.line, error.token});
}

}  // namespace tui
