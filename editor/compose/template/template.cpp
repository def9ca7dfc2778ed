/*
 * Expands a message template into the body lines of a compose. Each template line goes through
 * Expander::line. Comment lines and @end are handled first, then the area and message prefixes
 * keep or drop the line according to the compose mode bits. @include and @random bring in file
 * text, @just builds padded fields, and the remaining @-tokens are replaced from the ComposeHeader
 * through kTokens. @quote and @message splice the prepared quoted or forwarded lines in once, and
 * run discards what was not used. The result is the body list plus the line index where @position
 * stood.
 */
#include "editor/compose/template/template.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "common/addrmisc.h"
#include "common/fileio.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/compose/quote.h"
#include "editor/compose/reflow.h"
#include "editor/config/linereader.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/tui/cp437.h"
#include "editor/tui/program.h"

namespace {

// The built-in template; "\x84" is the a umlaut of code page 437.
constexpr std::string_view kBuiltIn[] = {
    "@moved* Reply auf eine Mail in @oecho (@odesc)",
    "@moved",
    "@changed* Ge\x84ndert von @cname (@caddr), @cdate @ctime.",
    "@changed",
    "@replyReply auf eine Mail vom @odate @otime, von @oname an @dname.",
    "@reply",
    "@quoted@odate @otime, @oname schrieb an @dname:",
    "@quoted",
    "@comment@odate @otime, @oname schrieb an @dname:",
    "@comment",
    "Hallo @tfname.",
    "",
    "@position",
    "@quoted@quote",
    "@quoted",
    "@comment@quote",
    "@comment",
    "",
    "@forward* Weitergeleitet aus @oecho von @cname (@caddr).",
    "@forward* Original von: @oname (@oaddr), @odate @otime.",
    "@forward* Original an : @dname.",
    "@forward",
    "@forward@message",
    "@forward",
    "Servus, @cfname",
    "",
    "@tagline",
    "@net--- @longpid",
    "@echo--- @longpid",
    "@local--- @longpid",
    "@echo * Origin: @origin (@caddr)",
};

// A line prefix and the compose mode bit that must be set for a line starting with it to be kept.
struct Prefix {
  std::string_view name;
  std::uint32_t bit;
};

constexpr Prefix kAreaPrefixes[] = {
    {"@net", composemode::kNet},     {"@echo", composemode::kEcho},   {"@local", composemode::kLocal},
    {"@news", composemode::kNews},   {"@email", composemode::kEmail},
};

constexpr Prefix kMessagePrefixes[] = {
    {"@changed", composemode::kChanged}, {"@forward", composemode::kForward}, {"@moved", composemode::kMoved},
    {"@comment", composemode::kComment}, {"@reply", composemode::kReply},     {"@quoted", composemode::kQuoted},
    {"@new", composemode::kNew},
};

// Returns an empty string when lname gives no value.
std::string lastWord(std::string_view name) { return lname(name).value_or(std::string()); }

// Parses the address text and formats it again. Empty text gives an empty string without parsing.
std::string akaText(std::string_view text) {
  if (text.empty()) return {};
  aka a;
  setaka(a, text);
  return getaka(a);
}

// The token table, in the order tokens are tried.
struct Token {
  std::string_view name;
  TokenMatch::Kind kind;
  std::string (*value)(const ComposeHeader&);
};

#define FIELD(f) [](const ComposeHeader& h) { return std::string(fieldView(h.f)); }
// Tokens match by case-insensitive prefix, so "@cnamex" expands @cname and leaves "x". FIELD
// copies a header field through fieldView. The @quote and @message entries have empty values;
// their kind tells line() to splice lines instead of inserting text.
constexpr Token kTokens[] = {
    {"@cdate", TokenMatch::kValue, FIELD(date)},
    {"@ctime", TokenMatch::kValue, FIELD(time)},
    {"@cdesc", TokenMatch::kValue, FIELD(areaDescription)},
    {"@cecho", TokenMatch::kValue, FIELD(areaTag)},
    {"@subject", TokenMatch::kValue, FIELD(subject)},
    {"@caddr", TokenMatch::kValue, [](const ComposeHeader& h) { return akaText(fieldView(h.fromAddress)); }},
    {"@cfname", TokenMatch::kValue, [](const ComposeHeader& h) { return fname(fieldView(h.fromName)); }},
    {"@clname", TokenMatch::kValue, [](const ComposeHeader& h) { return lastWord(fieldView(h.fromName)); }},
    {"@cname", TokenMatch::kValue, FIELD(fromName)},
    {"@daddr", TokenMatch::kValue, FIELD(srcToAddress)},
    {"@dfname", TokenMatch::kValue, [](const ComposeHeader& h) { return fname(fieldView(h.srcToName)); }},
    {"@dlname", TokenMatch::kValue, [](const ComposeHeader& h) { return lastWord(fieldView(h.srcToName)); }},
    {"@dname", TokenMatch::kValue, FIELD(srcToName)},
    {"@odate", TokenMatch::kValue, FIELD(srcDate)},
    {"@otime", TokenMatch::kValue, FIELD(srcTime)},
    {"@odesc", TokenMatch::kValue, FIELD(srcAreaDescription)},
    {"@oecho", TokenMatch::kValue, FIELD(srcAreaTag)},
    {"@osubject", TokenMatch::kValue, FIELD(srcSubject)},
    {"@oaddr", TokenMatch::kValue, FIELD(srcFromAddress)},
    {"@ofname", TokenMatch::kValue, [](const ComposeHeader& h) { return fname(fieldView(h.srcFromName)); }},
    {"@olname", TokenMatch::kValue, [](const ComposeHeader& h) { return lastWord(fieldView(h.srcFromName)); }},
    {"@oname", TokenMatch::kValue, FIELD(srcFromName)},
    {"@taddr", TokenMatch::kValue, FIELD(toAddress)},
    {"@tfname", TokenMatch::kValue, [](const ComposeHeader& h) { return fname(recipientName(h)); }},
    {"@tlname", TokenMatch::kValue, [](const ComposeHeader& h) { return lastWord(recipientName(h)); }},
    {"@tname", TokenMatch::kValue, [](const ComposeHeader& h) { return recipientName(h); }},
    {"@longpid", TokenMatch::kValue, FIELD(tearLine)},
    {"@pid", TokenMatch::kValue, [](const ComposeHeader&) { return std::string(kShortPidText); }},
    {"@origin", TokenMatch::kValue, FIELD(origin)},
    {"@os2slash", TokenMatch::kValue, [](const ComposeHeader&) { return std::string(); }},
    {"@version", TokenMatch::kValue, [](const ComposeHeader&) { return std::string(kVersionText); }},
    {"@tagline", TokenMatch::kValue, FIELD(tagline)},
    {"@quote", TokenMatch::kQuote, [](const ComposeHeader&) { return std::string(); }},
    {"@message", TokenMatch::kMessage, [](const ComposeHeader&) { return std::string(); }},
};
#undef FIELD

// A piece of a template line under construction: template text, still to
// be scanned for directives, or a value that is final.
struct Piece {
  // Text of a final piece is copied to the output as it is, so a padded @just field is never
  // scanned for tokens again.
  std::string text;
  bool final = false;
};

// Splits at any of delims as strtok does: delimiters before the word are
// skipped; returns the word and moves rest behind the one delimiter that
// ends it. No value when only delimiters are left.
std::optional<std::string_view> nextWord(std::string_view& rest, std::string_view delims) {
  // For example, rest " a,b" with delimiters " ," gives the word "a" and leaves rest as "b".
  const std::size_t start = rest.find_first_not_of(delims);
  if (start == std::string_view::npos) {
    rest = {};
    return std::nullopt;
  }
  const std::size_t end = rest.find_first_of(delims, start);
  const std::string_view word = rest.substr(start, end == std::string_view::npos ? end : end - start);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return word;
}

// Values are capped at kJustWidthMax while digits are added, so the value cannot overflow. "  12x"
// gives 12; a minus sign or no digits gives 0.
std::int32_t widthOf(std::string_view text) {
  // atoi: leading blanks, a sign, then digits as far as they go.
  text = skipSpaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = std::min<std::int64_t>(v * 10 + (c - '0'), kJustWidthMax);
  }
  return negative ? 0 : static_cast<std::int32_t>(v);
}

