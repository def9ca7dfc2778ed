// Semaphore polling: while the editor waits for a key, files that a mail
// tosser drops ask for some areas to be rescanned. Each rescan semaphore
// names its file, the areas (every netmail area, every echomail area, every
// area, or the tags listed in a file) and whether the personal-mail count
// runs too. The file is deleted once it has been handled.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/config/area.h"
#include "editor/config/areascan.h"
#include "editor/config/settings.h"

// The areas a rescan entry selects, in list order; never separators. A
// list file that cannot be opened selects nothing; unknown tags in it are
// skipped.
std::vector<std::size_t> semaphoreSelection(const SemaphoreEntry& entry, const std::vector<AreaRecord>& areas);

class SemaphorePoller {
 public:
  // Polls when the interval (seconds, above 0) has passed since the last
  // poll, or when none was made yet; nowCs is the process clock in
  // hundredths of a second. Not re-entered while a poll runs (the scan's
  // progress box may run idle work). True when a poll ran.
  bool poll(std::int64_t nowCs, std::int32_t intervalSeconds, std::span<const SemaphoreEntry> entries,
            std::vector<AreaRecord>& areas, const ScanSetup& setup, ScanProgress& progress);

  // Handles every rescan entry whose file exists as a plain file, in
  // configuration order: deletes the file and scans its selection (with the
  // personal-mail count for the personal event). The flag files of the
  // other events belong to the tosser and are left alone. Returns the
  // number of entries handled.
  static int handleEntries(std::span<const SemaphoreEntry> entries, std::vector<AreaRecord>& areas,
                           const ScanSetup& setup, ScanProgress& progress);

 private:
  bool polled_ = false;
  bool running_ = false;
  std::int64_t lastCs_ = 0;
};
