/*
 * Decodes a Version 7 .dat record: a fixed part with the address, flags, modem type, baud byte and
 * field lengths, then the phone and password bytes, then a packed text. unpackV7 turns the packed
 * bytes into characters three per 16-bit word, and decodeV7Record cuts board, sysop and city from
 * that text by their stored lengths. It also reads an eight-digit hex .dtp offset that follows
 * them. Fields running past the given bytes come out shorter rather than failing the decode.
 */
#include "editor/nodelist/v7/v7record.h"

#include <algorithm>

#include "common/le.h"
#include "editor/nodelist/entry.h"

namespace nodelist {

namespace {

// The part of bytes from at, n bytes long, as far as bytes reach.
std::span<const std::uint8_t> part(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n) {
  if (at >= bytes.size()) return {};
  return bytes.subspan(at, std::min(n, bytes.size() - at));
}

std::string_view text(std::span<const std::uint8_t> p) {
  return std::string_view(reinterpret_cast<const char*>(p.data()), p.size());
}

std::string_view sub(std::string_view s, std::size_t at, std::size_t n) {
  return at >= s.size() ? std::string_view() : s.substr(at, n);
}

std::optional<std::uint32_t> hexOffset(std::string_view digits) {
  // Takes exactly eight digits, 0–9 or uppercase A–F: "0000012A" gives 298; fewer digits or any
  // other character give none.
  if (digits.size() < 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : digits.substr(0, 8)) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}

}  // namespace

std::string unpackV7(std::span<const std::uint8_t> packed) {
  std::string out;
  out.reserve(packed.size() / 2 * 3);
  // A trailing odd byte is ignored.
  for (std::size_t i = 0; i + 1 < packed.size(); i += 2) {
    const std::uint16_t w = le::get16(packed.data() + i);
    // w / 1600 reaches 40 for words above 63999: no character of the
    // alphabet, shown as a blank.
    for (unsigned idx : {w / 1600u, w / 40u % 40u, w % 40u})
      out += idx < kV7Alphabet.size() ? kV7Alphabet[idx] : ' ';
  }
  return out;
}

bool decodeV7Record(std::span<const std::uint8_t> bytes, V7Record& out) {
  out = V7Record{};
  if (bytes.size() < kV7Fixed) return false;
  const std::uint8_t* p = bytes.data();
  out.address = {le::gets16(p), le::gets16(p + 2), le::gets16(p + 4), 0};
  out.nodeFlags = le::get16(p + 12);
  // The point field is read only when the point flag is set; otherwise the point stays 0.
  if (out.nodeFlags & kV7PointFlag) out.address.point = le::gets16(p + 6);
  out.modemType = p[14];
  const std::size_t phoneLen = p[15], passwordLen = p[16], boardLen = p[17], sysopLen = p[18], cityLen = p[19],
                    packLen = p[20];
  // The baud byte counts steps of 300, so 8 gives 2400.
  out.baud = std::uint32_t{p[21]} * 300;
  std::size_t at = kV7Fixed;
  out.phone = cut(text(part(bytes, at, phoneLen)), kPhoneMax);
  at += phoneLen;
  out.password = std::string(text(part(bytes, at, passwordLen)));
  at += passwordLen;
  // Board, sysop and city lie end to end in the unpacked text, each taken by its stored length.
  const std::string unpacked = unpackV7(part(bytes, at, packLen));
  out.board = cut(sub(unpacked, 0, boardLen), kSystemMax);
  out.sysop = cut(sub(unpacked, boardLen, sysopLen), kSysopMax);
  out.city = cut(sub(unpacked, boardLen + sysopLen, cityLen), kLocationMax);
  // The eight characters right after the city hold the .dtp offset, when they form a valid hex
  // number.
  out.dtpOffset = hexOffset(sub(unpacked, boardLen + sysopLen + cityLen, 8));
  return true;
}

}  // namespace nodelist