class Expander {
 public:
  // in.header is dereferenced and kept by reference, so it must point to a header that lives as
  // long as the Expander. The reflow width is at least kTemplateMinWidth.
  Expander(TemplateInput& in, const TemplateEnv& env)
      : in_(in), env_(env), header_(*in.header), width_(std::max(in.editorWidth, kTemplateMinWidth)) {}

  // Handles one template line; false when the template ends here.
  bool line(std::string_view text);
  // Moves the body out, so it is called once, after the last line.
  TemplateResult finish() {
    TemplateResult r;
    r.body = std::move(body_);
    r.cursorLine = cursor_;
    return r;
  }

 private:
  // Blanks are trimmed on both sides before the optional path hook runs.
  std::string prepare(std::string_view name) const {
    name = skipSpaces(name);
    name = trimRight(name);
    return env_.preparePath ? env_.preparePath(name) : std::string(name);
  }
  void include(std::string_view name);
  std::vector<Piece> justify(std::string text) const;
  void addLine(std::string text, bool markCursor);
  void insert(LineList& lines);
  // Walks from tail_ (or from the head when tail_ is null) to the real last node, counting each
  // step into count_. This catches up on nodes linked behind tail_ since the last call, such as
  // the rest of a chain spliced in by insert.
  LINE* tail() {
    if (!tail_) tail_ = body_.head();
    while (tail_ && tail_->next) {
      tail_ = tail_->next;
      ++count_;
    }
    return tail_;
  }

