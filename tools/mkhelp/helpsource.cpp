/*
 * Compiles a help source into topic records whose text is code page 437. compileHelpSource splits
 * the source into lines, drops comment lines and trailing blanks, and sends .topic lines to
 * Compiler::header and every other line to textLine for the last topic opened; finish then runs
 * the checks that need the whole source. Compiler fills the caller's vectors through references
 * and keeps each cross-reference in refs, so that its target is checked only once every topic
 * number is known. Errors are collected and parsing goes on, so one run reports them all.
 */
#include "tools/mkhelp/helpsource.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "editor/tui/commands.h"
#include "editor/tui/cp437.h"

namespace {

using tui::HelpReference;
using tui::HelpTopicRecord;

constexpr std::string_view kTopicDirective = ".topic";
// The underline of a topic's title (code page 437 single horizontal line).
constexpr char kTitleRule = '\xC4';

struct Compiler {
  std::vector<HelpTopicRecord>& topics;
  std::vector<std::string>& errors;
  // Each accepted topic number with the line of its header, used for duplicate checks and for
  // resolving cross-reference targets.
  std::map<std::uint16_t, int> topicLines;  // number -> line of its header
  // Indexes into topics and their reference lists rather than pointers, which later push_back
  // calls could invalidate.
  struct PendingRef {
    std::size_t topic;
    std::size_t ref;
    int line;
  };
  std::vector<PendingRef> refs;
  // One entry per pushed topic, rejected numbers included, so index t matches topics[t].
  std::vector<int> headerLines;  // per topic

  void error(int line, const std::string& what) { errors.push_back("line " + std::to_string(line) + ": " + what); }

