// Arbitrary bytes as the editor's state files: the lastread state file
// (zephlast.dat) and a tag file. Reading must never crash, change anything
// but the state it restores, or apply a record or tag no area has; what the
// editor writes back must read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/strutil.h"
#include "editor/config/area.h"
#include "editor/config/lastreadstate.h"
#include "editor/config/tagfile.h"
#include "fuzz/fuzz_support.h"

namespace {

// A small area list: a separator, a tag in mixed case, a tag of the
// longest length a state record applies, and one just beyond it. (Tags
// are unique without regard to case: the area list refuses a second one.)
std::vector<AreaRecord> make_areas() {
  std::vector<AreaRecord> areas;
  for (const std::string& tag : {std::string("NETMAIL"), std::string(), std::string("Fido.Ger"),
                                 std::string("A"), std::string(99, 'L'), std::string(100, 'M'),
                                 std::string("Local;1")}) {
    AreaRecord a;
    a.tag = tag;
    if (tag.empty()) {
      a.flags = areaflag::kSeparator;
      a.description = "--- separator ---";
    }
    a.lastread = 7;
    a.count = 9;
    areas.push_back(a);
  }
  return areas;
}

bool known_tag(const std::vector<AreaRecord>& areas, std::string_view tag) {
  return std::any_of(areas.begin(), areas.end(),
                     [&](const AreaRecord& a) { return !a.isSeparator() && iequals(a.tag, tag); });
}

// Everything of an area that the state files must not touch.
bool same_identity(const AreaRecord& a, const AreaRecord& b) {
  return a.tag == b.tag && a.description == b.description && a.type == b.type &&
         a.isSeparator() == b.isSeparator() && a.bookmark == b.bookmark && a.attributes == b.attributes;
}

void lastread_state(const std::string& dir, const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile(dir + "/" + kLastreadStateName, data, size);
  const std::vector<AreaRecord> fresh = make_areas();
  std::vector<AreaRecord> areas = fresh;
  readLastreadStateFile(dir, areas);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!same_identity(areas[i], fresh[i])) std::abort();
    if (areas[i].isSeparator() && areas[i].flags != fresh[i].flags) std::abort();
  }
  const std::vector<LastreadState> records =
      decodeLastreadState(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const LastreadState& r : records)
    if (r.tag.size() > LastreadState::kMaxTag) std::abort();

  // Written back and read into a fresh list, the state is the same.
  if (!writeLastreadStateFile(dir, areas)) std::abort();
  std::vector<AreaRecord> again = make_areas();
  readLastreadStateFile(dir, again);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaRecord &a = areas[i], &b = again[i];
    if (a.isSeparator() || a.tag.size() > LastreadState::kMaxTag) continue;
    if (a.flags != b.flags || a.lastread != b.lastread || a.count != b.count || a.personal != b.personal)
      std::abort();
  }
}

void tag_file(const std::string& dir, const std::uint8_t* data, std::size_t size) {
  const std::string path = dir + "/korved3.tag";
  fuzz::writeFile(path, data, size);
  const std::vector<AreaRecord> fresh = make_areas();
  std::vector<AreaRecord> areas = fresh;
  for (AreaRecord& a : areas)
    if (!a.isSeparator()) a.flags |= areaflag::kTagged;  // a load clears them first
  if (!loadTagFile(path, areas)) std::abort();
  const std::optional<std::string> description = tagFileDescription(path);
  if (!description || description->size() > 250) std::abort();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!same_identity(areas[i], fresh[i])) std::abort();
    if (areas[i].isSeparator() && (areas[i].flags & areaflag::kTagged)) std::abort();
  }

  // Saved and loaded again, the same areas are tagged.
  if (!saveTagFile(path, *description, areas)) std::abort();
  std::vector<AreaRecord> again = make_areas();
  if (!loadTagFile(path, again)) std::abort();
  for (std::size_t i = 0; i < areas.size(); ++i)
    if ((areas[i].flags & areaflag::kTagged) != (again[i].flags & areaflag::kTagged)) std::abort();
  for (const AreaRecord& a : again)
    if ((a.flags & areaflag::kTagged) && !known_tag(areas, a.tag)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::scratchDir("kvstatefuzz");
  lastread_state(dir, data, size);
  tag_file(dir, data, size);
  return 0;
}
