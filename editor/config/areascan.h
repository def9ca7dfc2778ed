// Scanning areas for their counts (mode 0) or for personal mail (mode 1),
// the start-up selections, and marking areas as read.
//
// The scans know nothing of the screen: progress and the Escape test go
// through ScanProgress, which the area list backs with its progress box
// and which runs silently (or from a script) elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"

// What a scan reports while it runs.
class ScanProgress {
 public:
  virtual ~ScanProgress() = default;
  // The scan starts: status is language text 83 (the status line text).
  virtual void begin(const std::string& status) { (void)status; }
  // Before each area: its place (from 1), the number of areas and the
  // filled language text 87.
  virtual void step(int position, int total, const std::string& text) {
    (void)position, (void)total, (void)text;
  }
  // True when the user asked to stop; checked before each area.
  virtual bool escapePressed() { return false; }
  // The scan ended (finished or stopped).
  virtual void end() {}
};

inline constexpr int kScanCounts = 0;    // count and lastread of each area
inline constexpr int kScanPersonal = 1;  // the personal-mail count as well

// Include, exclude and re-include tag patterns.
struct ScanPatterns {
  std::span<const std::string> include, exclude, reinclude;
};

// True when a tag is in a selection: it matches an include pattern and
// either matches a re-include pattern or no exclude pattern (case ignored).
bool inScanSelection(std::string_view tag, const ScanPatterns& p);

// Indexes of the non-separator areas in a selection; none when the include
// list is empty.
std::vector<std::size_t> selectAreas(const std::vector<AreaRecord>& areas, const ScanPatterns& p);

// What a scan needs besides the areas.
struct ScanSetup {
  const MsgBaseOptions* options = nullptr;  // how bases are opened
  std::span<const std::string> userNames;   // personal mail is addressed to these
};

// Scans the areas at the given indexes, in order, until Escape. Mode 0:
// lastread and count from the base (Hudson boards from one summary of the
// Hudson base), the unread flag from them, the scanned flag set; an area
// whose base does not open stays as it was. Mode 1: the personal-mail
// count for every area whose base opens. Returns the number of areas done.
int scanAreas(std::vector<AreaRecord>& areas, std::span<const std::size_t> which, int mode,
              const ScanSetup& setup, ScanProgress& progress);

// Marks one area as read: lastread becomes the count in the area and in
// the base. Returns 0, or the base's error code when it did not open or
// the lastread could not be stored.
int markAreaRead(AreaRecord& area, const MsgBaseOptions& options);

// The areas a mark-as-read parameter names: "[tagged]", "[untagged]",
// "[group]" followed by blanks and "#n" or a character, or a tag pattern.
std::vector<std::size_t> areasToMark(const std::vector<AreaRecord>& areas, std::string_view spec);