  // Appends the code page 437 byte of code point u; false (reported) when
  // it has none or it cannot appear in help text.
  bool put(int line, char32_t u, std::string& out) {
    // Tabs, other control characters and DEL are refused before the lookup; unicodeToCp437 gives a
    // negative value when no byte exists.
    const int b = u == U'\t' || u < 0x20 || u == 0x7F ? -1 : tui::unicodeToCp437(u);
    if (b < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u));
      error(line, std::string("character ") + hex + " has no code page 437 equivalent");
      return false;
    }
    // Command fields are delimited by this byte in the output, so a literal one would be misread
    // as a field mark.
    if (static_cast<char>(b) == tui::kHelpCommandMark) {
      error(line, "character U+00C7 is reserved: its byte marks command names");
      return false;
    }
    out += static_cast<char>(b);
    return true;
  }

  // The next character of text at i, escapes resolved; nothing at the end.
  // escaped tells whether it came from an escape.
  std::optional<char32_t> next(int line, std::string_view text, std::size_t& i, bool& escaped, bool& bad) {
    escaped = false;
    if (i >= text.size()) return std::nullopt;
    char32_t u = 0;
    std::size_t n = tui::decodeUtf8(text, i, u);
    if (n == 0) {
      error(line, "the text is not valid UTF-8");
      bad = true;
      return std::nullopt;
    }
    i += n;
    // Only ASCII bytes may follow a backslash; the byte is returned as a plain character with
    // escaped set, so callers never take it for markup.
    if (u != U'\\') return u;
    if (i >= text.size() || std::string_view("\\{}|;.").find(text[i]) == std::string_view::npos) {
      error(line, "unknown escape (write \\\\ for a backslash)");
      bad = true;
      return std::nullopt;
    }
    escaped = true;
    return static_cast<char32_t>(text[i++]);
  }

  // The command markup after "{@": name and optional ":width" up to '}'.
  bool command(int line, std::string_view body, std::string& out) {
    // The width defaults to the name plus its two marks. For "AreaFirst:16" the name has 9 bytes,
    // the minimum is 11, and 16 - 9 - 2 = 5 blanks are padded before the closing mark, filling 16
    // bytes.
    const std::size_t colon = body.find(':');
    const std::string_view name = body.substr(0, colon);
    std::size_t width = name.size() + 2;
    if (colon != std::string_view::npos) {
      const std::string_view w = body.substr(colon + 1);
      unsigned value = 0;
      const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
      if (ec != std::errc() || p != w.data() + w.size()) {
        error(line, "command width is not a number: " + std::string(w));
        return false;
      }
      if (value < name.size() + 2) {
        error(line, "command width " + std::to_string(value) + " is less than the name " + std::string(name) +
                        " and its two marks (" + std::to_string(name.size() + 2) + ")");
        return false;
      }
      width = value;
    }
    if (name.empty() || tui::findCommand(name) == nullptr) {
      error(line, "unknown command name: " + std::string(name));
      return false;
    }
    out += tui::kHelpCommandMark;
    out += name;
    out.append(width - name.size() - 2, ' ');
    out += tui::kHelpCommandMark;
    return true;
  }

  // One source line of topic t into its text.
  void textLine(int line, std::string_view src, std::size_t t) {
    std::string& out = topics[t].text;
    bool bad = false, escaped = false;
    // The loop stops at the line's end or at its first error; the line feed below is appended
    // either way.
    for (std::size_t i = 0; !bad;) {
      const std::optional<char32_t> c = next(line, src, i, escaped, bad);
      if (!c) break;
      if (escaped || (*c != U'{' && *c != U'}')) {
        bad = !put(line, *c, out);
        continue;
      }
      if (*c == U'}') {
        error(line, "'}' without '{' (write \\} for the character)");
        bad = true;
        break;
      }
      // Markup up to the next unescaped '}' on this line.
      std::string body;      // raw source text, escapes kept, for commands
      std::string shown;     // what a reference shows
      std::optional<std::size_t> bar;  // position in shown of the last '|'
      std::size_t barSource = 0;
      bool closed = false;
      const std::size_t start = i;
      while (!bad) {
        const std::optional<char32_t> d = next(line, src, i, escaped, bad);
        if (!d) break;
        if (!escaped && *d == U'}') {
          closed = true;
          break;
        }
        if (!escaped && *d == U'{') {
          error(line, "'{' inside markup (write \\{ for the character)");
          bad = true;
          break;
        }
        if (!escaped && *d == U'|') {
          // Only the last unescaped '|' counts: in {a|b|12} the shown text is "a|b" and the target
          // is 12, read from the raw source after that bar.
          bar = shown.size();
          barSource = i;
        }
        std::string tmp;
        tui::appendUtf8(tmp, *d);
        shown += tmp;
      }
      if (bad) break;
      if (!closed) {
        error(line, "markup not closed on its line: a cross-reference or command must not run over two lines");
        bad = true;
        break;
      }
      // i is now just past the closing '}', so this is the raw markup between the braces with its
      // escapes kept.
      body.assign(src.substr(start, i - 1 - start));
      if (body.starts_with('@')) {
        bad = !command(line, std::string_view(body).substr(1), out);
        continue;
      }
      if (!bar) {
        error(line, "cross-reference without '|' and topic number");
        bad = true;
        break;
      }
      const std::string_view number = std::string_view(src).substr(barSource, i - 1 - barSource);
      unsigned target = 0;
      const auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), target);
      if (ec != std::errc() || p != number.data() + number.size() || target == 0 || target > 0xFFFF) {
        error(line, "cross-reference target is not a topic number: " + std::string(number));
        bad = true;
        break;
      }
      // The reference records the byte offset and length of its converted text within the topic
      // text, clamped to 16 bits; finish reports topics too long for that.
      const std::size_t pos = out.size();
      const std::string refText = shown.substr(0, *bar);
      for (std::size_t k = 0; k < refText.size() && !bad;) {
        char32_t u = 0;
        k += tui::decodeUtf8(refText, k, u);
        bad = !put(line, u, out);
      }
      if (bad) break;
      if (out.size() == pos) {
        error(line, "cross-reference without text");
        bad = true;
        break;
      }
      HelpReference ref;
      ref.target = static_cast<std::uint16_t>(target);
      ref.position = static_cast<std::uint16_t>(std::min<std::size_t>(pos, 0xFFFF));
      ref.length = static_cast<std::uint16_t>(std::min<std::size_t>(out.size() - pos, 0xFFFF));
      topics[t].references.push_back(ref);
      // The target is checked in finish, so a reference may point to a topic defined later.
      refs.push_back({t, topics[t].references.size() - 1, line});
    }
    out += '\n';
  }

  // Parses "number title". A topic is pushed even when the number is rejected or repeated, so the
  // following text lines still attach to a topic instead of being reported as text before the
  // first .topic.
  void header(int line, std::string_view rest) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t blank = rest.find(' ');
    const std::string_view number = rest.substr(0, blank);
    std::string_view title = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    unsigned value = 0;
    const auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    HelpTopicRecord topic;
    if (ec != std::errc() || p != number.data() + number.size() || value == 0 || value > 0xFFFF) {
      error(line, "topic number must be 1 to 65535: " + std::string(number));
    } else if (const auto seen = topicLines.find(static_cast<std::uint16_t>(value)); seen != topicLines.end()) {
      error(line, "topic " + std::to_string(value) + " is defined twice (first on line " +
                      std::to_string(seen->second) + ")");
    } else {
      topicLines[static_cast<std::uint16_t>(value)] = line;
    }
    if (title.empty()) error(line, "topic without title");
    topic.number = static_cast<std::uint16_t>(value);
    topics.push_back(std::move(topic));
    headerLines.push_back(line);
    // The title is the topic's first line, ruled underneath.
    const std::size_t t = topics.size() - 1;
    textLine(line, title, t);
    // Right after the push the text is just the title and its line feed, so the rule is as many
    // bytes as the title; "The area list" gets 13.
    const std::size_t titleBytes = topics[t].text.size() - 1;
    topics[t].text.append(titleBytes, kTitleRule);
    topics[t].text += '\n';
  }

  void finish(int lastLine) {
    for (std::size_t t = 0; t < topics.size(); ++t) {
      std::string& text = topics[t].text;
      // Blank lines before the next topic's header belong to no topic.
      while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
      if (text.size() > kMaxHelpTopicText)
        error(headerLines[t], "topic " + std::to_string(topics[t].number) + " is " + std::to_string(text.size()) +
                                  " bytes long, more than 65535");
    }
    for (const PendingRef& r : refs) {
      const std::uint16_t target = topics[r.topic].references[r.ref].target;
      if (topicLines.count(target) == 0)
        error(r.line, "cross-reference to topic " + std::to_string(target) + ", which does not exist");
    }
    // The contents topic must exist.
    if (topicLines.count(tui::kHelpContentsTopic) == 0) error(lastLine, "there is no topic 1 (the contents)");
  }
};

}  // namespace

