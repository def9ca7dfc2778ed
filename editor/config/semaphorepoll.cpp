/*
 * Polls the rescan semaphores. poll decides whether a round may run: the interval must have
 * passed, and no round may already be under way. handleEntries then walks the configured entries
 * in order, deletes each flag file that is present and passes the area indices chosen by
 * semaphoreSelection to scanAreas. The selection is built in a bool vector indexed like areas, so
 * the indices come out in list order and without duplicates, however often a tag is listed. The
 * poller's three fields are touched only by poll.
 */
#include "editor/config/semaphorepoll.h"

#include <unordered_map>

#include "common/fileops.h"
#include "common/filutil.h"
#include "common/strutil.h"
#include "common/textfile.h"

std::vector<std::size_t> semaphoreSelection(const SemaphoreEntry& entry, const std::vector<AreaRecord>& areas) {
  std::vector<bool> chosen(areas.size(), false);
  switch (entry.kind) {
    case SemaphoreEntry::kKindList: {
      // emplace keeps the first index when two areas share a tag, so a listed tag selects only the
      // first of such areas; both sides are upper-cased, so case is ignored.
      std::unordered_map<std::string, std::size_t> byTag;
      for (std::size_t i = 0; i < areas.size(); ++i)
        if (!areas[i].isSeparator()) byTag.emplace(upperAscii(areas[i].tag), i);
      TextReader in(entry.text);
      std::string line;
      // isOpen is tested on every pass, so a list file that cannot be opened leaves chosen all
      // false.
      while (in.isOpen() && in.readLine(line)) {
        const std::optional<std::string_view> cut = stripComment(line);
        // Lines for which stripComment yields no text are skipped.
        if (!cut) continue;
        const std::string tag(trimRight(skipSpaces(*cut)));
        if (tag.empty()) continue;
        if (const auto it = byTag.find(upperAscii(tag)); it != byTag.end()) chosen[it->second] = true;
      }
      break;
    }
    case SemaphoreEntry::kKindNet:
    case SemaphoreEntry::kKindEcho:
    case SemaphoreEntry::kKindAll:
      for (std::size_t i = 0; i < areas.size(); ++i) {
        const AreaRecord& a = areas[i];
        // Separators are never chosen; kKindAll takes every other area whatever its kind.
        chosen[i] = !a.isSeparator() && (entry.kind == SemaphoreEntry::kKindAll ||
                                         (entry.kind == SemaphoreEntry::kKindNet && a.kind() == areakind::kNet) ||
                                         (entry.kind == SemaphoreEntry::kKindEcho && a.kind() == areakind::kEcho));
      }
      break;
    // Any other kind, such as the 0 of the flag-file events, selects nothing.
    default:
      break;
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i]) out.push_back(i);
  return out;
}

int SemaphorePoller::handleEntries(std::span<const SemaphoreEntry> entries, std::vector<AreaRecord>& areas,
                                   const ScanSetup& setup, ScanProgress& progress) {
  int handled = 0;
  for (const SemaphoreEntry& e : entries) {
    const bool personal = e.event == SemaphoreEntry::kEventPersonal;
    // Only the two rescan events are handled; the netmail and echomail flag files are left for the
    // tosser.
    if (!personal && e.event != SemaphoreEntry::kEventScan) continue;
    if (e.file.empty() || !_file_exist(e.file)) continue;
    // Deleted before the scan: a tosser that drops the file again while we
    // scan asks for another scan, and that request must survive.
    removeFile(e.file);
    // Each entry is scanned on its own, so an area selected by two present entries is scanned
    // twice in one round.
    const std::vector<std::size_t> which = semaphoreSelection(e, areas);
    scanAreas(areas, which, personal ? kScanPersonal : kScanCounts, setup, progress);
    ++handled;
  }
  return handled;
}

bool SemaphorePoller::poll(std::int64_t nowCs, std::int32_t intervalSeconds, std::span<const SemaphoreEntry> entries,
                           std::vector<AreaRecord>& areas, const ScanSetup& setup, ScanProgress& progress) {
  // An interval of 0 or below turns polling off; running_ refuses a nested call made from idle
  // work during the scan.
  if (intervalSeconds <= 0 || running_) return false;
  // The first call always runs. Example: interval 30 gives 3000; with lastCs_ 1000, nowCs 3999
  // gives 2999 and is refused, 4000 runs. The cast comes before the multiply, so a large interval
  // cannot overflow 32 bits.
  if (polled_ && nowCs - lastCs_ < static_cast<std::int64_t>(intervalSeconds) * 100) return false;
  running_ = true;
  handleEntries(entries, areas, setup, progress);
  running_ = false;
  polled_ = true;
  // The stamp is the nowCs passed in at the start, so the time the scan takes counts toward the
  // next interval.
  lastCs_ = nowCs;
  return true;
}
