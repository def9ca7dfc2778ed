// fidoconfig, the configuration of hpt and the other husky programs: its
// address and area lines, read with the language around them (comments,
// include, set and [name] variables, if/ifdef/ifndef/elseif/else/endif and
// EchoAreaDefaults). Back-quoted text, which fidoconfig runs as a shell
// command, is never run: such a line is reported and skipped.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/addrmisc.h"
#include "common/strutil.h"
#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/config/linereader.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr int kTextBadValue = 24, kTextIncludeCircle = 128;

// One if block: whether the lines around it are read, whether one of its
// branches was taken, and whether the current branch is read.
struct Branch {
  bool outer = true;
  bool taken = false;
  bool active = true;
};

// What one import keeps across the files it includes.
struct Reading {
  std::vector<std::pair<std::string, std::string>> vars;  // set variables, in order
  std::vector<std::string> groupNames;                    // group names longer than one character
  std::vector<std::string> echoDefaults;                  // EchoAreaDefaults words
  char commentChar = '#';
  std::vector<std::string> files;                         // the include chain
};

const std::string* findVar(const Reading& r, std::string_view name) {
  for (const auto& [n, v] : r.vars) {
    if (iequals(n, name)) return &v;
  }
  return nullptr;
}

// The value of [name]: a set variable, then the built-in ones, then the
// environment; none when it is defined nowhere.
std::optional<std::string> lookup(const Reading& r, std::string_view name) {
  if (const std::string* v = findVar(r, name)) return *v;
  if (iequals(name, "OS")) return std::string("UNIX");
  if (iequals(name, "module")) return std::string("hpt");
  if (iequals(name, "UNIX")) return std::string();
  const std::string n(name);
  if (const char* e = std::getenv(n.c_str())) return std::string(e);
  if (const char* e = std::getenv(upperAscii(n).c_str())) return std::string(e);
  return std::nullopt;
}

// Every [name] replaced by its value (empty when undefined).
std::string substitute(const Reading& r, std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t open = text.find('[');
    const std::size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
    if (close == std::string_view::npos) break;
    out += text.substr(0, open);
    out += lookup(r, text.substr(open + 1, close - open - 1)).value_or("");
    text.remove_prefix(close + 1);
  }
  out += text;
  return out;
}

// The line without its comment: the comment character at the start, or
// standing between blanks (or at the end after a blank) outside double
// quotes, so a quoted description keeps it.
std::string_view cutComment(std::string_view line, char c) {
  line = skipSpaces(line);
  if (!line.empty() && line.front() == c) return {};
  bool quoted = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (quoted) continue;
    const bool blankBefore = isSpaceAscii(line[i - 1]);
    const bool blankAfter = i + 1 == line.size() || isSpaceAscii(line[i + 1]);
    if (line[i] == c && blankBefore && blankAfter) return trimRight(line.substr(0, i));
  }
  return trimRight(line);
}

std::string_view trimmed(std::string_view s) { return trimRight(skipSpaces(s)); }