  TemplateInput& in_;
  const TemplateEnv& env_;
  const ComposeHeader& header_;
  std::int32_t width_;
  LineList body_;
  LINE* tail_ = nullptr;
  std::int32_t count_ = 0;  // lines up to tail_, tail_ not counted
  std::int32_t cursor_ = 0;
  // Each of @quote and @message splices its lines at most once per template.
  bool quoteUsed_ = false, messageUsed_ = false;
};

// Number of lines in the body.
std::int32_t bodySize(LINE* tail, std::int32_t count) { return tail ? count + 1 : 0; }

// The quote flag is taken before the newline is added. The new line's index is the body size
// before adding; for example, 3 lines give index 3, which becomes cursor_ when this line carries
// @position.
void Expander::addLine(std::string text, bool markCursor) {
  const bool quote = isQuoteLine(text);
  text += '\n';
  LINE* last = tail();
  const std::int32_t index = bodySize(last, count_);
  LINE* added = last ? last->insert(std::move(text)) : body_.append(std::move(text));
  added->quote = quote ? 1 : 0;
  if (last) ++count_;
  tail_ = added;
  if (markCursor) cursor_ = index;
  reflowParagraph(added, width_);
}

// Puts the lines of a text behind the body (the text is left empty).
void Expander::insert(LineList& lines) {
  // release takes the whole node chain and leaves the input list empty. Only the first node is
  // counted here; tail() counts the rest on its next walk.
  LINE* first = lines.release();
  if (!first) return;
  LINE* last = tail();
  if (last) {
    last->next = first;
    first->prev = last;
    ++count_;
  } else {
    body_.reset(first);
  }
  tail_ = first;
}

// A file that cannot be read adds nothing. Its lines go in verbatim, with no token expansion, no
// quote flag and no reflow.
void Expander::include(std::string_view name) {
  const std::optional<std::vector<std::string>> lines = readTemplateFile(prepare(name));
  if (!lines) return;
  for (const std::string& l : *lines) {
    LINE* last = tail();
    LINE* added = last ? last->insert(l + "\n") : body_.append(l + "\n");
    if (last) ++count_;
    tail_ = added;
  }
}

