/*
 * Runs a message search over a list of areas and acts on each match by showing, marking, deleting,
 * copying or moving it. One shared MessageSearch keeps the search groups, settings and state (area
 * list, cursor, counts, read mode). startSearch rebuilds that state, while continueSearch keeps
 * it, so a repeated search resumes at the area under the cursor. runSearch opens each listed
 * area's base, or uses the host's open one, works out the scan range and lets scanBase walk it.
 * Hooks passed to scanBase update the progress box and carry out the action. A match to be shown
 * ends the run and switches the host to that area.
 */
#include "editor/compose/search/searchrun.h"

#include <algorithm>
#include <memory>

#include "editor/msgbase/list/tagset.h"
#include "editor/msgbase/msgops.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/group.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"

namespace {

constexpr int kTextWorking = 83;
constexpr int kTextArea = 208;
constexpr int kTextPosition = 209;
constexpr int kTextFirst = 210;
constexpr int kTextLast = 211;
constexpr int kTextAreaNumber = 212;
constexpr int kTextRead = 213;
constexpr int kTextFound = 225;
constexpr int kTextNothing = 226;
constexpr int kTextPressKey = 284;
constexpr std::uint8_t kOptionAreaLine = 0x20;  // area options bit 5: copies carry an AREA line

// The box that shows where the search is: four lines of the area, a line,
// three of the counts, and the bottom row for the closing prompt.
class SearchProgress : public tui::TFrame {
 public:
  SearchProgress() : TFrame(tui::TRect(0, 0, 39, 9), tui::kCentreX | tui::kCentreY) { draw(); }

  void draw() override {
    TFrame::draw();
    // The separator on row 5 parts the area rows 1 to 4 from the count rows 6 to 8.
    drawSeparator(tui::TRect(a.x, a.y + 5, b.x, a.y + 5));
  }
  void line(std::int32_t row, int label, const std::string& value) {
    // The label is padded to 10 characters; the line is cut to width - 4 so it stays inside the
    // frame.
    const std::string t = formatText("%-10s %s", {text(label), value});
    fill(0, width - 2, ' ', fillAttr);
    write(1, t.substr(0, static_cast<std::size_t>(std::max(0, width - 4))), fillAttr);
    flush(1, row, width - 2, 1);
  }
  void area(const std::string& tag, std::int32_t first, std::int32_t last, std::size_t number) {
    line(1, kTextArea, tag);
    line(3, kTextFirst, std::to_string(first));
    line(4, kTextLast, std::to_string(last));
    line(6, kTextAreaNumber, std::to_string(number));
  }
  void position(std::int32_t pos, const ScanCounts& c) {
    line(2, kTextPosition, std::to_string(pos));
    line(7, kTextFound, std::to_string(c.found));
    line(8, kTextRead, std::to_string(c.read));
  }
  // The closing line on the bottom row, then a key.
  void waitKey() {
    const std::string& t = text(kTextPressKey);
    const std::int32_t w = tui::visibleLength(t);
    fill(0, width - 2, ' ', frameAttr);
    // Centred on the bottom row; a prompt wider than the box starts at column 0.
    writeHighlightedAt(std::max(0, (width - w) / 2), height - 1, t, frameAttr);
    // Without a started screen the prompt is drawn but no key is waited for.
    if (!tui::screenStarted()) return;
    TEvent event;
    do tui::getDialogEvent(event);
    while (event.what != evKey && !(event.what == evNothing && tui::keyboardGone()));
  }
};

}  // namespace

MessageSearch& messageSearch() {
  static MessageSearch s;
  return s;
}

void releaseMessageSearch() {
  MessageSearch& s = messageSearch();
  s.groups.clear();
  // shrink_to_fit gives back the memory of the groups, not only their contents.
  s.groups.shrink_to_fit();
  s.state = {};
}