std::string unquoted(std::string_view s) {
  s = trimmed(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// An if condition: a==b, a!=b, a=~mask, a!~mask (letter case ignored,
// masks with * and ?); a lone word is true unless it is empty, 0, no, off
// or false.
bool condition(std::string_view expr) {
  static constexpr std::string_view kOps[] = {"==", "!=", "=~", "!~"};
  for (std::string_view op : kOps) {
    const std::size_t at = expr.find(op);
    if (at == std::string_view::npos) continue;
    const std::string a = unquoted(expr.substr(0, at));
    const std::string b = unquoted(expr.substr(at + 2));
    if (op == "==") return iequals(a, b);
    if (op == "!=") return !iequals(a, b);
    if (op == "=~") return strimatch(a, b);
    return !strimatch(a, b);
  }
  const std::string w = unquoted(expr);
  return !(w.empty() || w == "0" || iequals(w, "no") || iequals(w, "off") || iequals(w, "false"));
}

class FidoConfigReader {
 public:
  explicit FidoConfigReader(Reading& r) : r_(r) {}

  void readFile(const std::string& path);

 private:
  bool active() const { return branches_.empty() || branches_.back().active; }
  // Handles an if-family line; false when the keyword is none of them.
  bool conditional(std::string_view key, std::string_view rest);
  void keywordLine(std::string_view key, std::string_view rest, const std::string& file, unsigned number);
  void areaLine(int kind, std::string_view rest, const std::string& file, unsigned number);
  std::int16_t groupValue(const std::string& name, std::uint8_t& flags);

  Reading& r_;
  std::vector<Branch> branches_;
  bool utf8_ = false;
};

bool FidoConfigReader::conditional(std::string_view key, std::string_view rest) {
  const bool outer = active();
  if (iequals(key, "if") || iequals(key, "ifdef") || iequals(key, "ifndef")) {
    bool c;
    if (iequals(key, "if")) {
      c = condition(substitute(r_, rest));
    } else {
      c = lookup(r_, trimmed(rest)).has_value() == iequals(key, "ifdef");
    }
    branches_.push_back({outer, outer && c, outer && c});
    return true;
  }
  if (iequals(key, "elseif") || iequals(key, "elif")) {
    if (branches_.empty()) return true;
    Branch& b = branches_.back();
    b.active = b.outer && !b.taken && condition(substitute(r_, rest));
    b.taken = b.taken || b.active;
    return true;
  }
  if (iequals(key, "else")) {
    if (branches_.empty()) return true;
    Branch& b = branches_.back();
    b.active = b.outer && !b.taken;
    b.taken = true;
    return true;
  }
  if (iequals(key, "endif")) {
    if (!branches_.empty()) branches_.pop_back();
    return true;
  }
  return false;
}

std::int16_t FidoConfigReader::groupValue(const std::string& name, std::uint8_t& flags) {
  if (name.size() == 1) return static_cast<std::uint8_t>(name[0]);
  // Longer group names have no character of their own: they are numbered
  // in the order they first appear.
  std::size_t i = 0;
  while (i < r_.groupNames.size() && r_.groupNames[i] != name) ++i;
  if (i == r_.groupNames.size()) r_.groupNames.push_back(name);
  flags |= areaflag::kNumericGroup;
  return static_cast<std::int16_t>(i + 1);
}

void FidoConfigReader::areaLine(int kind, std::string_view rest, const std::string& file, unsigned number) {
  std::vector<std::string> w = tosser::blankWords(rest);
  if (w.size() < 2 || iequals(w[1], "Passthrough")) return;
  AreaRecord area;
  area.tag = w[0];
  area.path = w[1];
  area.addr = tosser::firstAddress();
  // The defaults come first, so the area's own options win.
  std::vector<std::string> options;
  if (kind == areakind::kEcho) options = r_.echoDefaults;
  options.insert(options.end(), w.begin() + 2, w.end());
  int format = baseformat::kFido;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string& o = options[i];
    const bool hasArg = i + 1 < options.size();
    if (iequals(o, "-pass")) return;
    if (!hasArg) continue;
    if (iequals(o, "-b")) {
      const std::string& b = options[++i];
      if (iequals(b, "Passthrough")) return;
      if (iequals(b, "Squish")) format = baseformat::kSquish;
      if (iequals(b, "Jam")) format = baseformat::kJam;
      if (iequals(b, "Msg")) format = baseformat::kFido;
    } else if (iequals(o, "-a")) {
      setaddress(area.addr, options[++i]);
    } else if (iequals(o, "-d")) {
      const CfgLine conv{file, number, {}, {}, utf8_};
      area.description = conv.text(options[++i]);
    } else if (iequals(o, "-g")) {
      area.group = groupValue(options[++i], area.flags);
    }
  }
  area.type = static_cast<std::uint8_t>(kind << 4 | format);
  tosser::addImportedArea(std::move(area), {file, number});
}

void FidoConfigReader::keywordLine(std::string_view key, std::string_view rest, const std::string& file,
                                   unsigned number) {
  if (iequals(key, "set")) {
    const std::size_t eq = rest.find('=');
    const std::string name(trimmed(rest.substr(0, eq)));
    if (name.empty()) return;
    const std::string value = eq == std::string_view::npos ? std::string() : unquoted(rest.substr(eq + 1));
    std::erase_if(r_.vars, [&](const auto& v) { return iequals(v.first, name); });
    // "set name=" with nothing after it removes the variable.
    if (eq == std::string_view::npos || !value.empty()) r_.vars.emplace_back(name, value);
  } else if (iequals(key, "include")) {
    std::string target = unquoted(rest);
    if (!target.empty() && target.front() != '/') {
      const std::size_t slash = file.find_last_of('/');
      if (slash != std::string::npos) target = file.substr(0, slash + 1) + target;
    }
    if (!target.empty()) readFile(target);
  } else if (iequals(key, "commentChar")) {
    const std::string c = unquoted(rest);
    if (!c.empty()) r_.commentChar = c.front();
  } else if (iequals(key, "address")) {
    address a{};
    setaddress(a, trimmed(rest));
    addOwnAddress(a);
  } else if (iequals(key, "EchoAreaDefaults")) {
    r_.echoDefaults = tosser::blankWords(rest);
    if (r_.echoDefaults.size() == 1 && iequals(r_.echoDefaults.front(), "off")) r_.echoDefaults.clear();
  } else if (iequals(key, "NetmailArea")) {
    areaLine(areakind::kNet, rest, file, number);
  } else if (iequals(key, "EchoArea")) {
    areaLine(areakind::kEcho, rest, file, number);
  } else if (iequals(key, "LocalArea") || iequals(key, "BadArea") || iequals(key, "DupeArea")) {
    areaLine(areakind::kLocal, rest, file, number);
  }
}

void FidoConfigReader::readFile(const std::string& path) {
  for (const std::string& f : r_.files) {
    if (f == path) return showFaultText(kTextIncludeCircle, {path});
  }
  if (static_cast<int>(r_.files.size()) > kMaxIncludeDepth) return showFaultText(kTextIncludeCircle, {path});
  ConfigLineReader in(path);
  if (!in.isOpen()) return tosser::cannotRead(path);
  // Each file has its own if blocks and its own text conversion.
  FidoConfigReader file(r_);
  file.utf8_ = in.isUtf8();
  r_.files.push_back(path);
  std::string raw;
  while (in.next(raw)) {
    const std::string_view line = cutComment(raw, r_.commentChar);
    if (line.empty()) continue;
    std::string_view rest;
    const std::string_view key = firstWord(line, &rest);
    const bool wasActive = file.active();
    if (line.find('`') != std::string_view::npos) {
      // Never run: the line is dropped, and an if line counts as false.
      const std::size_t q = line.find('`');
      const std::size_t end = line.find('`', q + 1);
      const std::string_view command = line.substr(q, end == std::string_view::npos ? end : end - q + 1);
      if (wasActive) showFaultText(kTextBadValue, {path, command, in.lineNumber()});
      if (iequals(key, "if") || iequals(key, "elseif") || iequals(key, "elif")) file.conditional(key, "0");
      continue;
    }
    if (file.conditional(key, rest) || !wasActive) continue;
    const std::string expandedRest = substitute(r_, rest);
    file.keywordLine(key, expandedRest, path, in.lineNumber());
  }
  r_.files.pop_back();
}

}  // namespace

void importFidoConfig(const std::string& path, const CfgLine&) {
  Reading reading;
  FidoConfigReader(reading).readFile(path);
}
