/*
 * Picks the target area of a copy or move, opens a separate base for it when it is not the source
 * area, and runs transferMessages under a progress box. defaultCopyTarget finds the source area's
 * configured copy area by tag, ignoring case and skipping separators. chooseCopyTarget either
 * takes that area directly or offers the pick list. copyMoveMessages works on the source's marks,
 * or on the message at the current position when nothing is marked. Afterwards it drops the marks
 * of moved messages, rereads both areas' counts and reports read, remove or write failures.
 */
#include "editor/compose/copymove.h"

#include <algorithm>
#include <memory>

#include "common/strutil.h"
#include "editor/compose/afterwrite.h"
#include "editor/config/arealist/areapick.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/msgbase/msgops.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/screen.h"

namespace {

constexpr int kTextCopying = 86;
constexpr std::uint8_t kOptionCopyDirect = 0x10;  // area options bit 4
constexpr std::uint8_t kOptionAreaLine = 0x20;    // area options bit 5

}  // namespace

CopyTarget defaultCopyTarget(const std::vector<AreaRecord>& areas, std::size_t source) {
  // Starts out as none, which is signalled by an index of areas.size().
  CopyTarget t{areas.size(), false};
  const AreaSettings* s = source < areas.size() ? areas[source].settings : nullptr;
  if (s == nullptr || s->copyArea.empty()) return t;
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!areas[i].isSeparator() && iequals(areas[i].tag, s->copyArea)) {
      t.index = i;
      t.direct = (s->areaOptions & kOptionCopyDirect) != 0;
      break;
    }
  return t;
}

std::int32_t chooseCopyTarget(const std::vector<AreaRecord>& areas, std::size_t source) {
  const CopyTarget t = defaultCopyTarget(areas, source);
  // A direct default skips the list. Otherwise the list opens on the default target, or on the
  // source area when there is no default.
  if (t.index < areas.size() && t.direct) return static_cast<std::int32_t>(t.index);
  const std::size_t preselected = t.index < areas.size() ? t.index : source;
  // The last value never drops below 8, even on short screens.
  const tui::TRect where(1, 3, screenWidth - 2, std::max(screenHeight - 8, 8));
  return pickArea(areas, preselected, where);
}

std::int32_t copyMoveMessages(MsgBase& base, std::vector<AreaRecord>& areas, std::size_t source,
                              std::size_t target, std::int32_t currentPos, bool move,
                              const MsgBaseOptions& options) {
  AreaRecord& from = areas[source];
  AreaRecord& to = areas[target];
  std::vector<std::uint32_t> numbers = from.marks;
  if (numbers.empty()) {
    const std::uint32_t n = base.posToNumber(currentPos);
    if (n == 0) return 0;
    numbers.push_back(n);
  }
  // The open base serves its own area; another area gets a base of its own
  // for the length of the copy.
  std::unique_ptr<MsgBase> own;
  MsgBase* dest = &base;
  if (target != source) {
    own = openMsgBase(to, options);
    if (!own || !own->open()) {
      tui::messageBox(baseErrorMessage(to.tag, own ? own->error() : msgerr::kBase));
      return 0;
    }
    dest = own.get();
  }
  const bool areaLine = to.settings != nullptr && (to.settings->areaOptions & kOptionAreaLine) != 0;
  TransferResult r;
  {
    tui::TProgressBox progress;
    r = transferMessages(
        base, from.format(), *dest, numbers, move, areaLine ? from.tag : std::string(),
        [&](MsgBase& written) {
          // Only written messages carrying the local attribute get the target area's after-write
          // steps.
          if (written.record.attr & attr::kLoc) afterLocalWrite(to, written);
        },
        [&](std::int32_t done, std::int32_t total) {
          progress.update(done, total, "%s %ld/%ld",
                          {text(kTextCopying), static_cast<long>(done), static_cast<long>(total)});
          // The Escape state is handed back to transferMessages after each progress update.
          return tui::escapePressed();
        });
  }
  // Only the first r.copied numbers are checked; any of them that the source base no longer finds
  // loses its mark.
  if (move)
    for (std::size_t k = 0; k < static_cast<std::size_t>(r.copied); ++k)
      if (base.numberToPos(numbers[k]) == 0) untagNumber(from, numbers[k]);
  // Counts are reread after the transfer and before the separate base is closed.
  to.count = dest->msgCount();
  from.count = base.msgCount();
  if (own) own->close();
  // Read and remove failures are reported with the source tag, write failures with the target tag.
  if (r.failedStep == CopyStep::kRead || r.removeFailures != 0)
    tui::messageBox(baseErrorMessage(from.tag, r.lastError));
  else if (r.failedStep == CopyStep::kWrite)
    tui::messageBox(baseErrorMessage(to.tag, r.lastError));
  return r.copied;
}
