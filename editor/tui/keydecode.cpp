// Decoding of terminal input: single bytes, ESC prefixes, CSI and SS3
// sequences of xterm, VT220, rxvt and the Linux console, and UTF-8.
#include "editor/tui/keydecode.h"

#include <array>

#include "editor/tui/cp437.h"
#include "editor/tui/keynames.h"

namespace tui {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Modifier bits of xterm's parameter (value - 1).
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;

// The code of a named key under a modifier mask: Alt wins over Ctrl over Shift.
std::uint16_t modified(int nameIndex, unsigned mask) {
  const auto& codes = keyNames()[static_cast<std::size_t>(nameIndex)].codes;
  if (mask & kAlt) return codes[kModAlt];
  if (mask & kCtrl) return codes[kModCtrl];
  if (mask & kShift) return codes[kModShift];
  return codes[kModNone];
}

// The Alt code of a key that arrived behind an extra ESC (Alt wins over Shift).
std::uint16_t withAlt(std::uint16_t key) {
  for (const auto& k : keyNames())
    if (k.codes[kModNone] == key || k.codes[kModShift] == key) return k.codes[kModAlt];
  return key;
}

// Keys of the VT220 "CSI n ~" numbers; -1 where there is none.
int tildeKey(unsigned n) {
  switch (n) {
    case 1: case 7: return kKeyHome;
    case 2: return kKeyIns;
    case 3: return kKeyDel;
    case 4: case 8: return kKeyEnd;
    case 5: return kKeyPgUp;
    case 6: return kKeyPgDn;
    case 11: case 12: case 13: case 14: case 15: return kKeyF1 + static_cast<int>(n - 11);
    case 17: case 18: case 19: case 20: case 21: return kKeyF1 + 5 + static_cast<int>(n - 17);
    case 23: case 24: return kKeyF1 + 10 + static_cast<int>(n - 23);
    default: return -1;
  }
}

// Keys of the final letters of cursor and function key sequences; -1 where none.
int letterKey(std::uint8_t final) {
  switch (final) {
    case 'A': case 'a': return kKeyUp;
    case 'B': case 'b': return kKeyDown;
    case 'C': case 'c': return kKeyRight;
    case 'D': case 'd': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': case 'Q': case 'R': case 'S': return kKeyF1 + (final - 'P');
    default: return -1;
  }
}

// A key given as a character and modifiers (xterm's modifyOtherKeys and "CSI u").
std::uint16_t extendedKey(unsigned k, unsigned mask) {
  switch (k) {
    case 13: return modified(kKeyEnter, mask);
    case 9: return modified(kKeyTab, mask);
    case 8: case 127: return modified(kKeyBack, mask);
    case 27: return modified(kKeyEsc, mask);
    case 32: return kbSpace;
    default: break;
  }
  if (k < 0x20) return 0;
  if (k < 0x7F) {
    auto c = static_cast<std::uint8_t>(k);
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if ((mask & kAlt) && altCodeOfChar(c) != 0) return altCodeOfChar(c);
    if ((mask & kCtrl) && letter) return ctrlCodeOfLetter(c);
    if ((mask & kShift) && letter) c = static_cast<std::uint8_t>(c & ~0x20);
    return printableKeyCode(c);
  }
  const int b = unicodeToCp437(static_cast<char32_t>(k));
  return b >= 0x80 ? static_cast<std::uint16_t>(b) : 0;
}

// Numeric parameters of a sequence; a sub-parameter after ':' is ignored.
struct Params {
  std::array<unsigned, 4> v{};
  std::size_t count = 0;
  bool priv = false;  // starts with '<', '=', '>' or '?': a report, never a key

