// Translating texts and messages through a charset map.
#include "editor/config/charmaps.h"

#include "editor/config/utf8mail.h"

namespace {

// What one character becomes: count 0 = it stays, 1 = first, 2 = first
// and second.
struct Result {
  int count = 0;
  char first = 0, second = 0;
};

// Bytes a translation never brings in or takes out: a NUL would end the
// text early in every base, CR and LF would break its lines.
bool isStructural(std::uint8_t c) { return c == 0 || c == '\n' || c == '\r'; }

Result lookup(const CharMap& map, std::uint8_t c) {
  // NUL, CR and LF in the input always pass through unchanged.
  if (isStructural(c)) return {};
  if (map.level == 1) {
    if (c >= 128) return {};
    // Level-1 maps use only b1. Example: 'A' (65) reads entries[131].
    const std::uint8_t b1 = map.b1(c);
    if (isStructural(b1)) return {};
    return {1, static_cast<char>(b1), 0};
  }
  // Level-2 maps leave 7-bit characters alone.
  if (c < 128) return {};
  const std::uint8_t b0 = map.b0(c);
  const std::uint8_t b1 = map.b1(c);
  if (isStructural(b1)) return {};
  if (b0 == 1 && b1 == '?') return {};  // explicitly left as it is
  // A b0 of 0 or 1 means one character, b1. A b0 from 2 to 31 leaves the character as it is. A b0
  // of 32 or more gives two characters, so b0 'a' with b1 'e' turns one character into "ae".
  if (b0 <= 1) return {1, static_cast<char>(b1), 0};
  if (b0 < 32) return {};
  return {2, static_cast<char>(b0), static_cast<char>(b1)};
}

// Translates text; with a limit, the result is cut to limit characters.
void translate(const CharMap& map, std::string& text, std::size_t limit) {
  std::string out;
  // The slack covers a few two-character results; more simply grow the string.
  out.reserve(text.size() + 8);
  for (const char c : text) {
    const Result r = lookup(map, static_cast<std::uint8_t>(c));
    if (r.count == 0) out.push_back(c);
    if (r.count >= 1) out.push_back(r.first);
    if (r.count == 2) out.push_back(r.second);
  }
  // With npos nothing is cut. Example: a 35-character name in which one character becomes two
  // reaches 36 and loses its last character.
  if (out.size() > limit) out.resize(limit);
  text = std::move(out);
}

template <std::size_t N>
void translateField(const CharMap& map, char (&field)[N], std::size_t limit) {
  // The fixed field is copied out as text, translated, and stored back through setField.
  std::string text(fieldView(field));
  translate(map, text, limit);
  setField(field, text);
}

void translateLines(const CharMap& map, const LineList& lines) {
  // Lines starting with byte 1 are control lines and stay untouched.
  for (LINE* p = lines.head(); p; p = p->next)
    if (p->text.empty() || p->text.front() != '\x01') translate(map, p->text, std::string::npos);
}

void translateWith(const CharMap& map, MsgRecord& rec) {
  translateNames(map, rec);
  translateLines(map, rec.extraLines);
  translateLines(map, rec.bodyLines);
}

}  // namespace

void translateText(const CharMap& map, std::string& text) {
  translate(map, text, std::string::npos);
}

void translateLimited(const CharMap& map, std::string& text, std::size_t limit) {
  translate(map, text, limit);
}

void translateNames(const CharMap& map, MsgRecord& rec) {
  translateField(map, rec.from, kMapNameLimit);
  translateField(map, rec.to, kMapNameLimit);
  translateField(map, rec.inetFrom, kMapInetNameLimit);
  translateField(map, rec.subject, kMapSubjectLimit);
}

void ReadTranslation::text(std::string& text) const {
  if (utf8)
    text = utf8ToInternal(text);
  else if (map)
    translateText(*map, text);
}

void ReadTranslation::names(MsgRecord& rec) const {
  if (utf8)
    utf8NamesToInternal(rec);
  else if (map)
    translateNames(*map, rec);
}

ReadTranslation readTranslation(const CharMaps& maps, std::string_view value) {
  ReadTranslation t;
  if (isUtf8Charset(value))
    t.utf8 = true;
  else if (!isDisplayCharset(value))
    t.map = maps.findReadMap(value);
  return t;
}

int translateMsg(const CharMaps& maps, MsgRecord& rec, MapDirection dir) {
  const std::string value(fieldView(rec.charset));
  if (dir == MapDirection::kRead) {
    // A value naming the internal set is fine whatever its level says.
    if (isLocalCharset(value) || isDisplayCharset(value)) return 1;
    const ReadTranslation t = readTranslation(maps, value);
    // No map and no UTF-8 conversion leaves the message untouched and reports 0.
    if (!t) return 0;
    t.names(rec);
    // Uses the same control-line filter as translateLines but goes through t.text, so UTF-8 lines
    // are converted as well.
    for (const LineList* lines : {&rec.extraLines, &rec.bodyLines})
      for (LINE* p = lines->head(); p; p = p->next)
        if (p->text.empty() || p->text.front() != '\x01') t.text(p->text);
    return 1;
  }
  // The PC set, the display code page and UTF-8 are checked before any map lookup, so those names
  // never reach findWriteMap.
  if (isLocalCharset(value)) {
    setField(rec.charset, "IBMPC 2");
    return 1;
  }
  if (isDisplayCharset(value)) {
    setField(rec.charset, kCp866CharsetValue);
    return 1;
  }
  if (isUtf8Charset(value)) {
    messageToUtf8(rec);
    return 1;
  }
  const CharMap* map = maps.findWriteMap(value);
  if (!map) return 0;
  translateWith(*map, rec);
  // Example: target "LATIN-1" with charsetLevel 2 stores "LATIN-1 2"; a target longer than 8
  // characters is cut first.
  setField(rec.charset, map->target.substr(0, charmapfile::kNameSize) + " " +
                            std::to_string(charsetLevel(*map)));
  return 1;
}

// Uses the maps loaded at start-up by loadCharMaps.
int translateMsg(MsgRecord& rec, MapDirection dir) { return translateMsg(charMaps(), rec, dir); }
