// Fuzzes the stored searches and the quick-search syntax: a slot file of any
// bytes must load within its limits, save and load again to the same search,
// and the typed form must make entries that fit theirs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/msgbase/search/msgsearch.h"
#include "editor/msgbase/search/searchfile.h"

namespace {

void checkGroups(const std::vector<SearchGroup>& groups) {
  for (const SearchGroup& g : groups) {
    if (g.empty()) std::abort();
    for (const SearchEntry& e : g)
      if (e.text.size() > SearchEntry::kMaxText || (e.bits & ~searchbit::kAll) != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte is the size of the area list the file is loaded against.
  const std::size_t areas = data[0];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (const auto f = decodeSearchFile(bytes, areas)) {
    checkGroups(f->groups);
    if (f->description.size() > kMaxSearchDescription ||
        f->settings.actionText.size() > SearchSettings::kMaxActionText)
      std::abort();
    const std::int16_t target = f->settings.targetArea;
    if (f->hasSettings && (target < -1 || (target >= 0 && static_cast<std::size_t>(target) >= areas))) std::abort();
    if (f->hasSettings) {
      const std::string again = encodeSearchFile(*f);
      const auto g = decodeSearchFile({reinterpret_cast<const std::uint8_t*>(again.data()), again.size()}, areas);
      if (!g || g->groups.size() != f->groups.size() || g->settings.actionText != f->settings.actionText ||
          g->settings.targetArea != f->settings.targetArea)
        std::abort();
      for (std::size_t i = 0; i < f->groups.size(); ++i)
        for (std::size_t j = 0; j < f->groups[i].size(); ++j)
          if (g->groups[i].size() != f->groups[i].size() || g->groups[i][j].text != f->groups[i][j].text ||
              g->groups[i][j].bits != f->groups[i][j].bits)
            std::abort();
    }
  }
  const QuickSearch q = parseQuickSearch(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  checkGroups(q.groups);
  // Matching the typed entries against the input itself exercises the
  // pattern and whole-word paths with hostile texts.
  for (const SearchGroup& g : q.groups)
    for (int mode : {matchmode::kPattern, matchmode::kPlain})
      (void)matchText(g[0], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
  return 0;
}
