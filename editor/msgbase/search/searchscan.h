// Walking the positions of one open base and testing each message against
// the groups of a search: the part of running a search that needs no screen
// and no area list. The caller gives what happens to a message found (the
// action) and whether to stop (Escape, progress).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/search/msgsearch.h"

// What the walk does after the action on a message found.
enum class FoundStep {
  kNext,     // go on with the next position
  kRemoved,  // the message left the area: its followers moved up one place
  kStop,     // the search ends here
};

struct ScanCounts {
  std::int32_t found = 0;
  std::int32_t read = 0;
};

struct ScanHooks {
  // Called before each position; true stops the walk there.
  std::function<bool(std::int32_t pos)> stop;
  // Translates a message read with its text whose record names a charset.
  std::function<void(MsgRecord&)> translate;
  // The message at pos was found (counted already); the base holds no
  // selection. Without a hook the walk goes on.
  std::function<FoundStep(std::int32_t pos)> found;
};

// How a walk ended.
enum class ScanEnd { kDone, kStopped };

// The positions a walk covers: forwards from first up to last, backwards
// from first down to last.
struct ScanRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool backwards = false;
};

// The range of an area with count messages and current position current:
// from the first (or last) message when fromEnd, else next to current.
ScanRange scanRangeFor(std::int32_t count, std::int32_t current, bool backwards, bool fromEnd);

// Sets rec.charset from the text's CHRS and CHARSET control lines, each
// read as charsetLineValue (ctrlline.h) reads it; the last one counts, cut
// to the field. Empty when there is none.
void charsetFromLines(MsgRecord& rec);

// Walks the range of the open base. Positions that cannot be selected or
// read are passed over. With the read mode 2 each message's charset is
// taken from its lines and hooks.translate runs when it names one. found
// receives the text of the entry that matched, for highlighting.
ScanEnd scanBase(MsgBase& base, std::span<const SearchGroup> groups, int matchMode, int readMode, ScanRange range,
                 ScanCounts& counts, const ScanHooks& hooks, std::string* found = nullptr);
