/*
 * Runs a search over one open base, position by position. scanRangeFor picks the first and last
 * positions. scanBase selects and reads each message, takes its charset and translates when
 * reading text, tests it with messageFound and releases it before handing a hit to the found hook,
 * whose answer decides whether to go on, close the gap left by a removed message, or stop.
 */
#include "editor/msgbase/search/searchscan.h"

#include "editor/msgbase/ctrlline.h"

ScanRange scanRangeFor(std::int32_t count, std::int32_t current, bool backwards, bool fromEnd) {
  // With 10 messages and current 4, backwards from the current message walks 3 down to 1.
  if (backwards) return {fromEnd ? count : current - 1, 1, true};
  // From the last of 10 messages forwards, first is 11, past last, so the walk tests nothing.
  return {fromEnd ? 1 : current + 1, count, false};
}

void charsetFromLines(MsgRecord& rec) {
  setField(rec.charset, "");
  // Each charset line overwrites the field, so the last one in the text is kept.
  for (const LINE& l : rec.bodyLines)
    if (const auto value = charsetLineValue(l.text)) setField(rec.charset, *value);
}

ScanEnd scanBase(MsgBase& base, std::span<const SearchGroup> groups, int matchMode, int readMode, ScanRange range,
                 ScanCounts& counts, const ScanHooks& hooks, std::string* found) {
  std::int32_t p = range.first;
  std::int32_t last = range.last;
  while (range.backwards ? p >= last : p <= last) {
    if (hooks.stop && hooks.stop(p)) return ScanEnd::kStopped;
    const std::int32_t here = p;
    // Advancing before the hooks lets kRemoved set p back to the position just handled.
    p += range.backwards ? -1 : 1;
    if (!base.selectMsg(here)) continue;
    if (!base.readMsg(readMode)) {
      base.releaseMsg();
      continue;
    }
    ++counts.read;
    if (readMode == readflag::kText) {
      charsetFromLines(base.record);
      if (base.record.charset[0] != '\0' && hooks.translate) hooks.translate(base.record);
    }
    const bool hit = messageFound(groups, base.record, matchMode, found);
    base.record.bodyLines.reset();
    base.releaseMsg();
    if (!hit) continue;
    ++counts.found;
    switch (hooks.found ? hooks.found(here) : FoundStep::kNext) {
      case FoundStep::kNext: break;
      case FoundStep::kStop: return ScanEnd::kStopped;
      case FoundStep::kRemoved:
        // Forwards, the follower now stands at the same position and the
        // area ends one earlier; backwards nothing below it moved.
        if (!range.backwards) {
          p = here;
          --last;
        }
        break;
    }
  }
  return ScanEnd::kDone;
}
