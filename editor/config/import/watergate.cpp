// WaterGate: wtrcfg.tdb and the area records of areabase.tdb in the system
// directory named in it. Its texts are length-prefixed.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/strutil.h"
#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr std::size_t kHead = 26, kConfigSize = 6062, kRecordSize = 501;
constexpr std::size_t kSystemDir = 0, kAddresses = 262, kAddressEntry = 34;
constexpr std::size_t kNetmailFormat = 5604, kNetmailPath = 5605, kOrigins = 5876, kOriginSize = 62;
constexpr int kTextBadHead = 216;

bool headIs(tosser::Bytes f, std::string_view text) { return tosser::prefixedText(f, 0, kHead) == text; }

int baseFormat(int code) {
  switch (code) {
    case 1: return baseformat::kFido;
    case 2: return baseformat::kSquish;
    case 3: return baseformat::kJam;
    default: return 0;
  }
}

// Address table entry i, numbered from 1, with its domain; 0 or an entry
// past the table gives the first entry of the address list.
address entryAddress(tosser::Bytes cfg, std::size_t i) {
  // Entry i starts at 262 + 34*i, so entry 1 is at 296. The last entry that still ends at or
  // before offset 5604 is 156 (5566 to 5600); entry 157 would run to 5634 and falls back to the
  // first own address.
  const std::size_t off = kAddresses + kAddressEntry * i;
  if (i == 0 || off + kAddressEntry > std::min(cfg.size(), kNetmailFormat)) return tosser::firstAddress();
  address a{};
  a.this_aka = tosser::akaAt(cfg, off);
  // The domain follows the 8 bytes read by akaAt, as a prefixed text of at most 26 bytes.
  a.setDomain(tosser::prefixedText(cfg, off + 8, 26));
  return a;
}

}  // namespace

// Reads wtrcfg.tdb from dir. It must start with the head text "WtrGate Config 22", or a fault is
// shown. It then adds the netmail area, and adds one area for each fitting record of areabase.tdb.
// Offsets into cfg count from just after the 26-byte head.
void importWaterGate(const std::string& dir, const CfgLine&) {
  std::vector<std::uint8_t> file;
  if (!tosser::readFile(tosser::inDir(dir, "wtrcfg.tdb"), file, kHead + kConfigSize)) return;
  if (!headIs(file, "WtrGate Config 22")) return showFaultText(kTextBadHead, {});
  // min() keeps subspan in range when the file is shorter than the head; cfg is then empty, and
  // each lookup into it falls back as its helper allows.
  const tosser::Bytes cfg = tosser::Bytes(file).subspan(std::min(file.size(), kHead));
  const int netFormat = baseFormat(tosser::byteAt(cfg, kNetmailFormat));
  AreaRecord net;
  net.tag = "NETMAIL";
  net.description = "WaterGate Netmail Area";
  // The netmail path field runs from its offset up to the start of the origin table.
  net.path = tosser::prefixedText(cfg, kNetmailPath, kOrigins - kNetmailPath);
  // A format code other than 1 to 3 gives Fido for netmail, whereas areabase records with such a
  // code are skipped.
  net.type = static_cast<std::uint8_t>(areakind::kNet << 4 | (netFormat != 0 ? netFormat : baseformat::kFido));
  net.addr = entryAddress(cfg, 1);
  net.flags = areaflag::kNumericGroup;
  tosser::addImportedArea(std::move(net), {});

  // The system directory text fills the bytes up to the address table. It goes through strrslash
  // before areabase.tdb is joined to it.
  std::string sysDir = tosser::prefixedText(cfg, kSystemDir, kAddresses);
  strrslash(sysDir);
  const std::string areaPath = tosser::inDir(sysDir, "areabase.tdb");
  std::vector<std::uint8_t> base;
  if (!tosser::readFile(areaPath, base)) return;
  const tosser::Bytes b(base);
  if (!headIs(b, "WtrGate AreaBase 07")) return showFaultText(kTextBadHead, {});
  // A trailing part shorter than one 501-byte record is not counted, so every subspan below lies
  // inside the file.
  const std::size_t count = b.size() < kHead ? 0 : (b.size() - kHead) / kRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const tosser::Bytes r = b.subspan(kHead + i * kRecordSize, kRecordSize);
    const int format = baseFormat(r[282]);
    // Records whose first byte is nonzero are skipped, and so are records with an unknown base
    // format.
    if (r[0] != 0 || format == 0) continue;
    AreaRecord area;
    // A kind code above 3 leaves the kind bits as AreaRecord sets them, and only the format is
    // ORed in.
    switch (r[1]) {
      case 0: area.type = areakind::kEcho << 4; break;
      case 1: area.type = areakind::kNet << 4; break;
      case 2: area.type = areakind::kLocal << 4; break;
      case 3: area.type = areakind::kNews << 4; break;
      default: break;
    }
    area.type = static_cast<std::uint8_t>(area.type | format);
    area.tag = tosser::prefixedText(r, 63, 61);
    area.description = tosser::prefixedText(r, 124, 61);
    // The first set bit of the 16 bytes at 185 picks the group, numbered from 1. For example, byte
    // 185 = 0x04 has bit 2 set and gives group 3.
    for (std::size_t bit = 0; bit < 128; ++bit) {
      if (r[185 + bit / 8] & (1u << (bit % 8))) {
        area.group = static_cast<std::int16_t>(bit + 1);
        area.flags = areaflag::kNumericGroup;
        break;
      }
    }
    area.addr = entryAddress(cfg, r[203]);
    const std::size_t origin = r[219];
    // Origin 0 uses the record's own text. Index n uses the nth 62-byte origin entry of the
    // config. For example, n = 2 reads 6000 to 6062, which fits a full 6062-byte config; past
    // that, the text stays empty.
    if (origin == 0) {
      area.areaText = tosser::prefixedText(r, 220, 62);
    } else if (kOrigins + kOriginSize * (origin + 1) <= cfg.size()) {
      area.areaText = tosser::prefixedText(cfg, kOrigins + kOriginSize * origin, kOriginSize);
    }
    area.path = tosser::prefixedText(r, 283, kRecordSize - 283);
    // The reported line number is the record's position, counted from 1.
    tosser::addImportedArea(std::move(area), {areaPath, static_cast<unsigned>(i + 1)});
  }
}
