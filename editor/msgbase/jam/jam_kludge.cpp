/*
 * Translates between JAM subfields and the control lines of a message's stored-message form, in
 * both directions. subfieldLine turns a subfield id and its data into one line with a fixed prefix
 * and says whether it goes before or after the text. kludgeOf does the reverse: it tries
 * kWritePrefixes in order, then the quoted enclosure form that subfieldLine produces, and
 * otherwise keeps the line as an FTS kludge. enclosureName is shared by both directions, so an
 * enclosure's line and its subfield id always map onto each other. isTrailingKludge is kludgeOf
 * with a check on the resulting id.
 */
#include "editor/msgbase/jam/jam_kludge.h"

#include "editor/msgbase/jam/jam_subfield.h"

namespace jam {
namespace {

namespace sf = JamSubfieldId;

// Only ASCII letters are folded, so "\x01msgid: " matches "\x01MSGID: " while other bytes must
// match exactly.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    unsigned char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

std::string_view toLineEnd(std::string_view s) {
  const auto lf = s.find('\n');
  return lf == std::string_view::npos ? s : s.substr(0, lf);
}

struct Prefix {
  std::string_view text;
  std::uint16_t id;
};

// In matching order; a line matching none is an FTS kludge.
constexpr Prefix kWritePrefixes[] = {
    {"\x01MSGID: ", sf::kMsgId}, {"\x01REPLY: ", sf::kReplyId},
    {"\x01PID: ", sf::kPid},     {"\x01" "FLAGS ", sf::kFlags},
    {"\x01PATH: ", sf::kPath2D}, {"\x01Via ", sf::kTrace},
    {"SEEN-BY: ", sf::kSeenBy2D}, {"\x01TZUTC: ", sf::kTzUtcInfo},
};

// A null result marks an id with no enclosure name; subfieldLine uses that to fall through to its
// generic case.
const char* enclosureName(std::uint16_t id) {
  switch (id) {
    case sf::kEnclFile: return "attach";
    case sf::kEnclFileWAlias: return "alias";
    case sf::kEnclFreq: return "request";
    case sf::kEnclFileWc: return "wildcard";
    case sf::kEnclIndFile: return "indfile";
    case sf::kEmbinDat: return "bin";
    default: return nullptr;
  }
}

// Appends subfield data as line text: it ends at a NUL, CR and LF become
// blanks.
void appendData(std::string& line, std::string_view data) {
  for (char c : data) {
    if (c == '\0') break;
    line.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
}

}  // namespace

// For example, kPath2D with data "1/2 3" gives "\x01PATH: 1/2 3\n" and kAfterText.
LinePlace subfieldLine(std::uint16_t id, std::string_view data, std::string& line) {
  line.clear();
  LinePlace place = LinePlace::kBeforeText;
  switch (id) {
    case sf::kOAddress: case sf::kDAddress: case sf::kSenderName:
    case sf::kReceiverName: case sf::kSubject:
      return LinePlace::kNone;
    case sf::kMsgId: line = "\x01MSGID: "; break;
    case sf::kReplyId: line = "\x01REPLY: "; break;
    case sf::kPid: line = "\x01PID: "; break;
    case sf::kTzUtcInfo: line = "\x01TZUTC: "; break;
    case sf::kTrace: line = "\x01Via "; place = LinePlace::kAfterText; break;
    case sf::kSeenBy2D: line = "SEEN-BY: "; place = LinePlace::kAfterText; break;
    case sf::kPath2D: line = "\x01PATH: "; place = LinePlace::kAfterText; break;
    case sf::kFlags: line = "\x01" "FLAGS "; place = LinePlace::kAfterText; break;
    default:
      if (const char* name = enclosureName(id)) {
        line = "\x01JAM-subfield [";
        line += name;
        line += "]: \"";
        appendData(line, data);
        line += "\"\n";
        return place;
      }
      // Any other id, kFtsKludge included, becomes byte 1 plus its data, so an FTS kludge with
      // data "X: y" reads as "\x01X: y" and kludgeOf turns it back into kFtsKludge.
      line = "\x01";
      break;
  }
  appendData(line, data);
  line += '\n';
  return place;
}

// The enclosure subfield of a line read from one, so that copies keep it:
// "\x01JAM-subfield [name]: \"data\"".
bool enclosureOf(std::string_view line, Kludge& out) {
  constexpr std::string_view kHead = "\x01JAM-subfield [";
  if (!line.starts_with(kHead)) return false;
  // Cutting at the line feed drops the "\n" that subfieldLine appended, so the closing quote is
  // the last character.
  line = toLineEnd(line.substr(kHead.size()));
  for (std::uint16_t id : {sf::kEnclFile, sf::kEnclFileWAlias, sf::kEnclFreq, sf::kEnclFileWc,
                           sf::kEnclIndFile, sf::kEmbinDat}) {
    const std::string_view name = enclosureName(id);
    // With "attach" (6 characters), the rest "attach]: \"f.zip\"" is 16 long: data starts at 6 + 4
    // = 10 and runs 16 - 6 - 5 = 5 bytes, giving "f.zip"; the + 5 still admits empty data
    // "attach]: \"\"".
    if (line.size() >= name.size() + 5 && line.starts_with(name) &&
        line.substr(name.size(), 4) == "]: \"" && line.back() == '"') {
      out = {id, line.substr(name.size() + 4, line.size() - name.size() - 5)};
      return true;
    }
  }
  return false;
}

// The prefixes are tried first and without regard to case; the enclosure head is matched exactly,
// so only a line that no prefix claims can become an enclosure.
Kludge kludgeOf(std::string_view line) {
  for (const auto& p : kWritePrefixes)
    if (startsWithNoCase(line, p.text)) return {p.id, toLineEnd(line.substr(p.text.size()))};
  if (Kludge k{}; enclosureOf(line, k)) return k;
  // Dropping the byte 1 keeps it from doubling when subfieldLine adds its own on reading; a line
  // without it is kept whole.
  if (!line.empty() && line.front() == '\x01') line.remove_prefix(1);
  return {sf::kFtsKludge, toLineEnd(line)};
}

// Because this goes through kludgeOf, lowercase "seen-by: " also counts, and enclosure and FTS
// lines never do.
bool isTrailingKludge(std::string_view line) {
  const std::uint16_t id = kludgeOf(line).id;
  return id == sf::kSeenBy2D || id == sf::kPath2D || id == sf::kTrace || id == sf::kFlags;
}

}  // namespace jam