  unsigned at(std::size_t i, unsigned dflt) const { return i < count && v[i] ? v[i] : dflt; }
  unsigned mask(std::size_t i) const { return at(i, 1) - 1; }
};

Params parseParams(std::string_view p) {
  Params out;
  if (!p.empty() && p[0] >= '<') out.priv = true;
  if (p.empty()) return out;
  bool sub = false;
  out.count = 1;
  for (char c : p) {
    if (c == ';') {
      sub = false;
      if (out.count < out.v.size()) ++out.count;
      else return out;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      unsigned& n = out.v[out.count - 1];
      if (n < 100000) n = n * 10 + static_cast<unsigned>(c - '0');
    }
  }
  return out;
}

// The key of a complete CSI sequence, 0 when it is not one.
std::uint16_t csiKey(const Params& p, bool intermediates, std::uint8_t final) {
  if (p.priv || intermediates) return 0;
  switch (final) {
    case '~': case '^': case '$': case '@': {
      if (final == '~' && p.at(0, 0) == 27 && p.count >= 3) return extendedKey(p.at(2, 0), p.mask(1));
      const int k = tildeKey(p.at(0, 0));
      if (k < 0) return 0;
      unsigned mask = p.mask(1);
      if (final == '^') mask = kCtrl;
      if (final == '$') mask = kShift;
      if (final == '@') mask = kCtrl | kShift;
      return modified(k, mask);
    }
    case 'Z': return kbShiftTab;
    case 'u': return extendedKey(p.at(0, 0), p.mask(1));
    case 'a': case 'b': case 'c': case 'd': return modified(letterKey(final), kShift);
    case 'P': case 'Q': case 'R': case 'S':
      if (p.count == 0) return 0;  // "CSI P" alone is no key
      [[fallthrough]];
    default: {
      const int k = letterKey(final);
      return k < 0 ? 0 : modified(k, p.mask(1));
    }
  }
}

// The key of a complete SS3 sequence (ESC O ...), 0 when it is not one.
std::uint16_t ss3Key(const Params& p, std::uint8_t final) {
  constexpr std::string_view kPad = "pqrstuvwxy";  // application keypad 0..9
  if (final >= 'p' && final <= 'y') return printableKeyCode(static_cast<std::uint8_t>('0' + kPad.find(static_cast<char>(final))));
  switch (final) {
    case 'M': return kbEnter;
    case 'j': return printableKeyCode('*');
    case 'k': return printableKeyCode('+');
    case 'm': return printableKeyCode('-');
    case 'n': return printableKeyCode('.');
    case 'o': return printableKeyCode('/');
    case 'X': return printableKeyCode('=');
    case 'a': case 'b': case 'c': case 'd': return modified(letterKey(final), kCtrl);
    default: break;
  }
  const int k = letterKey(final);
  if (k < 0) return 0;
  // Old xterms send the modifier as the only parameter ("ESC O 5 P").
  return modified(k, p.count >= 2 ? p.mask(1) : p.mask(0));
}

// Matches a CSI or SS3 sequence whose introducer ends before index start.
Match matchSequence(std::string_view s, std::size_t start, bool ss3, std::uint16_t& key,
                    std::size_t& used) {
  std::size_t i = start;
  bool inter = false;
  bool number = false;  // only digits so far
  for (; i < s.size(); ++i) {
    const std::uint8_t c = static_cast<std::uint8_t>(s[i]);
    // rxvt ends Shift with an editing key by "$" ("CSI 2 $"), which is an
    // intermediate byte by the standard; behind a lone number it is the final,
    // or the key after it would be taken as the final and lost.
    if (c == '$' && number && !ss3) break;
    number = (c >= '0' && c <= '9') && (i == start || number);
    if (c >= 0x30 && c <= 0x3F && !inter) continue;
    if (c >= 0x20 && c <= 0x2F) { inter = true; continue; }
    if (c >= 0x40 && c <= 0x7E) break;
    // A control byte inside: the sequence was cut off. Drop what came so far.
    used = i;
    key = 0;
    return Match::kComplete;
  }
  if (i == s.size()) {
    if (s.size() > kMaxSequence) { used = s.size(); key = 0; return Match::kComplete; }
    return Match::kPartial;
  }
  const auto final = static_cast<std::uint8_t>(s[i]);
  const Params p = parseParams(s.substr(start, i - start));
  used = i + 1;
  key = ss3 ? (p.priv || inter ? 0 : ss3Key(p, final)) : csiKey(p, inter, final);
  return Match::kComplete;
}

Match matchEscape(std::string_view s, std::uint16_t& key, std::size_t& used, std::uint8_t erase,
                  bool utf8) {
  if (s.size() == 1) return Match::kPartial;
  const std::uint8_t c = static_cast<std::uint8_t>(s[1]);
  if (c == '[') {
    if (s.size() == 2) return Match::kPartial;
    if (s[2] == '[') {  // Linux console F1..F5: ESC [ [ A .. E
      if (s.size() == 3) return Match::kPartial;
      const std::uint8_t f = static_cast<std::uint8_t>(s[3]);
      key = f >= 'A' && f <= 'E' ? keyNames()[kKeyF1 + (f - 'A')].codes[kModNone] : 0;
      used = 4;
      return Match::kComplete;
    }
    if (s[2] == 'M') {  // an X10 mouse report carries three raw bytes
      if (s.size() < 6) return Match::kPartial;
      key = 0;
      used = 6;
      return Match::kComplete;
    }
    return matchSequence(s, 2, false, key, used);
  }
  if (c == 'O') {
    if (s.size() == 2) return Match::kPartial;
    const Match m = matchSequence(s, 2, true, key, used);
    if (m == Match::kComplete && used == 2) {  // ESC O and a control byte: Alt-O
      key = altCodeOfChar('O');
    }
    return m;
  }
  if (c == kEsc) {
    // rxvt sends Alt with cursor keys as an extra ESC in front.
    if (s.size() == 2) return Match::kPartial;
    if (s[2] == '[' || s[2] == 'O') {
      const Match m = matchKey(s.substr(1), key, used, erase, utf8);
      if (m == Match::kComplete) {
        key = key ? withAlt(key) : 0;
        ++used;
      }
      return m;
    }
    key = kbAltEsc;
    used = 2;
    return Match::kComplete;
  }
  used = 2;
  switch (c) {
    case 0x0D: key = 0x1C00; return Match::kComplete;
    case 0x7F: case 0x08: key = 0x0800; return Match::kComplete;
    case 0x09: key = 0xA500; return Match::kComplete;
    case 0x20: key = kbSpace; return Match::kComplete;
    default: break;
  }
  const bool alnum = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  if (alnum || c == '-' || c == '=') {
    key = altCodeOfChar(c);
    return Match::kComplete;
  }
  key = kbEsc;  // ESC before anything else is Esc, and the byte is a key of its own
  used = 1;
  return Match::kComplete;
}

Match matchUtf8(std::string_view s, std::uint16_t& key, std::size_t& used) {
  const std::uint8_t lead = static_cast<std::uint8_t>(s[0]);
  std::size_t n;
  char32_t u;
  if (lead >= 0xC2 && lead <= 0xDF) { n = 2; u = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { n = 3; u = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { n = 4; u = lead & 0x07; }
  else { key = 0; used = 1; return Match::kComplete; }
  for (std::size_t k = 1; k < n; ++k) {
    if (k == s.size()) return Match::kPartial;
    const std::uint8_t d = static_cast<std::uint8_t>(s[k]);
    if ((d & 0xC0) != 0x80) { key = 0; used = k; return Match::kComplete; }
    u = (u << 6) | (d & 0x3F);
  }
  used = n;
  // Glyphs of the control range are not typed characters: ignore them with
  // everything the code page lacks.
  const int b = unicodeToCp437(u);
  key = b >= 0x80 ? static_cast<std::uint16_t>(b) : 0;
  return Match::kComplete;
}

// What a partial sequence means when nothing more arrives.
void resolveTimeout(std::string_view s, std::uint16_t& key, std::size_t& used) {
  used = s.size();
  key = 0;
  if (s[0] != kEsc) return;  // a cut UTF-8 character is dropped
  if (s.size() == 1 || (s.size() == 2 && s[1] == '[')) {
    key = kbEsc;
    used = 1;
  } else if (s.size() == 2 && s[1] == 'O') {
    key = altCodeOfChar('O');
  } else if (s.size() == 2 && s[1] == kEsc) {
    key = kbAltEsc;
  }
}

}  // namespace

int StringByteSource::get(int) {
  if (!pushed_.empty()) {
    const int b = static_cast<std::uint8_t>(pushed_.back());
    pushed_.pop_back();
    return b;
  }
  if (pos_ < bytes_.size()) return static_cast<std::uint8_t>(bytes_[pos_++]);
  return kTimeout;
}

Match matchKey(std::string_view s, std::uint16_t& key, std::size_t& used, std::uint8_t erase,
               bool utf8) {
  key = 0;
  used = 0;
  if (s.empty()) return Match::kNone;
  const std::uint8_t b = static_cast<std::uint8_t>(s[0]);
  used = 1;
  if (b == kEsc) return matchEscape(s, key, used, erase, utf8);
  if (b >= 0x80) {
    if (utf8) return matchUtf8(s, key, used);
    key = b;
    return Match::kComplete;
  }
  switch (b) {
    case 0x0D: key = kbEnter; break;
    case 0x09: key = kbTab; break;
    case 0x7F: key = kbBack; break;
    case 0x08: key = erase == 0x08 ? std::uint16_t{kbBack} : ctrlCodeOfLetter('H'); break;
    case 0x0A: key = kbCtrlEnter; break;
    case 0x00: key = 0x0300; break;  // Ctrl-@ / Ctrl-Space
    case 0x1C: key = 0x2B1C; break;
    case 0x1D: key = 0x1B1D; break;
    case 0x1E: key = 0x071E; break;
    case 0x1F: key = 0x0C1F; break;
    default:
      key = b < 0x20 ? ctrlCodeOfLetter(static_cast<std::uint8_t>('A' + b - 1)) : printableKeyCode(b);
      break;
  }
  return Match::kComplete;
}

int KeyDecoder::next(int waitMs) {
  int b = src_.get(waitMs);
  std::string pending;
  for (;;) {
    if (b == ByteSource::kEof) return kGone;
    if (b < 0) return kNoKey;
    if (discarding_) {
      // The tail of an over-long sequence: parameters up to the final byte.
      if (b >= 0x20 && b <= 0x7E) {
        discarding_ = b < 0x40;
        b = src_.get(0);
        continue;
      }
      discarding_ = false;
    }
    pending += static_cast<char>(b);
    std::uint16_t key = 0;
    std::size_t used = 0;
    Match m = matchKey(pending, key, used, eraseChar_, utf8_);
    while (m == Match::kPartial) {
      do b = src_.get(escTimeoutMs_); while (b == ByteSource::kWakeup);
      if (b < 0) {
        // The source keeps reporting the end, so the next call sees it.
        resolveTimeout(pending, key, used);
        break;
      }
      pending += static_cast<char>(b);
      m = matchKey(pending, key, used, eraseChar_, utf8_);
    }
    if (used == 0) used = 1;
    for (std::size_t i = pending.size(); i > used; --i)
      src_.unget(static_cast<std::uint8_t>(pending[i - 1]));
    if (key != 0) return key;
    if (used > kMaxSequence) discarding_ = true;
    // A swallowed sequence: look for a key that may follow, without waiting.
    pending.clear();
    b = src_.get(0);
  }
}

}  // namespace tui
