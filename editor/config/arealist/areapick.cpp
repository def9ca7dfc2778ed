#include "editor/config/arealist/areapick.h"

#include <algorithm>

#include "common/strutil.h"
#include "editor/config/arealist/arealistpalette.h"
#include "editor/config/settings.h"
#include "editor/tui/group.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"

namespace {

constexpr int kKeyCtrlPgUp = 0x8400;
constexpr int kKeyCtrlPgDn = 0x7600;

std::uint8_t pal(std::uint32_t entry) { return static_cast<std::uint8_t>(tui::colour(entry)); }

}  // namespace

AreaPickList::AreaPickList(const tui::TRect& r, std::span<const AreaRecord> areas, std::size_t preselected,
                           const std::string& layout)
    : TFrame(r, 0, arealist::kNormalColour, arealist::kBorderColour, arealist::kBorderStyle), areas_(areas) {
  layout_ = parseAreaLayout(layout.empty() ? kDefaultAreaLayout : layout, std::max(width, 2));
  rows_ = arealist::listedRows(areas_, arealist::kModeAll);
  const std::size_t row = arealist::rowOfArea(rows_, preselected);
  cur_ = row < rows_.size() && !areas_[preselected].isSeparator() ? row : arealist::firstArea(areas_, rows_, 0);
  moveTo(cur_);
}

std::size_t AreaPickList::pageRows() const { return static_cast<std::size_t>(std::max(1, height - 3)); }

std::size_t AreaPickList::currentArea() const {
  if (cur_ >= rows_.size() || areas_[rows_[cur_]].isSeparator()) return areas_.size();
  return rows_[cur_];
}

void AreaPickList::moveTo(std::size_t row) {
  cur_ = row;
  const std::size_t page = pageRows();
  if (cur_ < top_) top_ = cur_;
  if (cur_ >= top_ + page) top_ = cur_ + 1 - page;
  // The separator just above the first area of a group stays in sight.
  if (top_ > 0 && top_ == cur_ && areas_[rows_[cur_ - 1]].isSeparator()) --top_;
  if (rows_.size() <= page) top_ = 0;
}

AreaPickList::Result AreaPickList::key(int code) {
  switch (code) {
    case tui::kbEnter: return currentArea() < areas_.size() ? Result::kChosen : Result::kGoOn;
    case tui::kbEsc: return Result::kCancelled;
    case tui::kbUp: search_.clear(); moveTo(arealist::stepArea(areas_, rows_, cur_, -1, false)); return Result::kGoOn;
    case tui::kbDown: search_.clear(); moveTo(arealist::stepArea(areas_, rows_, cur_, 1, false)); return Result::kGoOn;
    case tui::kbPgUp: search_.clear(); moveTo(arealist::pageArea(areas_, rows_, cur_, -1, pageRows())); return Result::kGoOn;
    case tui::kbPgDn: search_.clear(); moveTo(arealist::pageArea(areas_, rows_, cur_, 1, pageRows())); return Result::kGoOn;
    case tui::kbHome:
    case kKeyCtrlPgUp: search_.clear(); moveTo(arealist::firstArea(areas_, rows_, cur_)); return Result::kGoOn;
    case tui::kbEnd:
    case kKeyCtrlPgDn: search_.clear(); moveTo(arealist::lastArea(areas_, rows_, cur_)); return Result::kGoOn;
    case tui::kbBack:
      if (search_.empty()) return Result::kGoOn;
      search_.pop_back();
      break;
    default: {
      const auto ch = static_cast<unsigned char>(code & 0xFF);
      if (ch < 0x20 || ch == 0x7F || search_.size() >= arealist::kMaxSearch) return Result::kGoOn;
      search_.push_back(toUpperAscii(static_cast<char>(ch)));
      break;
    }
  }
  if (!search_.empty()) moveTo(arealist::searchArea(areas_, rows_, cur_, search_));
  return Result::kGoOn;
}

void AreaPickList::drawRow(std::size_t screenRow) {
  const std::int32_t inner = std::max(0, width - 2);
  const std::size_t row = top_ + screenRow;
  const std::uint8_t normal = pal(arealist::kNormalColour);
  fill(0, inner, ' ', normal);
  if (row < rows_.size()) {
    const AreaRecord& a = areas_[rows_[row]];
    if (a.isSeparator()) {
      const std::uint8_t attr = pal(arealist::kSeparatorColour);
      fill(0, inner, '\xC4', attr);
      if (inner > 5) write(5, (" " + a.description + " ").substr(0, static_cast<std::size_t>(inner - 5)), attr);
    } else {
      const std::uint8_t attr = row == cur_ ? pal(arealist::kCurrentColour) : normal;
      if (row == cur_) fill(0, inner, ' ', attr);
      write(0, formatAreaRow(layout_, a, false, static_cast<std::size_t>(inner)), attr);
    }
  }
  flush(1, 2 + static_cast<std::int32_t>(screenRow), inner, 1);
}

void AreaPickList::draw() {
  TFrame::draw();
  const std::int32_t inner = std::max(0, width - 2);
  const std::string heading =
      areaHeadingLine(layout_, [](int n) { return text(n); }, static_cast<std::size_t>(inner));
  write(0, heading, pal(arealist::kHeadingColour));
  // The typed text goes at the right end of the heading line.
  if (!search_.empty() && inner > 2) {
    const std::string shown = search_.substr(0, static_cast<std::size_t>(inner - 2));
    write(inner - 1 - static_cast<std::int32_t>(shown.size()), shown, pal(arealist::kSearchColour));
  }
  flush(1, 1, inner, 1);
  for (std::size_t i = 0; i < pageRows(); ++i) drawRow(i);
}

std::int32_t AreaPickList::run() {
  for (;;) {
    draw();
    TEvent event;
    tui::getDialogEvent(event);
    if (event.what == evNothing && tui::keyboardGone()) return -1;
    if (event.what != evKey) continue;
    switch (key(event.code)) {
      case Result::kChosen: return static_cast<std::int32_t>(currentArea());
      case Result::kCancelled: return -1;
      case Result::kGoOn: break;
    }
  }
}

std::int32_t pickArea(std::span<const AreaRecord> areas, std::size_t preselected, const tui::TRect& r) {
  if (std::none_of(areas.begin(), areas.end(), [](const AreaRecord& a) { return !a.isSeparator(); })) return -1;
  AreaPickList list(r, areas, preselected, config().areaListLayout);
  return list.run();
}
