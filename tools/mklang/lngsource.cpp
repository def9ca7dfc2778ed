/*
 * Parses a language source into palette bytes and a gapless list of texts numbered from 0. Lexer
 * turns the source into number, word and quoted-string tokens, skipping blanks and '#' comments
 * and decoding escapes in strings. parseLanguageSource reads one "palette ... end" block and
 * entries made of a number followed by one or more quoted pieces, which are joined into one text.
 * Errors go into the caller's vector, and the result is true only when this call added none.
 */
#include "tools/mklang/lngsource.h"

#include <map>
#include <optional>

namespace {

// Longest text in bytes, after its pieces are joined.
constexpr std::size_t kMaxText = 249;
constexpr long kMaxNumber = 32766;

enum class Kind { Number, String, Word, End };

struct Token {
  Kind kind = Kind::End;
  std::string text;  // digits, word, or the decoded string
  int line = 0;
};

class Lexer {
 public:
  Lexer(std::string_view src, std::vector<std::string>& errors) : src_(src), errors_(errors) {}

  Token next() {
    skipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= src_.size()) return t;
    const char c = src_[pos_];
    if (c == '"') {
      t.kind = Kind::String;
      t.text = readString();
    } else {
      const std::size_t start = pos_;
      while (pos_ < src_.size() && !isBlank(src_[pos_]) && src_[pos_] != '"' && src_[pos_] != '#') ++pos_;
      t.text = std::string(src_.substr(start, pos_ - start));
      // A leading digit makes a Number; parseNumber rejects any later non-digit.
      t.kind = (t.text[0] >= '0' && t.text[0] <= '9') ? Kind::Number : Kind::Word;
    }
    return t;
  }

  void error(int line, const std::string& message) { errors_.push_back("line " + std::to_string(line) + ": " + message); }

 private:
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void skipBlanks() {
    while (pos_ < src_.size()) {
      // A '#' outside quotes starts a comment to the line's end, even directly after a token.
      if (src_[pos_] == '#') {
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      } else if (isBlank(src_[pos_])) {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
      } else {
        break;
      }
    }
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads a quoted piece starting at the opening quote; the piece must end
  // on the same line.
  std::string readString() {
    std::string out;
    ++pos_;
    for (;;) {
      // The piece read so far is still returned and used after this error.
      if (pos_ >= src_.size() || src_[pos_] == '\n') {
        error(line_, "unterminated string");
        return out;
      }
      const auto c = static_cast<unsigned char>(src_[pos_++]);
      if (c == '"') return out;
      if (c != '\\') {
        // A raw byte outside printable ASCII is reported but still kept.
        if (c < 0x20 || c > 0x7E)
          error(line_, "byte " + std::to_string(c) + " must be written as an escape (\\xHH)");
        out += static_cast<char>(c);
        continue;
      }
      const char e = pos_ < src_.size() ? src_[pos_++] : '\0';
      switch (e) {
        case 'n': out += '\n'; break;
        case 'b': out += '\b'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'e': out += '\x1b'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
          const int hi = pos_ < src_.size() ? hexValue(src_[pos_]) : -1;
          const int lo = pos_ + 1 < src_.size() ? hexValue(src_[pos_ + 1]) : -1;
          if (hi < 0 || lo < 0) {
            error(line_, "\\x needs two hex digits");
            break;
          }
          pos_ += 2;
          if (hi == 0 && lo == 0) error(line_, "\\x00 is not allowed in a text");
          else out += static_cast<char>(hi * 16 + lo);
          break;
        }
        default:
          error(line_, std::string("unknown escape \\") + (e == '\n' || e == '\0' ? ' ' : e));
          // When the backslash ends the line, stepping back lets the next pass see the line feed
          // and report the string as unterminated.
          if (e == '\n') { --pos_; }
      }
    }
  }

  std::string_view src_;
  std::vector<std::string>& errors_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

std::optional<long> parseNumber(const std::string& s, bool allowHex) {
  if (s.empty() || s.size() > 10) return std::nullopt;
  long v = 0;
  // "0x" alone is too short for hex and fails in the decimal path on the 'x'.
  if (allowHex && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    for (std::size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    return v;
  }
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

bool parseLanguageSource(std::string_view source, LanguageSource& out, std::vector<std::string>& errors) {
  // Only errors added by this call decide the result.
  const std::size_t errorsBefore = errors.size();
  Lexer lex(source, errors);
  std::map<long, std::string> texts;
  std::map<long, int> lineOf;
  bool havePalette = false;

  Token t = lex.next();
  while (t.kind != Kind::End) {
    if (t.kind == Kind::Word && t.text == "palette") {
      if (havePalette) lex.error(t.line, "second palette");
      havePalette = true;
      std::size_t count = 0;
      const int start = t.line;
      for (t = lex.next(); t.kind == Kind::Number; t = lex.next()) {
        const auto v = parseNumber(t.text, true);
        // Extra values are counted but not stored, so the count error shows the real number of
        // entries.
        if (!v || *v > 255) lex.error(t.line, "palette value '" + t.text + "' is not a number from 0 to 255");
        else if (count < out.palette.size()) out.palette[count] = static_cast<std::uint8_t>(*v);
        ++count;
      }
      if (t.kind != Kind::Word || t.text != "end") {
        lex.error(t.line, "palette must be closed by 'end'");
        // The token that stopped the palette is not consumed and starts the next statement.
        continue;
      }
      if (count != out.palette.size())
        lex.error(start, "palette has " + std::to_string(count) + " entries, needs 128");
      t = lex.next();
    } else if (t.kind == Kind::Number) {
      const auto n = parseNumber(t.text, false);
      const std::string numberText = t.text;
      const int line = t.line;
      std::string text;
      bool any = false;
      for (t = lex.next(); t.kind == Kind::String; t = lex.next()) {
        text += t.text;
        any = true;
      }
      if (!n || *n > kMaxNumber) {
        lex.error(line, "text number '" + numberText + "' is not a number from 0 to 32766");
      } else if (!any) {
        lex.error(line, "text " + std::to_string(*n) + " has no quoted text");
      } else if (text.size() > kMaxText) {
        lex.error(line, "text " + std::to_string(*n) + " is " + std::to_string(text.size()) + " bytes long, at most 249 fit");
      } else if (!texts.emplace(*n, text).second) {
        lex.error(line, "text " + std::to_string(*n) + " appears twice (first on line " + std::to_string(lineOf[*n]) + ")");
      } else {
        lineOf[*n] = line;
      }
    } else {
      lex.error(t.line, t.kind == Kind::String ? "quoted text without a number" : "unexpected '" + t.text + "'");
      t = lex.next();
    }
  }

  if (!havePalette) errors.push_back("no palette");
  // Numbers must run from 0 without gaps: texts 0, 1 and 4 report "texts 2 to 3 are missing".
  long expect = 0;
  for (const auto& [n, text] : texts) {
    if (n != expect) {
      errors.push_back(n - expect == 1 ? "text " + std::to_string(expect) + " is missing"
                                       : "texts " + std::to_string(expect) + " to " + std::to_string(n - 1) + " are missing");
    }
    expect = n + 1;
  }
  out.texts.clear();
  // The map yields ascending numbers, so with no gaps each text's index equals its number.
  for (auto& [n, text] : texts) out.texts.push_back(std::move(text));
  return errors.size() == errorsBefore;
}