std::vector<std::size_t> searchAreas(const std::vector<AreaRecord>& areas, std::size_t current, int scope) {
  std::vector<std::size_t> list;
  // Scope 0 is the current area alone, if its index is valid; scope 2 takes only tagged areas; any
  // other scope takes every area that is not a separator.
  if (scope == 0) {
    if (current < areas.size()) list.push_back(current);
    return list;
  }
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!areas[i].isSeparator() && (scope != 2 || (areas[i].flags & areaflag::kTagged)))
      list.push_back(i);
  return list;
}

void startSearch(MessageSearch& s, SearchHost& host) {
  if (s.groups.empty()) return;
  // Resets the cursor and counts, so a new search starts at the first listed area with zero
  // counts.
  s.state = {};
  s.state.readMode = searchReadMode(s.groups);
  s.state.areaList = searchAreas(*host.areas, host.areaIndex(), s.settings.scope);
  runSearch(s, host);
}

void continueSearch(MessageSearch& s, SearchHost& host, bool backwards) {
  s.settings.direction = backwards ? 1 : 0;
  // The state is kept, so the run goes on from the area where the last match was shown.
  s.settings.start = 0;
  runSearch(s, host);
}

void runSearch(MessageSearch& s, SearchHost& host) {
  SearchState& st = s.state;
  if (st.cursor >= st.areaList.size()) return;
  std::vector<AreaRecord>& areas = *host.areas;
  const std::int16_t action = s.settings.action;
  const bool copying = action == searchaction::kCopy || action == searchaction::kMove;
  if (host.status) host.status(text(kTextWorking));
  std::unique_ptr<SearchProgress> box = std::make_unique<SearchProgress>();

  // Copy and move write into one target, opened once for the whole run.
  std::unique_ptr<MsgBase> target;
  const AreaRecord* targetArea = nullptr;
  if (copying) {
    const std::int16_t t = s.settings.targetArea;
    // A target that is out of range or a separator ends the run before any area is searched.
    if (t < 0 || static_cast<std::size_t>(t) >= areas.size() || areas[t].isSeparator()) return;
    targetArea = &areas[t];
    target = openMsgBase(*targetArea, *host.options);
    if (!target || !target->open()) {
      // The progress box is closed before the error box is shown.
      box.reset();
      tui::messageBox(baseErrorMessage(targetArea->tag, target ? target->error() : msgerr::kBase));
      return;
    }
  }

  bool shown = false;
  bool stopped = false;
  while (st.cursor < st.areaList.size() && !stopped) {
    const std::size_t index = st.areaList[st.cursor];
    AreaRecord& area = areas[index];
    std::unique_ptr<MsgBase> own;
    MsgBase* base = nullptr;
    // The host's own base is used as it is and is not closed; other areas get their own base,
    // closed after their scan.
    if (index == host.areaIndex()) {
      base = &host.base();
    } else {
      own = openMsgBase(area, *host.options);
      if (!own || !own->open()) {
        box.reset();
        tui::messageBox(baseErrorMessage(area.tag, own ? own->error() : msgerr::kBase));
        if (target) target->close();
        return;
      }
      base = own.get();
    }
    area.count = base->msgCount();
    const ScanRange range = scanRangeFor(area.count, area.lastread, s.settings.direction == 1, s.settings.start == 1);
    st.first = range.first;
    st.last = range.last;
    box->area(area.tag, range.first, range.last, st.cursor + 1);
    if (action == searchaction::kMark) {
      // Marking first clears the area's unread flag and tags; each match then tags its message and
      // sets the flag again.
      area.flags &= static_cast<std::uint8_t>(~areaflag::kUnread);
      clearTags(area);
    }
    // The area to copy into, and whether its copies carry their source.
    const bool areaLine = targetArea && targetArea->settings &&
                          (targetArea->settings->areaOptions & kOptionAreaLine) != 0;

    ScanHooks hooks;
    hooks.translate = host.translate;
    std::int32_t shownPos = range.first;
    // Called as the scan moves; it records the position for the box and stops the scan when Escape
    // is pressed.
    hooks.stop = [&](std::int32_t pos) {
      shownPos = pos;
      box->position(pos, st.counts);
      return tui::escapePressed();
    };
    hooks.found = [&](std::int32_t pos) -> FoundStep {
      switch (action) {
        case searchaction::kShow:
          shown = true;
          return FoundStep::kStop;
        case searchaction::kMark:
          tagNumber(area, base->posToNumber(pos));
          area.flags |= areaflag::kUnread;
          return FoundStep::kNext;
        case searchaction::kDelete:
          // A failed delete moves on; kRemoved tells the scan that the message at pos is gone.
          if (!deleteMessage(*base, area.format(), pos)) return FoundStep::kNext;
          --area.count;
          return FoundStep::kRemoved;
        case searchaction::kCopy:
        case searchaction::kMove: {
          // The copy loses the source's reply links: they name messages of
          // the source area.
          const CopyStep step = copyMessage(*base, *target, base->posToNumber(pos), areaLine ? area.tag : "");
          if (step == CopyStep::kRead) {
            tui::messageBox(baseErrorMessage(area.tag, base->error()));
            return FoundStep::kNext;
          }
          if (step == CopyStep::kWrite) {
            tui::messageBox(baseErrorMessage(targetArea->tag, target->error()));
            return FoundStep::kNext;
          }
          // Only a copy that carries the local attribute gets the after-write steps.
          if ((target->record.attr & attr::kLoc) && host.afterWrite) host.afterWrite(*targetArea, *target);
          // The target record's line lists are dropped after each copy so the next copy starts
          // from an empty record.
          target->record.controlLines.reset();
          target->record.extraLines.reset();
          target->record.bodyLines.reset();
          if (action == searchaction::kCopy) return FoundStep::kNext;
          // Move removes the source only after the copy was written; a failed removal leaves the
          // copy in the target.
          if (!base->selectMsg(pos) || !base->removeMsg()) {
            base->releaseMsg();
            tui::messageBox(baseErrorMessage(area.tag, base->error()));
            return FoundStep::kNext;
          }
          base->releaseMsg();
          --area.count;
          return FoundStep::kRemoved;
        }
        default: return FoundStep::kNext;
      }
    };
    std::string found;
    std::int32_t foundAt = 0;
    // The action hook is wrapped so that the position of the last match is known after the scan.
    const auto act = hooks.found;
    hooks.found = [&](std::int32_t pos) {
      foundAt = pos;
      return act(pos);
    };
    const ScanEnd end = scanBase(*base, s.groups, s.settings.matchMode, st.readMode, range, st.counts, hooks, &found);
    // The counts of the last message examined.
    box->position(shownPos, st.counts);
    // Counted again because deletes and moves change the area's message count.
    area.count = base->msgCount();
    if (own) own->close();
    if (shown) {
      // The reader shows the message found, in its area.
      if (index != host.areaIndex()) {
        // switchArea may change lastread, so the old value is put back before it is set to the
        // match.
        const std::int32_t keep = area.lastread;
        if (!host.switchArea(index)) {
          shown = false;
          break;
        }
        area.lastread = keep;
      }
      area.lastread = foundAt;
      host.searchMode = true;
      host.searchText = found;
      break;
    }
    // On a stop the cursor stays on this area, so continueSearch scans it again.
    if (end == ScanEnd::kStopped) {
      stopped = true;
      break;
    }
    ++st.cursor;
  }
  // "Nothing" is shown when the run was neither stopped nor ended on a match, and either nothing
  // was found or the action is Show, where reaching the end means no further match.
  if (!shown && !stopped && (st.counts.found == 0 || action == searchaction::kShow)) {
    host.searchMode = false;
    tui::messageBox(text(kTextNothing));
  }
  if (target) target->close();
  // For Show the box closes without waiting for a key.
  if (action != searchaction::kShow) box->waitKey();
}
