// FrontDoor: setup.fd (checked by its "JoHo" head and CRC) and the folder
// records of folder.fd in the system directory named in it.
#include <string>
#include <utility>
#include <vector>

#include "common/crc.h"
#include "common/strutil.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/import/importutil.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Reads FrontDoor's setup.fd and refuses it unless its head, version word and CRC match. It then
// adds the netmail area from the netmail directory and first address. The system directory named
// in the setup locates folder.fd, whose fixed-size records become areas: skipped records are
// dropped, separators become separator entries, and the rest take their base format and kind from
// a 32-bit flag word. The setup bytes are kept for the loop, since each folder's address and
// origin text come from the setup's tables.
constexpr std::size_t kSetupSize = 14699;
constexpr std::size_t kCrcOffset = 14695;
constexpr std::size_t kOrigins = 6560, kOriginSize = 61;
// The origin table ends where the Hudson directory field begins: (8311 - 6560) / 61 gives 28
// origin texts.
constexpr std::size_t kOriginCount = (8311 - kOrigins) / kOriginSize;  // up to the next field
constexpr std::size_t kHudsonDir = 8311, kSystemDir = 9406, kNetmailDir = 9477;
constexpr std::size_t kAddresses = 9976, kAddressSize = 8;
constexpr std::size_t kAddressCount = 32;
constexpr std::size_t kDirSize = 65;
constexpr std::size_t kRecordSize = 122;
constexpr int kTextDamaged = 136;

// These are bits of the 32-bit flag word at offset 107 of each folder record.
constexpr std::uint32_t kSkipped = 0x20000000, kSeparator = 0x200;
constexpr std::uint32_t kHudson = 0x10000000, kJam = 0x1000000;
constexpr std::uint32_t kNetmail = 0x8000000, kEchomail = 0x80000000;

// Accepts only a setup of exactly kSetupSize bytes that starts with "JoHo" and a NUL, has 256 in
// the 16-bit word at 5, and whose CRC-32 over all bytes before the last four equals the
// little-endian value stored there.
bool setupValid(tosser::Bytes s) {
  if (s.size() != kSetupSize) return false;
  if (std::string_view(reinterpret_cast<const char*>(s.data()), 5) != std::string_view("JoHo\0", 5)) return false;
  if (tosser::get16(s, 5) != 256) return false;
  return crc32Update(kCrc32Start, s.first(kCrcOffset)) == tosser::get32(s, kCrcOffset);
}

}  // namespace

void importFrontDoor(const std::string& dir, const CfgLine&) {
  std::vector<std::uint8_t> setup;
  // Whatever may follow the setup record is not part of it.
  if (!tosser::readFile(tosser::inDir(dir, "setup.fd"), setup, kSetupSize)) return;
  // A setup that fails the check gives language text 136 and adds nothing, not even the netmail
  // area.
  if (!setupValid(setup)) return showFaultText(kTextDamaged, {});
  const tosser::Bytes s(setup);
  const std::string hudsonDir = tosser::fieldText(s, kHudsonDir, kDirSize);
  tosser::addNetmailArea("FrontDoor Netmail Area", tosser::fieldText(s, kNetmailDir, kDirSize),
                         tosser::tableAddress(s, kAddresses, kAddressSize, kAddressCount, 0), 0, true);

  std::string sysDir = tosser::fieldText(s, kSystemDir, kDirSize);
  // The trailing separator is stripped so that inDir does not produce a doubled separator.
  strrslash(sysDir);
  const std::string folderPath = tosser::inDir(sysDir, "folder.fd");
  std::vector<std::uint8_t> folders;
  if (!tosser::readFile(folderPath, folders)) return;
  const tosser::Bytes all(folders);
  // at starts at 0 and only grows while a whole record remains, so the subtraction cannot wrap. A
  // partial record at the end is ignored.
  for (std::size_t at = 0, n = 1; all.size() - at >= kRecordSize; at += kRecordSize, ++n) {
    const tosser::Bytes r = all.subspan(at, kRecordSize);
    const std::uint32_t bits = tosser::get32(r, 107);
    if (bits & kSkipped) continue;
    AreaRecord area;
    area.group = ' ';
    // A separator carries only its description and goes straight to addArea, because
    // addImportedArea would drop it for having no tag.
    if (bits & kSeparator) {
      area.flags = areaflag::kSeparator;
      area.description = tosser::fieldText(r, 65, 41);
      addArea(std::move(area));
      continue;
    }
    area.tag = tosser::fieldText(r, 65, 41);
    area.board = static_cast<std::int16_t>(tosser::get16(r, 120));
    area.addr = tosser::tableAddress(s, kAddresses, kAddressSize, kAddressCount, r[119]);
    // The origin index is a byte. Any index from 28 up leaves the area without origin text,
    // instead of reading the Hudson directory bytes as one.
    if (r[106] < kOriginCount) area.areaText = tosser::fieldText(s, kOrigins + r[106] * kOriginSize, kOriginSize);
    int format = baseformat::kFido;
    area.path = tosser::fieldText(r, 0, 65);
    // Hudson wins over JAM when both bits are set. With neither bit, the area stays Fido and keeps
    // the folder's own path.
    if (bits & kHudson) {
      format = baseformat::kHudson;
      area.path = hudsonDir;
    } else if (bits & kJam) {
      format = baseformat::kJam;
    }
    // Netmail takes precedence over echomail, and a folder with neither bit is local.
    const int kind = (bits & kNetmail) ? areakind::kNet : (bits & kEchomail) ? areakind::kEcho : areakind::kLocal;
    area.type = static_cast<std::uint8_t>(kind << 4 | format);
    tosser::addImportedArea(std::move(area), {folderPath, static_cast<unsigned>(n)});
  }
}
