// GEcho: setup.ge (old and new layout, told apart by its size) and the
// area records of areafile.ge.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr std::size_t kOldSize = 4930, kNewSize = 5605;
constexpr std::size_t kOldAddresses = 32, kOldAddressBytes = 88;
constexpr std::size_t kHudsonDir = 612, kNetmailDir = 665, kDirSize = 53;
constexpr std::size_t kOrigins = 1221, kOriginSize = 61;
constexpr std::size_t kAddresses = 5067, kAddressSize = 8;
constexpr std::size_t kAddressCount = (kNewSize - kAddresses) / kAddressSize;
constexpr std::size_t kRecordRead = 244, kConnectionSize = 9;
constexpr int kTextRevision = 177;

}  // namespace

void importGEcho(const std::string& dir, const CfgLine&) {
  const std::string setupPath = tosser::inDir(dir, "setup.ge");
  std::vector<std::uint8_t> setup;
  if (!tosser::readFile(setupPath, setup, kNewSize + 1)) return;
  if (setup.size() < kOldSize) return tosser::cannotRead(setupPath);
  // Any other size has no known layout: reading it as one would take
  // fields from wherever they happen to fall.
  if (setup.size() != kOldSize && setup.size() != kNewSize) return showFaultText(kTextRevision, {});
  if (tosser::get16(setup, 0) != 2) return showFaultText(kTextRevision, {});
  const bool oldLayout = setup.size() == kOldSize;
  if (oldLayout) {
    // The old layout keeps its address table at 32; it is read as if it
    // stood where the new layout has it.
    setup.resize(kAddresses + kOldAddressBytes, 0);
    std::copy_n(setup.begin() + kOldAddresses, kOldAddressBytes, setup.begin() + kAddresses);
  }
  const tosser::Bytes s(setup);
  const std::size_t addressCount = oldLayout ? kOldAddressBytes / kAddressSize : kAddressCount;
  // The origin texts run up to the end of the old file, or up to the
  // address table of the new one.
  const std::size_t originCount = ((oldLayout ? kOldSize : kAddresses) - kOrigins) / kOriginSize;
  const std::string hudsonDir = tosser::fieldText(s, kHudsonDir, kDirSize);
  tosser::addNetmailArea("GEcho Netmail Area", tosser::fieldText(s, kNetmailDir, kDirSize),
                         tosser::tableAddress(s, kAddresses, kAddressSize, addressCount, 0), '0', false);

  const std::string areaPath = tosser::inDir(dir, "areafile.ge");
  std::vector<std::uint8_t> file;
  if (!tosser::readFile(areaPath, file)) return;
  const tosser::Bytes f(file);
  if (f.size() < 6) return;
  const std::size_t first = tosser::get16(f, 0);
  const std::size_t stride = std::size_t{tosser::get16(f, 2)} + kConnectionSize * tosser::get16(f, 4);
  // A record size of 0 with no connections would put every record at the
  // same place, for ever: such a file is skipped.
  if (stride == 0 || first > f.size()) return;
  const std::size_t count = (f.size() - first) / stride;
  for (std::size_t i = 0; i < count; ++i) {
    const tosser::Bytes r = f.subspan(first + i * stride, std::min(stride, kRecordRead));
    const std::uint16_t options = tosser::get16(r, 227);
    if (options & 0x10) continue;                 // removed
    if (oldLayout && (options & 0x04)) continue;  // passive
    int format;
    if (oldLayout) {
      format = (options & 0x400) ? baseformat::kFido : baseformat::kHudson;
    } else {
      switch (tosser::byteAt(r, 242)) {
        case 1: format = baseformat::kHudson; break;
        case 2: format = baseformat::kFido; break;
        case 3: format = baseformat::kJam; break;
        default: continue;
      }
    }
    AreaRecord area;
    area.tag = tosser::fieldText(r, 0, 51);
    area.description = tosser::fieldText(r, 51, 61);
    area.board = static_cast<std::int16_t>(tosser::get16(r, 224));
    area.group = tosser::byteAt(r, 226);
    area.path = format == baseformat::kHudson ? hudsonDir : tosser::fieldText(r, 112, 51);
    const std::size_t origin = tosser::byteAt(r, 229);
    if (origin == 0) {
      area.areaText = tosser::fieldText(r, 163, 61);
    } else if (origin < originCount) {
      area.areaText = tosser::fieldText(s, kOrigins + origin * kOriginSize, kOriginSize);
    }
    area.addr = tosser::tableAddress(s, kAddresses, kAddressSize, addressCount, tosser::byteAt(r, 230));
    const int type = tosser::byteAt(r, 241);
    const int kind = type == 0 ? areakind::kEcho : (type == 1 || type == 4) ? areakind::kNet : areakind::kLocal;
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    tosser::addImportedArea(std::move(area), {areaPath, static_cast<unsigned>(i + 1)});
  }
}