// Parses "@just(token, side, width, fill)". The fill word is split at blanks and quotes, so it can
// be written as '.'. For example, "@just(@cname, right, 6, '.')" with the name "Ann" gives
// "...Ann"; a value longer than the width is cut. An unknown token leaves the field all fill. A
// missing ")" or fewer than four words stops the parse, and the rest stays as plain text.
std::vector<Piece> Expander::justify(std::string text) const {
  std::vector<Piece> out;
  std::size_t from = 0;  // where the search for the next "@just" starts
  for (;;) {
    const std::size_t at = stristr(std::string_view(text).substr(from), "@just");
    if (at == std::string_view::npos) break;
    const std::size_t start = from + at;
    const std::size_t open = text.find_first_not_of(' ', start + 5);
    if (open == std::string::npos || text[open] != '(') {
      from = start + 5;  // a word beginning with "@just", not the directive
      continue;
    }
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos) break;
    std::string_view rest = std::string_view(text).substr(open + 1, close - open - 1);
    const auto token = nextWord(rest, " ,");
    const auto side = nextWord(rest, " ,");
    const auto width = nextWord(rest, " ,");
    const auto fill = nextWord(rest, " '");
    if (!token || !side || !width || !fill) break;
    const std::int32_t w = widthOf(*width);
    std::string value;
    if (const auto m = matchToken(*token, header_)) value = m->value;
    if (value.size() > static_cast<std::size_t>(w)) value.resize(static_cast<std::size_t>(w));
    std::string field(static_cast<std::size_t>(w), (*fill)[0]);
    const bool right = iequals(*side, "right");
    field.replace(right ? field.size() - value.size() : 0, value.size(), value);
    out.push_back({text.substr(0, start), false});
    out.push_back({std::move(field), true});
    text.erase(0, close + 1);
    from = 0;
  }
  out.push_back({std::move(text), false});
  return out;
}

bool Expander::line(std::string_view raw) {
  // The line is cut at the first CR or LF.
  raw = raw.substr(0, std::min(raw.find_first_of("\r\n"), raw.size()));
  if (!raw.empty() && raw[0] == ';') return true;
  if (iequals(raw, "@end")) return false;
  // At most one prefix from each table is stripped, area table first. For example, "@echo@reply
  // text" is kept only when both the echo and the reply bits are set. A matching prefix without
  // its bit drops the whole line.
  for (const std::span<const Prefix> table : {std::span<const Prefix>(kAreaPrefixes), std::span<const Prefix>(kMessagePrefixes)}) {
    for (const Prefix& p : table) {
      if (!istartsWith(raw, p.name)) continue;
      if ((in_.mode & p.bit) == 0) return true;
      raw.remove_prefix(p.name.size());
      break;
    }
  }
  // The blank after "@include" is required, and the rest of the line is the file name.
  if (istartsWith(raw, "@include ")) {
    include(raw.substr(9));
    return true;
  }
  std::string text(raw);
  // The template line is replaced by a random line of the named file, and that line is then
  // expanded like template text.
  if (istartsWith(raw, "@random ")) {
    std::int32_t count = 0;
    text = randomFileLine(prepare(raw.substr(8)), count, env_.random);
  }
  // A line using @tagline is dropped entirely while the header has no tagline, so no line is
  // produced for it.
  if (stristr(text, "@tagline") != std::string_view::npos && fieldView(header_.tagline).empty()) return true;

  std::string out;
  bool cursor = false;
  for (Piece& piece : justify(std::move(text))) {
    if (piece.final) {
      out += piece.text;
      continue;
    }
    const std::string_view t = piece.text;
    for (std::size_t i = 0; i < t.size();) {
      if (t[i] != '@') {
        const std::size_t next = std::min(t.find('@', i), t.size());
        out.append(t, i, next - i);
        i = next;
        continue;
      }
      const std::string_view at = t.substr(i);
      // "@@" gives a literal "@".
      if (at.size() > 1 && at[1] == '@') {
        out += '@';
        i += 2;
        continue;
      }
      // @position produces no text; it marks the line being built as the cursor line.
      if (istartsWith(at, "@position")) {
        cursor = true;
        i += 9;
        continue;
      }
      std::optional<TokenMatch> m = matchToken(at, header_);
      // An "@" that starts no known token is copied through unchanged.
      if (!m) {
        out += '@';
        ++i;
        continue;
      }
      if (m->kind == TokenMatch::kValue) {
        out += m->value;
        i += m->length;
        continue;
      }
      // The quoted or forwarded text goes in here, once; the rest of the
      // template line is dropped. Text before it stays a line of its own.
      if (!out.empty()) {
        addLine(std::move(out), cursor);
        cursor = false;
      }
      bool& used = m->kind == TokenMatch::kQuote ? quoteUsed_ : messageUsed_;
      if (!used) {
        used = true;
        LINE* last = tail();
        // When @position came first and no text preceded the token, the cursor goes to the first
        // spliced line. If the splice was already used, the line leaves nothing behind.
        if (cursor) cursor_ = bodySize(last, count_);
        insert(m->kind == TokenMatch::kQuote ? in_.quoted : in_.forwarded);
      }
      return true;
    }
  }
  // A template line that ends up with no text still adds an empty body line.
  addLine(std::move(out), cursor);
  return true;
}

