#include "editor/config/areascan.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "common/strutil.h"
#include "editor/config/personalmail.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/tui/language.h"
#include "editor/tui/textformat.h"

namespace {

bool anyMatch(std::string_view tag, std::span<const std::string> patterns) {
  for (const std::string& p : patterns)
    if (strimatch(tag, p)) return true;
  return false;
}

void setUnread(AreaRecord& a) {
  if (a.count != 0 && a.lastread < a.count) {
    a.flags |= areaflag::kUnread;
  } else {
    a.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
  }
}

// Board summaries of the Hudson bases met so far, by directory.
class HudsonSummaries {
 public:
  explicit HudsonSummaries(const MsgBaseOptions& opt) : opt_(opt) {}
  const HudsonBoardSummary* get(const AreaRecord& a) {
    const std::string dir = translatePath(a.path, opt_);
    auto it = done_.find(dir);
    if (it == done_.end()) {
      Entry e;
      e.ok = hudsonBoardSummary(dir, opt_.hudsonSysDir, opt_.hudsonUser, e.summary);
      it = done_.emplace(dir, e).first;
    }
    return it->second.ok ? &it->second.summary : nullptr;
  }

 private:
  struct Entry {
    bool ok = false;
    HudsonBoardSummary summary;
  };
  const MsgBaseOptions& opt_;
  std::map<std::string, Entry> done_;
};

bool scanCounts(AreaRecord& a, const MsgBaseOptions& opt, HudsonSummaries& hudson) {
  std::int32_t lastread = 0, count = 0;
  if (a.format() == baseformat::kHudson) {
    const HudsonBoardSummary* s = hudson.get(a);
    if (!s || a.board < 1 || a.board > hudson::kBoards) return false;
    lastread = s->read[static_cast<std::size_t>(a.board - 1)];
    count = s->total[static_cast<std::size_t>(a.board - 1)];
  } else {
    std::unique_ptr<MsgBase> base = openMsgBase(a, opt);
    if (!base || !base->scanArea(lastread, count)) return false;
  }
  a.lastread = lastread;
  a.count = count;
  setUnread(a);
  a.flags |= areaflag::kScanned;
  return true;
}

void scanPersonal(AreaRecord& a, const MsgBaseOptions& opt, const PersonalKeys& keys) {
  std::unique_ptr<MsgBase> base = openMsgBase(a, opt);
  if (!base || !base->open()) return;
  countPersonalMail(a, *base, keys);
  base->close();
}

}  // namespace

bool inScanSelection(std::string_view tag, const ScanPatterns& p) {
  return anyMatch(tag, p.include) && (anyMatch(tag, p.reinclude) || !anyMatch(tag, p.exclude));
}

std::vector<std::size_t> selectAreas(const std::vector<AreaRecord>& areas, const ScanPatterns& p) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!areas[i].isSeparator() && inScanSelection(areas[i].tag, p)) out.push_back(i);
  return out;
}

int scanAreas(std::vector<AreaRecord>& areas, std::span<const std::size_t> which, int mode,
              const ScanSetup& setup, ScanProgress& progress) {
  progress.begin(text(83));
  HudsonSummaries hudson(*setup.options);
  PersonalKeys keys;
  if (mode == kScanPersonal) keys = makePersonalKeys(setup.userNames);
  const int total = static_cast<int>(which.size());
  int done = 0;
  for (std::size_t index : which) {
    if (index >= areas.size() || areas[index].isSeparator()) continue;
    if (progress.escapePressed()) break;
    AreaRecord& a = areas[index];
    progress.step(done + 1, total, formatText(text(87), {done + 1, total, a.tag}));
    if (mode == kScanPersonal) {
      scanPersonal(a, *setup.options, keys);
    } else {
      scanCounts(a, *setup.options, hudson);
    }
    ++done;
  }
  progress.end();
  return done;
}

int markAreaRead(AreaRecord& area, const MsgBaseOptions& options) {
  std::unique_ptr<MsgBase> base = openMsgBase(area, options);
  if (!base) return msgerr::kBase;
  if (!base->open()) return base->error() != msgerr::kNone ? base->error() : msgerr::kBase;
  const std::int32_t count = base->msgCount();
  area.count = count;
  area.lastread = count;
  area.flags |= areaflag::kScanned;
  area.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
  // An empty area has no lastread to store.
  const bool ok = count == 0 || base->setLastRead(count);
  const int code = ok ? msgerr::kNone : base->error();
  base->close();
  return code;
}

std::vector<std::size_t> areasToMark(const std::vector<AreaRecord>& areas, std::string_view spec) {
  enum { Tagged, Untagged, Group, Pattern } kind = Pattern;
  std::int32_t group = 0;
  bool numeric = false;
  const std::string upper = upperAscii(spec);
  if (upper == "[TAGGED]") {
    kind = Tagged;
  } else if (upper == "[UNTAGGED]") {
    kind = Untagged;
  } else if (upper.rfind("[GROUP]", 0) == 0) {
    kind = Group;
    std::string_view rest = spec.substr(7);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.size() > 1 && rest.front() == '#') {
      numeric = true;
      group = static_cast<std::int16_t>(std::atoi(std::string(rest.substr(1)).c_str()));
    } else if (!rest.empty()) {
      group = static_cast<unsigned char>(rest.front());
    } else {
      return {};
    }
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaRecord& a = areas[i];
    if (a.isSeparator()) continue;
    const bool tagged = (a.flags & areaflag::kTagged) != 0;
    bool take = false;
    switch (kind) {
      case Tagged: take = tagged; break;
      case Untagged: take = !tagged; break;
      case Group:
        take = a.group == group && ((a.flags & areaflag::kNumericGroup) != 0) == numeric;
        break;
      case Pattern: take = strimatch(a.tag, spec); break;
    }
    if (take) out.push_back(i);
  }
  return out;
}
