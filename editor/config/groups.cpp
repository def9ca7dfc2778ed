/*
 * Keeps the one group block being read, which starts as a copy of the area list's defaults and
 * takes area settings until it is closed into config().groups or dropped. currentSettings picks
 * the target of each area-setting keyword, so the order open, keywords, close decides which block
 * every setting lands in.
 */
#include "editor/config/groups.h"

#include <memory>
#include <string>
#include <utility>

#include "common/tokenize.h"
#include "editor/config/arealist.h"

namespace {
constexpr std::size_t kMaxPatterns = 31;

// The block lives in a function-local static, so it outlives each file read; null means no block
// is open.
std::unique_ptr<GroupBlock>& openBlock() {
  static std::unique_ptr<GroupBlock> block;
  return block;
}
}  // namespace

AreaSettings& currentSettings() {
  auto& block = openBlock();
  return block ? block->settings : areaList().defaults;
}

bool groupBlockOpen() { return openBlock() != nullptr; }

void openGroupBlock() {
  // An open block is stored rather than lost when a new one starts.
  closeGroupBlock();
  auto block = std::make_unique<GroupBlock>();
  block->settings = areaList().defaults;
  // The copy keeps the default scalar settings, but the group's lists start empty so only its own
  // lines fill them.
  block->settings.filters.clear();
  block->settings.tearLines.clear();
  block->settings.taglines.clear();
  block->settings.origins.clear();
  openBlock() = std::move(block);
}

void addGroupPatterns(std::string_view text) {
  auto& block = openBlock();
  if (!block) return;
  // Fields that are all blanks add no pattern.
  for (std::string& field : splitWords(text, kMaxPatterns)) {
    const auto first = field.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const auto last = field.find_last_not_of(" \t");
    block->patterns.push_back(field.substr(first, last - first + 1));
  }
}

bool closeGroupBlock() {
  auto& block = openBlock();
  if (!block) return false;
  config().groups.push_back(std::move(block));
  // The reset makes sure the slot reads as empty after the move, so groupBlockOpen turns false.
  block.reset();
  return true;
}

// Unlike closeGroupBlock, the block is not stored in config().groups.
void discardGroupBlock() { openBlock().reset(); }