bool compileHelpSource(std::string_view source, std::vector<HelpTopicRecord>& topics,
                       std::vector<std::string>& errors) {
  topics.clear();
  errors.clear();
  // Compiler works on the caller's vectors, cleared above, so nothing from an earlier call
  // remains.
  Compiler c{topics, errors, {}, {}, {}};
  int line = 0;
  std::size_t pos = 0;
  while (pos < source.size()) {
    ++line;
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(pos, end - pos);
    // A final line feed does not produce an extra empty line: pos then equals the size and the
    // loop ends.
    pos = end + 1;
    if (text.ends_with('\r')) text.remove_suffix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Checked after trailing blanks are removed; only a ';' or '.' in the first column is special,
    // and "\." writes a leading dot.
    if (text.starts_with(';')) continue;
    if (text.starts_with('.')) {
      if (text.starts_with(kTopicDirective) &&
          (text.size() == kTopicDirective.size() || text[kTopicDirective.size()] == ' '))
        c.header(line, text.substr(kTopicDirective.size()));
      else
        c.error(line, "unknown directive (write \\. for a line starting with '.')");
      continue;
    }
    // Blank lines before the first topic are allowed; any other text there is an error.
    if (topics.empty()) {
      if (!text.empty()) c.error(line, "text before the first .topic line");
      continue;
    }
    c.textLine(line, text, topics.size() - 1);
  }
  c.finish(std::max(line, 1));
  return errors.empty();
}
