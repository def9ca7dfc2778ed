/*
 * Converts between the fixed 190-byte stored header and a MsgRecord. decode takes the NUL-bounded
 * text fields, the text date, the little-endian words and the attribute word. encode zero-fills
 * the buffer and writes the same fields back, clamping text and numbers so each one fits. The
 * attribute word is mapped bit by bit through one table in both directions, so only those 16 flags
 * survive a round trip.
 */
#include "editor/msgbase/fido/fidohdr.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/le.h"
#include "editor/msgbase/msgdate.h"

namespace {

// Stored attribute bit i (0-15) -> record bit.
constexpr std::uint32_t kWordBits[16] = {
    attr::kPvt, attr::kCra, attr::kRcv, attr::kSnt, attr::kFil, attr::kFwd,
    attr::kOrp, attr::kKs,  attr::kLoc, attr::kHld, attr::kDir, attr::kFrq,
    attr::kRrq, attr::kRrc, attr::kArq, attr::kUrq,
};

// Takes bytes up to the first NUL or the field width, so a field filled to its width without a NUL
// is still read whole.
std::string_view textField(std::span<const std::uint8_t> in, std::size_t off, std::size_t len) {
  const char* p = reinterpret_cast<const char*>(in.data() + off);
  std::size_t n = 0;
  while (n < len && p[n]) ++n;
  return {p, n};
}

// atoi over a bounded field: optional blanks, digits; stops at anything else.
int fieldNumber(std::span<const std::uint8_t> s, std::size_t off) {
  // Digits stop being added once v reaches 100000, so a long run of digits cannot overflow int.
  // For example, " 7:" gives 7.
  std::size_t i = off;
  while (i < s.size() && s[i] == ' ') ++i;
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000) v = v * 10 + (s[i++] - '0');
  return v;
}

std::uint16_t link16(std::uint32_t number) {
  // A number that does not fit in 16 bits becomes 0, which is stored as no link.
  return number > 0xFFFF ? 0 : static_cast<std::uint16_t>(number);
}

}  // namespace

std::uint32_t FidoHeader::attrFromWord(std::uint16_t word) {
  std::uint32_t bits = 0;
  // Stored bit i maps to kWordBits[i]. wordFromAttr walks the same table back, dropping record
  // bits that have no stored place.
  for (int i = 0; i < 16; ++i)
    if (word & (1u << i)) bits |= kWordBits[i];
  return bits;
}

std::uint16_t FidoHeader::wordFromAttr(std::uint32_t bits) {
  std::uint16_t word = 0;
  for (int i = 0; i < 16; ++i)
    if (bits & kWordBits[i]) word = static_cast<std::uint16_t>(word | (1u << i));
  return word;
}

void parseFidoDate(std::span<const std::uint8_t> s, std::tm& t) {
  t.tm_mday = fieldNumber(s, 0);
  t.tm_mon = 0;
  if (s.size() >= 6) {
    for (int m = 0; m < 12; ++m) {
      bool same = true;
      for (int k = 0; k < 3; ++k) {
        // OR with 0x20 lowers ASCII letters, so month names match in any case; a name that matches
        // none keeps January.
        const char c = static_cast<char>(s[3 + k] | 0x20);
        if (c != (kMonthNames[m][k] | 0x20)) same = false;
      }
      if (same) {
        t.tm_mon = m;
        break;
      }
    }
  }
  // The fields sit at fixed columns: day at 0, month name at 3, year at 7, hour at 11, minute at
  // 14 and second at 17. Each number stops at its first non-digit.
  t.tm_year = fieldNumber(s, 7) % 100;
  t.tm_hour = fieldNumber(s, 11);
  t.tm_min = fieldNumber(s, 14);
  t.tm_sec = fieldNumber(s, 17);
}

void FidoHeader::decode(std::span<const std::uint8_t> in, MsgRecord& rec) {
  setField(rec.from, textField(in, 0, 36));
  setField(rec.to, textField(in, 36, 36));
  setField(rec.subject, textField(in, 72, 72));
  parseFidoDate(in.subspan(144, 20), rec.written);
  rec.timesRead = le::get16(&in[164]);
  rec.dest.this_aka.node = le::gets16(&in[166]);
  rec.orig.this_aka.node = le::gets16(&in[168]);
  rec.cost = le::get16(&in[170]);
  rec.orig.this_aka.net = le::gets16(&in[172]);
  rec.dest.this_aka.net = le::gets16(&in[174]);
  unpackDosDateTime(le::get16(&in[180]), le::get16(&in[182]), rec.arrived);
  rec.arrivedValid = 0;
  rec.replyTo = le::get16(&in[184]);
  const std::uint16_t word = le::get16(&in[kAttrOffset]);
  rec.attr = attrFromWord(word);
  // Unsent is derived: it is set on a local message that is neither sent nor received.
  if ((rec.attr & attr::kLoc) && !(rec.attr & (attr::kSnt | attr::kRcv))) rec.attr |= attr::kUns;
  // Only the first reply link has a place in this header.
  rec.replies[0] = le::get16(&in[188]);
}

void FidoHeader::encode(const MsgRecord& rec, std::span<std::uint8_t> out) {
  // Zero-filling first pads the text fields with NULs and leaves bytes 176 to 179 at zero.
  std::memset(out.data(), 0, kSize);
  auto putText = [&](std::size_t off, std::size_t width, std::string_view s) {
    // At most width minus 1 bytes are copied, so a NUL always ends the field. A 40-character name
    // keeps 35.
    const std::size_t n = s.size() < width - 1 ? s.size() : width - 1;
    std::memcpy(&out[off], s.data(), n);
  };
  putText(0, 36, fieldView(rec.from));
  putText(36, 36, fieldView(rec.to));
  putText(72, 72, fieldView(rec.subject));
  const std::tm& w = rec.written;
  // A month outside 0 to 11 falls back to the first name.
  const int mon = (w.tm_mon >= 0 && w.tm_mon < 12) ? w.tm_mon : 0;
  char date[32];
  // Each number is taken mod 100, so the text is at most 19 characters plus a NUL and fits the
  // 20-byte field.
  std::snprintf(date, sizeof date, "%2.2u %3.3s %2.2u  %2.2u:%2.2u:%2.2u",
                static_cast<unsigned>(w.tm_mday) % 100u, kMonthNames[mon],
                static_cast<unsigned>(fullYear(w.tm_year) % 100),
                static_cast<unsigned>(w.tm_hour) % 100u, static_cast<unsigned>(w.tm_min) % 100u,
                static_cast<unsigned>(w.tm_sec) % 100u);
  putText(144, 20, date);
  le::put16(&out[164], rec.timesRead);
  le::put16(&out[166], static_cast<std::uint16_t>(rec.dest.this_aka.node));
  le::put16(&out[168], static_cast<std::uint16_t>(rec.orig.this_aka.node));
  le::put16(&out[170], rec.cost);
  le::put16(&out[172], static_cast<std::uint16_t>(rec.orig.this_aka.net));
  le::put16(&out[174], static_cast<std::uint16_t>(rec.dest.this_aka.net));
  std::tm a = rec.arrived;
  // Seconds are dropped before the arrival time is packed.
  a.tm_sec = 0;
  le::put16(&out[180], packDosDate(a));
  le::put16(&out[182], packDosTime(a));
  le::put16(&out[184], link16(rec.replyTo));
  le::put16(&out[kAttrOffset], wordFromAttr(rec.attr));
  le::put16(&out[188], link16(rec.replies[0]));
}
