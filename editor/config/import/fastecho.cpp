// FastEcho: one file with a header, extension blocks (addresses, origins),
// node records and area records.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr std::size_t kHeaderSize = 4644;
constexpr std::size_t kBlockHead = 6;
constexpr std::uint16_t kAddressBlock = 7, kOriginBlock = 8;
constexpr std::size_t kAddressEntry = 42, kOriginEntry = 62;
constexpr std::size_t kAreaSize = 190;
constexpr std::size_t kDirSize = 56;  // up to the next header field
// The language text shown when the file is too short or its first 16-bit value is not 6.
constexpr int kTextRevision = 130;

// An address entry of the address block, with its domain; an index past
// the entries gives the first entry of the address list.
address entryAddress(tosser::Bytes entries, std::size_t count, std::size_t index) {
  address a = tosser::tableAddress(entries, 0, kAddressEntry, count, index);
  // The domain is read only for an entry inside both the count and the bytes, from 34 bytes at
  // offset 8 of the entry.
  if (index < count && entries.size() / kAddressEntry > index)
    a.setDomain(tosser::fieldText(entries, index * kAddressEntry + 8, 34));
  return a;
}

}  // namespace

void importFastEcho(const std::string& path, const CfgLine&) {
  std::vector<std::uint8_t> file;
  if (!tosser::readFile(path, file)) return;
  const tosser::Bytes f(file);
  // Nothing is imported then, not even the netmail area.
  if (f.size() < kHeaderSize || tosser::get16(f, 0) != 6) return showFaultText(kTextRevision, {});
  const std::size_t nodeCount = tosser::get16(f, 6);
  const std::size_t areaCount = tosser::get16(f, 8);
  const std::size_t addressCount = tosser::byteAt(f, 3250);
  const std::size_t originCount = tosser::byteAt(f, 3817);
  const std::size_t nodeSize = tosser::get16(f, 4638);
  const std::size_t extSize = tosser::get32(f, 4640);
  const std::string hudsonDir = tosser::fieldText(f, 68, kDirSize);

  // The extension blocks, each one a head and its data, inside the size
  // the header gives them and inside the file.
  tosser::Bytes addresses, origins;
  const tosser::Bytes rest = f.subspan(kHeaderSize);
  const tosser::Bytes ext = rest.first(std::min(rest.size(), extSize));
  // Each block head holds a 16-bit type and a 32-bit size at offset 2; the size is cut to the
  // bytes left, so at never passes ext.size() and the loop stops once fewer than six bytes remain.
  // A later block of the same type replaces an earlier one.
  for (std::size_t at = 0; ext.size() - at >= kBlockHead;) {
    const std::uint16_t type = tosser::get16(ext, at);
    const std::size_t size = std::min<std::size_t>(tosser::get32(ext, at + 2), ext.size() - at - kBlockHead);
    const tosser::Bytes data = ext.subspan(at + kBlockHead, size);
    if (type == kAddressBlock) addresses = data;
    if (type == kOriginBlock) origins = data;
    at += kBlockHead + size;
  }

  address net = entryAddress(addresses, addressCount, 0);
  // The netmail area is added before any area record is read, with the first address entry and the
  // path at header offset 12.
  tosser::addNetmailArea("FastEcho Netmail Area", tosser::fieldText(f, 12, kDirSize), net, '0', false);

  // Summed in 64 bits, so node count times node size from the file cannot overflow; a start at or
  // past the end leaves only the netmail area.
  const std::uint64_t start = kHeaderSize + std::uint64_t{extSize} + std::uint64_t{nodeCount} * nodeSize;
  if (start >= f.size()) return;
  const tosser::Bytes areas = f.subspan(static_cast<std::size_t>(start));
  // Stops at areaCount or at the last whole record, whichever comes first.
  for (std::size_t i = 0; i < areaCount && areas.size() / kAreaSize > i; ++i) {
    const tosser::Bytes r = areas.subspan(i * kAreaSize, kAreaSize);
    // Low four bits give the base, the next four the kind, bits 8 to 12 the origin index; for
    // example 0x0213 gives base 3 (JAM), kind bits 1 (netmail) and origin 2.
    const std::uint16_t options = tosser::get16(r, 62);
    const int base = options & 0x0F;
    const int kindBits = (options >> 4) & 0x0F;
    const std::size_t origin = (options >> 8) & 0x1F;
    int format;
    switch (base) {
      case 0: format = baseformat::kHudson; break;
      case 1: format = baseformat::kFido; break;
      case 2: format = baseformat::kSquish; break;
      case 3: format = baseformat::kJam; break;
      default: continue;  // pass-through (7) and unknown types have no base
    }
    AreaRecord area;
    area.tag = tosser::fieldText(r, 0, 52);
    area.board = static_cast<std::int16_t>(tosser::get16(r, 52));
    area.addr = entryAddress(addresses, addressCount, r[60]);
    const int group = r[61];
    // Group bytes 0 to 25 become 'A' to 'Z', 26 and up become '1' onward, so 27 gives '2'.
    area.group = static_cast<std::int16_t>(group < 26 ? 'A' + group : '1' + (group - 26));
    // Hudson areas share the directory from the header instead of their own path.
    area.path = format == baseformat::kHudson ? hudsonDir : tosser::fieldText(r, 82, 56);
    area.description = tosser::fieldText(r, 138, 52);
    // An origin index outside the count or the origin bytes leaves the area text empty.
    if (origin < originCount && origins.size() / kOriginEntry > origin)
      area.areaText = tosser::fieldText(origins, origin * kOriginEntry, kOriginEntry);
    // Kind bits 0 and 1 give echo and netmail; any other value gives a local area.
    const int kind = kindBits == 0 ? areakind::kEcho : kindBits == 1 ? areakind::kNet : areakind::kLocal;
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    // The record number from 1 stands where text files give a line number.
    tosser::addImportedArea(std::move(area), {path, static_cast<unsigned>(i + 1)});
  }
}
