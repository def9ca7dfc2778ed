/*
 * Converts between the area list and the lastread state file image. encodeLastreadState writes
 * each area as a 16-byte header followed by its tag bytes. decodeLastreadState parses an image
 * back into records, and applyLastreadState matches those records to areas by tag, ignoring case.
 * readLastreadStateFile gathers the whole file, then decodes and applies it in one go.
 * writeLastreadStateFile encodes the areas and hands the image to writeWholeFile.
 */
#include "editor/config/lastreadstate.h"

#include <fcntl.h>

#include <algorithm>
#include <unordered_map>

#include "common/fileio.h"
#include "common/fileops.h"
#include "common/le.h"
#include "common/pathres.h"
#include "common/strutil.h"

std::vector<LastreadState> decodeLastreadState(std::string_view image) {
  std::vector<LastreadState> out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
  std::size_t at = 0;
  // Only a whole header starts a record; fewer trailing bytes are ignored. at never passes
  // image.size(), since it only advances after the tag length has been checked to fit, so the
  // subtractions cannot wrap.
  while (image.size() - at >= LastreadState::kHeaderSize) {
    const std::uint8_t* h = bytes + at;
    const std::size_t n = h[0];
    if (image.size() - at - LastreadState::kHeaderSize < n) break;  // cut short
    // The position moves past the record before the tag-length test, so an overlong record is
    // dropped whole and the next header stays aligned.
    at += LastreadState::kHeaderSize + n;
    if (n > LastreadState::kMaxTag) continue;
    LastreadState r;
    r.scanned = h[1] != 0;
    r.unread = h[2] != 0;
    r.tagged = h[3] != 0;
    r.lastread = le::gets32(h + 4);
    r.count = le::gets32(h + 8);
    r.personal = le::gets32(h + 12);
    r.tag.assign(reinterpret_cast<const char*>(h + LastreadState::kHeaderSize), n);
    out.push_back(std::move(r));
  }
  return out;
}

std::string encodeLastreadState(const std::vector<AreaRecord>& areas) {
  std::string image;
  for (const AreaRecord& a : areas) {
    if (a.isSeparator() || a.tag.size() > 255) continue;
    std::uint8_t h[LastreadState::kHeaderSize];
    h[0] = static_cast<std::uint8_t>(a.tag.size());
    h[1] = (a.flags & areaflag::kScanned) ? 1 : 0;
    h[2] = (a.flags & areaflag::kUnread) ? 1 : 0;
    h[3] = (a.flags & areaflag::kTagged) ? 1 : 0;
    // Signed values are stored as their two's-complement bits: -1 is written as FF FF FF FF and
    // le::gets32 reads it back as -1.
    le::put32(h + 4, static_cast<std::uint32_t>(a.lastread));
    le::put32(h + 8, static_cast<std::uint32_t>(a.count));
    le::put32(h + 12, static_cast<std::uint32_t>(a.personal));
    image.append(reinterpret_cast<const char*>(h), sizeof h);
    image += a.tag;
  }
  return image;
}

int applyLastreadState(const std::vector<LastreadState>& records, std::vector<AreaRecord>& areas) {
  // First area of each tag, as a lookup by tag would find it.
  std::unordered_map<std::string, std::size_t> byTag;
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!areas[i].isSeparator()) byTag.emplace(upperAscii(areas[i].tag), i);
  int applied = 0;
  for (const LastreadState& r : records) {
    // Both sides are upper-cased, so a record tagged "local" finds an area tagged "LOCAL".
    const auto it = byTag.find(upperAscii(r.tag));
    if (it == byTag.end()) continue;
    AreaRecord& a = areas[it->second];
    constexpr std::uint8_t kStateFlags = areaflag::kScanned | areaflag::kUnread | areaflag::kTagged;
    a.flags = static_cast<std::uint8_t>((a.flags & ~kStateFlags) | (r.scanned ? areaflag::kScanned : 0) |
                                        (r.unread ? areaflag::kUnread : 0) | (r.tagged ? areaflag::kTagged : 0));
    a.lastread = r.lastread;
    a.count = r.count;
    a.personal = r.personal;
    // savedOrder counts only the records applied so far, capped at 32767 to fit its 16-bit field:
    // the third record that matches gets 2. Two records for one tag both apply, and the later one
    // wins.
    a.savedOrder = static_cast<std::int16_t>(std::min(applied, 32767));
    ++applied;
  }
  return applied;
}

void readLastreadStateFile(const std::string& dataDir, std::vector<AreaRecord>& areas) {
  File f = File::open(joinPath(dataDir, kLastreadStateName), O_RDONLY);
  if (!f) return;
  // Whatever was read before a failure is still used.
  std::string image;
  std::uint8_t buf[8192];
  for (;;) {
    const std::ptrdiff_t n = f.read(buf);
    // A zero or negative read ends the loop. Bytes gathered before a failure are still decoded.
    if (n <= 0) break;
    image.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  }
  // The number of applied records is not needed here and is dropped.
  applyLastreadState(decodeLastreadState(image), areas);
}

bool writeLastreadStateFile(const std::string& dataDir, const std::vector<AreaRecord>& areas) {
  return writeWholeFile(joinPath(dataDir, kLastreadStateName), encodeLastreadState(areas));
}
