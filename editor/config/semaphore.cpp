// The semaphore keyword: the polling interval, the flag files compose
// writes, and the files whose appearance starts a rescan.
#include <string>

#include "common/crc.h"
#include "common/tokenize.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"

namespace {
constexpr std::uint16_t kInterval = 0x8E06;
// A flag-file word nothing in the editor ever writes: accepted so that
// configurations carrying it read cleanly, and otherwise ignored.
constexpr std::uint16_t kUnusedFlag = 0x1FC1;
}  // namespace

void semaphoreKeyword(const CfgLine& line) {
  const auto f = splitWords(line.args, 6);
  if (f.size() < 2 || f.size() > 5) return line.badFieldCount();
  Config& c = config();
  const std::uint16_t event = valueHash(f[0]);
  switch (event) {
    case kInterval:
      c.semaphoreInterval = numberValue(f[1]);
      return;
    case kUnusedFlag:
      return;
    case SemaphoreEntry::kEventNetmail:
    case SemaphoreEntry::kEventEchomail:
      c.semaphores.push_back({event, f[1], 0, {}});
      return;
    case SemaphoreEntry::kEventPersonal:
    case SemaphoreEntry::kEventScan: {
      if (f.size() != 3) return line.badFieldCount();
      SemaphoreEntry e{event, f[2], 0, {}};
      const std::uint16_t kind = valueHash(f[1]);
      if (kind == SemaphoreEntry::kKindNet || kind == SemaphoreEntry::kKindAll ||
          kind == SemaphoreEntry::kKindEcho) {
        e.kind = kind;
      } else {
        e.kind = SemaphoreEntry::kKindList;
        e.text = f[1];
      }
      c.semaphores.push_back(std::move(e));
      return;
    }
    default:
      if (f.size() == 3) return line.badValue(f[0]);
      return line.badFieldCount();
  }
}
