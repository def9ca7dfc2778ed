/*
 * Converts between UTF-8 and the internal code page. Reading decodes each multibyte sequence and
 * looks for a code-page glyph through unicodeToCp437. Failing that, it binary-searches the sorted
 * replacement table; what is still left is dropped if invisible, otherwise it becomes "?". Writing
 * maps each byte of 80h and above through cp437ToUtf8 and stops before the first piece that would
 * pass the limit. The record helpers apply both directions to fixed char fields through fieldView
 * and setField, and to the line lists.
 */
#include "editor/config/utf8mail.h"

#include <algorithm>
#include <iterator>

#include "common/codepage.h"
#include "common/strutil.h"
#include "editor/config/charmaps.h"
#include "editor/config/values.h"
#include "editor/tui/cp437.h"

namespace {

struct Replacement {
  char32_t code;
  const char* text;
};

constexpr Replacement kReplacements[] = {
#include "data/utf8repl.inc"
};

// lower_bound in replacementOf needs this order; an unsorted table stops the build.
static_assert(std::is_sorted(std::begin(kReplacements), std::end(kReplacements),
                             [](const Replacement& a, const Replacement& b) { return a.code < b.code; }),
              "the replacement table must be sorted by code point");

const char* replacementOf(char32_t u) {
  // Finds the first entry whose code is not below u; null unless that entry's code equals u
  // exactly.
  const auto it = std::lower_bound(std::begin(kReplacements), std::end(kReplacements), u,
                                   [](const Replacement& r, char32_t c) { return r.code < c; });
  return it != std::end(kReplacements) && it->code == u ? it->text : nullptr;
}

// Characters that show nothing: the byte-order mark, zero-width spaces and
// joiners, and combining accents (a decomposed letter keeps its base).
bool isInvisible(char32_t u) {
  // Dropping combining marks turns "e" followed by U+0301 into plain "e", since the base letter
  // arrives as its own character.
  return u == 0xFEFF || (u >= 0x200B && u <= 0x200D) || u == 0x2060 || (u >= 0x0300 && u <= 0x036F);
}

template <std::size_t N>
void fieldToInternal(char (&field)[N], std::size_t limit) {
  setField(field, utf8ToInternal(fieldView(field), limit));
}

template <std::size_t N>
void fieldToUtf8(char (&field)[N], std::size_t limit) {
  setField(field, internalToUtf8(fieldView(field), limit));
}

void linesToUtf8(const LineList& lines) {
  for (LINE* p = lines.head(); p; p = p->next)
    if (p->text.empty() || p->text.front() != '\x01') p->text = internalToUtf8(p->text);
}

}  // namespace

bool isUtf8Charset(std::string_view value) {
  const std::string_view name = firstWord(value);
  return iequals(name, "UTF-8") || iequals(name, "UTF8");
}

bool isDisplayCharset(std::string_view value) {
  // Outside code page 866 no charset counts as already internal.
  if (displayCodePage() != CodePage::k866) return false;
  const std::string_view name = firstWord(value);
  return iequals(name, "CP866") || iequals(name, "+7_FIDO") || iequals(name, "RUSSIAN");
}

std::string utf8ToInternal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // ASCII, control bytes included, is copied unchanged without decoding.
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      ++i;
      continue;
    }
    char32_t u = 0;
    const std::size_t n = tui::decodeUtf8(text, i, u);
    // n of 0 means no valid sequence starts at i; only that one byte is copied, and decoding is
    // tried again at the next byte.
    if (n == 0) {  // not UTF-8 here: the byte as it stands
      out += c;
      ++i;
      continue;
    }
    i += n;
    // A glyph of the control range (the arrows and markers of 01h-1Fh)
    // would put a control byte into the text: such characters take their
    // replacement instead.
    if (const int b = tui::unicodeToCp437(u); b >= 0x20) {
      out += static_cast<char>(b);
    } else if (const char* r = replacementOf(u)) {
      out += r;
    } else if (!isInvisible(u)) {
      out += '?';
    }
  }
  return out;
}

std::string utf8ToInternal(std::string_view text, std::size_t limit) {
  std::string out = utf8ToInternal(text);
  // The limit counts output bytes, so a two-character replacement can be cut after its first
  // character.
  if (out.size() > limit) out.resize(limit);
  return out;
}

// npos means no limit.
std::string internalToUtf8(std::string_view text) { return internalToUtf8(text, std::string::npos); }

std::string internalToUtf8(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    const std::string_view piece = b < 0x80 ? std::string_view(&c, 1) : tui::cp437ToUtf8(b);
    // break, not skip: with limit 35, 34 bytes written and a two-byte piece next, the text ends at
    // 34.
    if (out.size() + piece.size() > limit) break;
    out += piece;
  }
  return out;
}

void utf8NamesToInternal(MsgRecord& rec) {
  fieldToInternal(rec.from, kMapNameLimit);
  fieldToInternal(rec.to, kMapNameLimit);
  fieldToInternal(rec.inetFrom, kMapInetNameLimit);
  fieldToInternal(rec.subject, kMapSubjectLimit);
}

void messageToUtf8(MsgRecord& rec) {
  fieldToUtf8(rec.from, kMapNameLimit);
  fieldToUtf8(rec.to, kMapNameLimit);
  fieldToUtf8(rec.inetFrom, kMapInetNameLimit);
  fieldToUtf8(rec.subject, kMapSubjectLimit);
  linesToUtf8(rec.extraLines);
  linesToUtf8(rec.bodyLines);
  // The charset is set last, after every field and line has been converted.
  setField(rec.charset, kUtf8CharsetValue);
}
