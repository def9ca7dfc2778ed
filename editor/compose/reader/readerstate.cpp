/*
 * Keeps run-time overrides per settings block in a lazily built static map. Show and display
 * options are stored as XOR masks over the block's own bytes, and the default filter action as an
 * override where -1 means the block's value. Lookups fall back to the block when there is no
 * entry; flips and sets create the entry.
 */
#include "editor/compose/reader/readerstate.h"

#include <map>

namespace {

struct Changes {
  std::uint8_t showFlip = 0;
  std::uint8_t displayFlip = 0;
  int defaultAction = -1;  // -1: the block's own
};

std::map<const AreaSettings*, Changes>& changes() {
  // Function-local, so it exists on first use; keyed by pointer, so areas sharing a block share
  // one entry, and a null settings pointer is a key too.
  static std::map<const AreaSettings*, Changes> table;
  return table;
}

const Changes* find(const AreaRecord& area) {
  const auto it = changes().find(area.settings);
  return it == changes().end() ? nullptr : &it->second;
}

}  // namespace

std::uint8_t readerShowOptions(const AreaRecord& area) {
  const std::uint8_t base = area.settings ? area.settings->showOptions : 0;
  const Changes* c = find(area);
  // Flipping the same bits twice cancels out: 0x05 flipped by 0x04 twice is 0x05 again.
  return static_cast<std::uint8_t>(base ^ (c ? c->showFlip : 0));
}

void flipReaderShowOptions(const AreaRecord& area, std::uint8_t bits) {
  changes()[area.settings].showFlip ^= bits;
}

std::uint8_t readerDisplayOptions(const AreaRecord& area) {
  const std::uint8_t base = area.settings ? area.settings->displayOptions : 0;
  const Changes* c = find(area);
  return static_cast<std::uint8_t>(base ^ (c ? c->displayFlip : 0));
}

void flipReaderDisplayOptions(const AreaRecord& area, std::uint8_t bits) {
  changes()[area.settings].displayFlip ^= bits;
}

int readerDefaultFilterAction(const AreaRecord& area) {
  const Changes* c = find(area);
  if (c && c->defaultAction >= 0) return c->defaultAction;
  // Without an override or a block the action is 4.
  return area.settings ? area.settings->defaultFilterAction : 4;
}

void setReaderDefaultFilterAction(const AreaRecord& area, int action) {
  changes()[area.settings].defaultAction = action;
}

void resetReaderState() { changes().clear(); }
