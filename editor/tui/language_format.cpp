/*
 * Converts the language file header to and from its fixed byte layout and computes the file's
 * checksum. decode and encodeTo read and write each field at a fixed offset, and buildLanguageFile
 * uses them and the CRC helpers to make a complete image under the same scheme loadFile verifies:
 * a register seeded with the stamp bytes, then updated with every text's bytes.
 */
#include "editor/tui/language_format.h"

#include <algorithm>
#include <cassert>

#include "common/crc.h"
#include "common/le.h"


bool LanguageHeader::decode(std::span<const std::uint8_t> in, LanguageHeader& out) {
  if (in.size() < kSize) return false;
  // The first 8 bytes are copied verbatim so encodeTo can write them back unchanged.
  std::copy_n(in.begin(), out.reserved.size(), out.reserved.begin());
  // Read as signed, so a stored value of 0xFFFF decodes to -1 and cannot pass the revision check.
  out.revision = le::gets16(&in[8]);
  std::copy_n(in.begin() + kPaletteOffset, kPaletteSize, out.palette.begin());
  out.stamp = le::get32(&in[138]);
  out.checksum = le::get32(&in[142]);
  return true;
}

void LanguageHeader::encodeTo(std::span<std::uint8_t, kSize> out) const {
  std::copy(reserved.begin(), reserved.end(), out.begin());
  le::put16(&out[8], static_cast<std::uint16_t>(revision));
  std::copy(palette.begin(), palette.end(), out.begin() + kPaletteOffset);
  le::put32(&out[138], stamp);
  le::put32(&out[142], checksum);
}

std::uint32_t languageCrcUpdate(std::uint32_t reg, std::span<const std::uint8_t> bytes) {
  return crc32Update(reg, bytes);
}

std::uint32_t languageStampCrc(std::uint32_t stamp) {
  std::uint8_t bytes[4];
  le::put32(bytes, stamp);
  // Starting the register from the stamp bytes ties the checksum to the stamp: a new stamp needs a
  // new checksum even for the same texts.
  return languageCrcUpdate(0xFFFFFFFFu, bytes);
}

std::vector<std::uint8_t> buildLanguageFile(
    const std::array<std::uint8_t, LanguageHeader::kPaletteSize>& palette,
    std::span<const std::string> texts, std::uint32_t stamp) {
  LanguageHeader header;
  header.palette = palette;
  header.stamp = stamp;
  std::uint32_t crc = languageStampCrc(stamp);
  // Header space is reserved first and filled in last, once the checksum over all texts is known.
  std::vector<std::uint8_t> file(LanguageHeader::kSize);
  for (const std::string& text : texts) {
    assert(text.size() <= kMaxLanguageText);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // If a longer text gets past the assertion, it is cut to 249 bytes and only the kept bytes are
    // checksummed, so the image still passes loadFile's check.
    const std::size_t len = std::min(text.size(), kMaxLanguageText);
    file.push_back(static_cast<std::uint8_t>(len));
    file.insert(file.end(), bytes, bytes + len);
    crc = languageCrcUpdate(crc, {bytes, len});
  }
  header.checksum = crc;
  header.encodeTo(std::span<std::uint8_t, LanguageHeader::kSize>(file.data(), LanguageHeader::kSize));
  return file;
}