template <class Lines>
TemplateResult run(Lines lines, TemplateInput& in, const TemplateEnv& env) {
  Expander ex(in, env);
  for (const auto& l : lines)
    if (!ex.line(l)) break;
  // What the template did not insert is dropped with the input.
  in.forwarded.reset();
  in.quoted.reset();
  return ex.finish();
}

}  // namespace

// A view of the static built-in array, valid for the whole program run.
std::span<const std::string_view> builtInTemplate() { return kBuiltIn; }

std::string randomFileLine(std::string_view path, std::int32_t& count, const std::function<std::uint32_t()>& random) {
  const char* notRegular = nullptr;
  // The file is opened only to test that it is a regular file; any other path is passed on as an
  // empty name.
  const bool regular = openRegularFile(path, notRegular).isOpen();
  // An empty name never opens: the picker then gives its last pick.
  return randomLine(regular ? resolvePath(path) : std::string(), count, random);
}

std::optional<std::vector<std::string>> readTemplateFile(const std::string& path) {
  ConfigLineReader reader(path);
  if (!reader.isOpen()) return std::nullopt;
  const bool utf8 = reader.isUtf8();
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) {
    line.resize(std::min(line.find('\0'), line.size()));
    if (utf8) line = tui::utf8ToCp437(line);
    if (line.empty()) {
      lines.emplace_back();
      continue;
    }
    for (std::size_t at = 0; at < line.size(); at += kTemplateLineMax) lines.push_back(line.substr(at, kTemplateLineMax));
  }
  return lines;
}

TemplateResult expandTemplate(std::span<const std::string> lines, TemplateInput in, const TemplateEnv& env) {
  return run(lines, in, env);
}

TemplateResult expandTemplate(std::span<const std::string_view> lines, TemplateInput in, const TemplateEnv& env) {
  return run(lines, in, env);
}

// The first table entry whose name is a case-insensitive prefix of text wins. length is the name's
// size, so the caller skips exactly the token. The value is read from the header on each call.
std::optional<TokenMatch> matchToken(std::string_view text, const ComposeHeader& header) {
  for (const Token& t : kTokens) {
    if (!istartsWith(text, t.name)) continue;
    return TokenMatch{t.value(header), t.name.size(), t.kind};
  }
  return std::nullopt;
}

// When there is no internet recipient, toName is used. Otherwise the text inside the first
// parentheses wins; for example, "x@y (Some Name)" gives "Some Name". Next comes the part before a
// "<" that has a ">" after it. Failing both, the whole recipient is returned.
std::string recipientName(const ComposeHeader& header) {
  const std::string_view inet = fieldView(header.internetRecipient);
  if (inet.empty()) return std::string(fieldView(header.toName));
  const std::size_t open = inet.find('(');
  const std::size_t close = open == std::string_view::npos ? open : inet.find(')', open + 1);
  if (close != std::string_view::npos) return std::string(inet.substr(open + 1, close - open - 1));
  const std::size_t lt = inet.find('<');
  if (lt != std::string_view::npos && inet.find('>', lt + 1) != std::string_view::npos) {
    // "Jane Doe" <jane@example.org>: the name without the quotes and the
    // blanks around it.
    std::string_view name = inet.substr(0, lt);
    const std::size_t first = name.find_first_not_of(" \"");
    if (first == std::string_view::npos) return {};
    name = name.substr(first, name.find_last_not_of(" \"") - first + 1);
    return std::string(name);
  }
  return std::string(inet);
}
