/*
 * Turns posted message text into a MsgRecord. parsePost clears the record and sets both dates to
 * the given time. It then reads header lines up to the first empty line, matching each key without
 * regard to case and handing the value to a helper that checks it against the record field's
 * limits. The first failing header stops parsing and its error text is returned, so the record may
 * already hold the headers read before it. Every line after the empty line becomes a body line
 * with its LF put back.
 */
#include "tools/kvmsg/post.h"

#include <cstdio>

#include "common/addrmisc.h"

namespace {

// Compares ASCII only: a-z are folded to upper case by subtracting 32, so "from" matches "FROM".
// Every other byte, including non-ASCII bytes, must be equal as it is.
bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Only spaces and tabs are stripped; a CR or other whitespace stays in place. A value made only of
// blanks becomes empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Next line of the input without its LF or CRLF; false at the end.
bool nextLine(std::string_view& in, std::string_view& line) {
  // An empty remainder ends the input, so a final LF does not produce an extra empty line: "a\n"
  // yields "a" and then false.
  if (in.empty()) return false;
  const std::size_t nl = in.find('\n');
  line = in.substr(0, nl);
  in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
  // Removing one trailing CR makes CRLF input read the same as LF input.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// The field must keep room for its terminating NUL, so a char[36] field takes at most 35
// characters. The field is written only when the value fits.
template <std::size_t N>
std::optional<std::string> setText(char (&field)[N], std::string_view value, const char* name) {
  if (value.size() > N - 1)
    return std::string(name) + " is longer than " + std::to_string(N - 1) + " characters";
  setField(field, value);
  return std::nullopt;
}

// Each blank-separated word must match a name in kAttrNames, ignoring case, and its mask is ORed
// into bits. Because of the OR, repeated words do no harm and bits that were already set stay set.
// Every table entry is compared, so a word matching several entries sets all of their masks. An
// unknown word returns an error, but masks from earlier words in the same value stay set.
std::optional<std::string> setAttr(std::string_view value, std::uint32_t& bits) {
  while (!(value = trim(value)).empty()) {
    const std::size_t end = value.find_first_of(" \t");
    const std::string_view word = value.substr(0, end);
    bool known = false;
    for (const AttrName& a : kAttrNames) {
      if (ieq(word, a.name)) {
        bits |= a.mask;
        known = true;
      }
    }
    if (!known) return "unknown attribute '" + std::string(word) + "'";
    // The remainder keeps the blank that separated the words; trim at the top of the loop removes
    // it.
    value = end == std::string_view::npos ? std::string_view() : value.substr(end);
  }
  return std::nullopt;
}

// A number of an address: digits only, and small enough to read back as
// written (the record keeps 16-bit signed parts).
bool addressNumber(std::string_view& s, std::int16_t& out) {
  std::size_t n = 0;
  long v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9' && n < 6) v = v * 10 + (s[n++] - '0');
  if (n == 0 || v > 32767 || (n < s.size() && s[n] >= '0' && s[n] <= '9')) return false;
  out = static_cast<std::int16_t>(v);
  s.remove_prefix(n);
  return true;
}

bool takeChar(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// [zone:]net/node[.point][@domain], every number from 0. Zone and net 0
// are real values here: 0:0/0 is where echomail is addressed, and what a
// message without a known address shows (as 0/0).
std::optional<std::string> setAddress(std::string_view value, address& a, const char* name) {
  // The text before '@' must be consumed completely. The first number is the zone only when a
  // colon follows it; otherwise it is the net, and the zone keeps the value of a default aka.
  // Example: "2:280/464.3@fidonet" gives zone 2, net 280, node 464, point 3 and domain "fidonet";
  // "280/464" gives net 280 and node 464.
  const std::string error = std::string(name) + " is not an address [zone:]net/node[.point][@domain]";
  std::string_view s = value.substr(0, value.find('@'));
  aka k;
  std::int16_t first = 0;
  if (!addressNumber(s, first)) return error;
  if (takeChar(s, ':')) {
    k.zone = first;
    if (!addressNumber(s, k.net)) return error;
  } else {
    k.net = first;
  }
  if (!takeChar(s, '/') || !addressNumber(s, k.node)) return error;
  if (takeChar(s, '.') && !addressNumber(s, k.point)) return error;
  if (!s.empty()) return error;
  std::string_view domain;
  // The domain is everything after the first '@'. A second '@' or a blank in it is rejected, and
  // an '@' with nothing after it is an error rather than "no domain".
  if (const std::size_t at = value.find('@'); at != std::string_view::npos) {
    domain = value.substr(at + 1);
    if (domain.empty() || domain.find_first_of(" \t@") != std::string_view::npos) return error;
    if (domain.size() > kDomainMax)
      return std::string(name) + " has a domain longer than " + std::to_string(kDomainMax) + " characters";
  }
  // a is reset and filled only after every check has passed, so a rejected header leaves the
  // earlier address untouched.
  a = address{};
  a.this_aka = k;
  a.setDomain(domain);
  return std::nullopt;
}

}  // namespace

// Requiring exactly 19 characters, plus a %c that must not match, means sscanf has to return
// exactly 6 conversions. Any trailing text therefore fails.
bool parseDate(std::string_view text, std::tm& t) {
  if (text.size() != 19) return false;
  int y, mo, d, h, mi, s;
  char tail;
  const std::string str(text);
  if (std::sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  // Each field is checked only against a fixed range; the year bounds match the text of the Date
  // error in parsePost.
  if (y < 1980 || y > 2079 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 ||
      h < 0 || mi < 0 || s < 0)
    return false;
  // Zeroing t first means tm_wday, tm_yday and tm_isdst do not carry old values. They are left at
  // zero and not computed.
  t = {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return true;
}

// Both dates start at now, so a post without a Date: header still has them set.
std::optional<std::string> parsePost(std::string_view in, const std::tm& now, MsgRecord& rec) {
  rec.reset();
  rec.written = now;
  rec.arrived = now;
  std::string_view line;
  bool sawBlank = false;
  while (nextLine(in, line)) {
    if (line.empty()) {
      sawBlank = true;
      break;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return "header line without a colon: " + std::string(line);
    const std::string_view key = line.substr(0, colon);
    // The key is not trimmed, so "From :" counts as an unknown header. The value loses its
    // surrounding blanks.
    const std::string_view value = trim(line.substr(colon + 1));
    std::optional<std::string> err;
    if (ieq(key, "From")) {
      err = setText(rec.from, value, "From");
    } else if (ieq(key, "To")) {
      err = setText(rec.to, value, "To");
    } else if (ieq(key, "Subject")) {
      err = setText(rec.subject, value, "Subject");
    } else if (ieq(key, "Orig")) {
      err = setAddress(value, rec.orig, "Orig");
    } else if (ieq(key, "Dest")) {
      err = setAddress(value, rec.dest, "Dest");
    } else if (ieq(key, "Date")) {
      // written takes the given date only when it parses; otherwise the error ends the post.
      if (!parseDate(value, rec.written)) err = "Date must be YYYY-MM-DD HH:MM:SS (1980-2079)";
      rec.arrived = now;
    } else if (ieq(key, "Attr")) {
      err = setAttr(value, rec.attr);
    } else if (ieq(key, "Control")) {
      // The text exactly as given after "Control:" and one blank.
      std::string_view text = line.substr(colon + 1);
      if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      // Each Control header appends one line, starting with a 0x01 byte and ending with LF, in
      // input order; duplicates are kept.
      rec.controlLines.append("\x01" + std::string(text) + "\n");
    } else {
      err = "unknown header '" + std::string(key) + "'";
    }
    if (err) return err;
  }
  if (!sawBlank && !in.empty()) return "missing empty line after the header";
  // The first body line is appended to rec.bodyLines. tail holds the last LINE returned, and each
  // later line goes through its insert, which keeps the input order. Every line gets an LF back,
  // including a last line that had none in the input.
  LINE* tail = nullptr;
  while (nextLine(in, line)) {
    std::string text(line);
    text += '\n';
    tail = tail ? tail->insert(std::move(text)) : rec.bodyLines.append(std::move(text));
  }
  return std::nullopt;
}
