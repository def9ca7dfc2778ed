// IMail: imail.cfg (layout D) or imail.cf (layouts A to C), and the area
// records of imail.ar or mailarea.dat.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/filutil.h"
#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Picks one of four known IMail layouts from the version byte of imail.cfg or imail.cf, adds the
// netmail area, then walks that layout's area file. The Layout table supplies every field offset,
// so addRecord reads a record the same way for all layouts. A Tables bundle carries the setup
// bytes, Hudson directory and address count that addRecord needs. Layouts A to C store fixed
// records, each followed by a gap. Layout D stores entries after a 512-byte header, each with a
// 10-byte head and followed by a variable run of connection entries.
constexpr int kTextRevision = 131;
constexpr std::size_t kDirSize = 80;
constexpr std::size_t kAddressSize = 8;
constexpr std::size_t kAddressCount = 32;  // the akas IMail keeps

// Where a layout keeps its fields.
struct Layout {
  unsigned char version;
  std::size_t configSize, netmailDir, hudsonDir, addresses;
  const char* areaFile;
  std::size_t recordRead, recordSkip;  // A to C: read, then skipped
  // These are offsets inside an area record. Each text field's size is the distance to the next
  // field, so tag, desc, origin and group must stay in increasing order.
  std::size_t tag, desc, origin, group, addressIndex, type, board, path, options;
};

constexpr Layout kLayouts[] = {
    {75, 12632, 9001, 9401, 33, "imail.ar", 352, 1876, 0, 51, 112, 176, 177, 228, 229, 230, 310},
    {85, 12369, 8997, 9557, 39, "imail.ar", 336, 4272, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {87, 12800, 8997, 9557, 39, "imail.ar", 336, 4272, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {88, 13312, 8997, 9557, 39, "mailarea.dat", 697, 0, 1, 52, 113, 191, 192, 243, 244, 245, 325},
};
// This is the index of the only layout read from imail.cfg; the other three are read from
// imail.cf.
constexpr std::size_t kLayoutD = 3;
constexpr std::size_t kDataStart = 512, kEntryHead = 10, kConnections = 440, kConnectionSize = 9;
constexpr std::uint16_t kEntryMark = 0xFAFA;

// Byte 0 must be 1 and byte 1 must match a layout's version. The file name must agree as well:
// version 88 is accepted only from imail.cfg, and 75, 85 and 87 only from imail.cf. Otherwise null
// is returned.
const Layout* layoutOf(tosser::Bytes cfg, bool newName) {
  if (tosser::byteAt(cfg, 0) != 1) return nullptr;
  for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
    if (kLayouts[i].version == tosser::byteAt(cfg, 1) && (i == kLayoutD) == newName) return &kLayouts[i];
  }
  return nullptr;
}

struct Tables {
  tosser::Bytes cfg;
  const Layout* layout;
  std::string hudsonDir;
  std::size_t addressCount;
};

void addRecord(const Tables& t, tosser::Bytes r, const tosser::Source& from) {
  const Layout& l = *t.layout;
  // A record with option bit 0x20 set is dropped before anything else is read.
  if (tosser::byteAt(r, l.options) & 0x20) return;
  const int type = tosser::byteAt(r, l.type);
  int format;
  // The low nibble chooses the base and the high nibble the kind, so 0x84 is a JAM echo area. A
  // high nibble outside 8 to A leaves kind 0.
  switch (type & 0x0F) {
    case 1: format = baseformat::kFido; break;
    case 2: format = baseformat::kSquish; break;
    case 3: format = baseformat::kHudson; break;
    case 4: format = baseformat::kJam; break;
    default: return;  // 15: pass-through; anything else has no base either
  }
  int kind = 0;
  if (type >= 0x80 && type <= 0x8F) kind = areakind::kEcho;
  if (type >= 0x90 && type <= 0x9F) kind = areakind::kLocal;
  if (type >= 0xA0 && type <= 0xAF) kind = areakind::kNet;
  AreaRecord area;
  area.tag = tosser::fieldText(r, l.tag, l.desc - l.tag);
  area.description = tosser::fieldText(r, l.desc, l.origin - l.desc);
  area.areaText = tosser::fieldText(r, l.origin, l.group - l.origin);
  area.group = tosser::byteAt(r, l.group);
  // IMail keeps the group as a byte value rather than a letter, so the area is flagged as having a
  // numeric group.
  area.flags = areaflag::kNumericGroup;
  area.addr = tosser::tableAddress(t.cfg, l.addresses, kAddressSize, t.addressCount, tosser::byteAt(r, l.addressIndex));
  area.board = tosser::byteAt(r, l.board);
  area.path = format == baseformat::kHudson ? t.hudsonDir : tosser::fieldText(r, l.path, kDirSize);
  area.type = static_cast<std::uint8_t>(kind << 4 | format);
  tosser::addImportedArea(std::move(area), from);
}

}  // namespace

void importIMail(const std::string& dir, const CfgLine&) {
  const std::string newName = tosser::inDir(dir, "imail.cfg");
  const bool hasNew = _file_exist(newName);
  std::vector<std::uint8_t> cfg;
  if (!tosser::readFile(hasNew ? newName : tosser::inDir(dir, "imail.cf"), cfg, kLayouts[kLayoutD].configSize))
    return;
  const Layout* layout = layoutOf(cfg, hasNew);
  if (layout == nullptr) return showFaultText(kTextRevision, {});
  // Trimming the buffer to the layout's own size makes any field beyond it read as empty or zero.
  cfg.resize(std::min(cfg.size(), layout->configSize));
  const Tables t{cfg, layout, tosser::fieldText(cfg, layout->hudsonDir, kDirSize), kAddressCount};
  // The netmail address is taken from entry 1 of the address table, and its group 0 is marked
  // numeric.
  tosser::addNetmailArea("IMAIL Netmail Area", tosser::fieldText(cfg, layout->netmailDir, kDirSize),
                         tosser::tableAddress(cfg, layout->addresses, kAddressSize, t.addressCount, 1), 0, true);

  const std::string areaPath = tosser::inDir(dir, layout->areaFile);
  std::vector<std::uint8_t> file;
  if (!tosser::readFile(areaPath, file)) return;
  const tosser::Bytes f(file);
  unsigned n = 0;
  if (layout != &kLayouts[kLayoutD]) {
    // In layouts A to C each record of recordRead bytes is followed by recordSkip bytes that are
    // not read. A last record without its gap is still taken, and the break stops the loop before
    // at could pass the end of the file.
    const std::size_t stride = layout->recordRead + layout->recordSkip;
    for (std::size_t at = 0; f.size() - at >= layout->recordRead; at += stride) {
      addRecord(t, f.subspan(at, layout->recordRead), {areaPath, ++n});
      if (f.size() - at < stride) break;
    }
    return;
  }
  // In layout D each entry from offset 512 is a 10-byte head, the record, then 9 bytes for each
  // connection counted in the record. With 3 connections the next entry starts 10 + 697 + 27 = 734
  // bytes on. Every entry is counted, but only one whose head starts with 0xFAFA is imported.
  for (std::size_t at = kDataStart; at <= f.size() && f.size() - at >= kEntryHead + layout->recordRead;) {
    const tosser::Bytes r = f.subspan(at + kEntryHead, layout->recordRead);
    ++n;
    if (tosser::get16(f, at) == kEntryMark) addRecord(t, r, {areaPath, n});
    at += kEntryHead + layout->recordRead + kConnectionSize * tosser::get16(r, kConnections);
  }
}
