// FMail: fmail.cfg (directories and address table) and the area records of
// fmail.ar.
#include <string>
#include <utility>
#include <vector>

#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Reads fmail.cfg, up to its fixed size, for the Hudson base directory, the netmail directory and
// an address table, and adds the netmail area from them. It then walks the fixed-size records of
// fmail.ar from a fixed start and turns each record that names a base into an area. The setup
// bytes stay in use through the loop, because each record's address index is looked up in the
// setup's table.
constexpr std::size_t kConfigSize = 18654;
constexpr std::size_t kHudsonDir = 520, kNetmailDir = 568, kDirSize = 48;
constexpr std::size_t kAddresses = 18014, kAddressSize = 10;
// The address table runs to the end of the setup: (18654 - 18014) / 10 gives 64 entries.
constexpr std::size_t kAddressCount = (kConfigSize - kAddresses) / kAddressSize;
constexpr std::size_t kFirstRecord = 50, kRecordSize = 1028;

}  // namespace

void importFMail(const std::string& dir, const CfgLine&) {
  std::vector<std::uint8_t> cfg;
  if (!tosser::readFile(tosser::inDir(dir, "fmail.cfg"), cfg, kConfigSize)) return;
  const tosser::Bytes c(cfg);
  const std::string hudsonDir = tosser::fieldText(c, kHudsonDir, kDirSize);
  tosser::addNetmailArea("FMail Netmail Area", tosser::fieldText(c, kNetmailDir, kDirSize),
                         tosser::tableAddress(c, kAddresses, kAddressSize, kAddressCount, 0), '0', false);

  const std::string arPath = tosser::inDir(dir, "fmail.ar");
  std::vector<std::uint8_t> ar;
  if (!tosser::readFile(arPath, ar)) return;
  const tosser::Bytes all(ar);
  // The first test keeps the subtraction from wrapping when the file is shorter than kFirstRecord.
  // A partial record at the end is not read.
  for (std::size_t at = kFirstRecord, n = 1; at <= all.size() && all.size() - at >= kRecordSize;
       at += kRecordSize, ++n) {
    const tosser::Bytes r = all.subspan(at, kRecordSize);
    AreaRecord area;
    area.board = static_cast<std::int16_t>(tosser::get16(r, 174));
    const std::string jamPath = tosser::fieldText(r, 113, 61);
    // A record with neither a Hudson board nor a JAM path has no base and is skipped. Its number
    // still counts, so later records keep their place in messages.
    if (area.board == 0 && jamPath.empty()) continue;
    area.tag = tosser::fieldText(r, 4, 51);
    area.description = tosser::fieldText(r, 55, 52);
    area.areaText = tosser::fieldText(r, 176, 59);
    area.addr = tosser::tableAddress(c, kAddresses, kAddressSize, kAddressCount, tosser::get16(r, 235));
    const std::uint32_t groups = tosser::get32(r, 237);
    // The group is the lowest set bit of the mask, with bit 0 giving 'A'. Only 26 bits are tried,
    // so a mask with none of them set leaves area.group untouched.
    for (int bit = 0; bit < 26; ++bit) {
      if (groups & (std::uint32_t{1} << bit)) {
        area.group = static_cast<std::int16_t>('A' + bit);
        break;
      }
    }
    // A nonzero board means Hudson, whose messages live in the shared Hudson directory. Otherwise
    // the record's own JAM path is used.
    const int format = area.board != 0 ? baseformat::kHudson : baseformat::kJam;
    area.path = format == baseformat::kHudson ? hudsonDir : jamPath;
    const int kind = (r[107] & 1) ? areakind::kLocal : areakind::kEcho;
    // The kind goes in the high nibble and the base format in the low nibble.
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    tosser::addImportedArea(std::move(area), {arPath, static_cast<unsigned>(n)});
  }
}
