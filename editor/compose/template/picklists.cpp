/*
 * Shows a centred popup list for each of an area's choices and writes the chosen row back into the
 * area or into its shared settings block. The tagline, tear line and origin lists come from
 * pickListRows with the random row first. chooseAreaEntry stores the chosen row through storePick,
 * while chooseMessageText returns text for one message and leaves the area alone. The aka,
 * identity and charset lists put the focus on the current value and store the chosen element.
 * Identity, charset and template changes need editableSettings to find a block.
 * runAreaChoiceCommand maps reader command codes onto these functions.
 */
#include "editor/compose/template/picklists.h"

#include <algorithm>

#include "common/strutil.h"
#include "common/tlist.h"
#include "editor/config/arealist.h"
#include "editor/config/charmaps.h"
#include "editor/config/settings.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/language.h"
#include "editor/tui/listviewer.h"
#include "editor/tui/screen.h"

namespace {

constexpr int kTextTemplatePrompt = 263;
constexpr int kTextRandom = 287;
constexpr int kTextTaglineTitle = 311;
constexpr int kTextTearLineTitle = 313;
constexpr int kTextOriginTitle = 315;
constexpr std::int32_t kTemplateNameMax = 250;

// The reader commands served here.
constexpr std::uint16_t kCmdTagline = 0x4482;
constexpr std::uint16_t kCmdOrigin = 0xEA79;
constexpr std::uint16_t kCmdTearLine = 0xF0DB;
constexpr std::uint16_t kCmdAka = 0x6C7E;
constexpr std::uint16_t kCmdIdentity = 0x366D;
constexpr std::uint16_t kCmdCharset = 0xA41B;
constexpr std::uint16_t kCmdTemplate = 0xFAA2;

// A list popped up over other windows: the title goes into the top border,
// centred, since the row above the frame belongs to what lies underneath.
class PickListView : public tui::TListViewer {
 public:
  using TListViewer::TListViewer;
  // If the high byte of the title colour pair is zero, the low byte is copied into it, so both
  // halves are set. The title starts at the centred column but never left of column 1; for
  // example, a view 30 wide with a 10-character title starts it at column 10.
  void drawTitle() override {
    if (title.empty()) return;
    std::uint16_t pair = tui::colour(code(tui::kListTitle));
    if ((pair >> 8) == 0) pair = static_cast<std::uint16_t>(pair | (pair & 0xFF) << 8);
    writeHighlightedAt(std::max((width - tui::visibleLength(title)) / 2, 1), 1, title, pair);
  }
};

// The return after the switch covers values outside the three enumerators.
int titleText(PickKind kind) {
  switch (kind) {
    case PickKind::kTagline: return kTextTaglineTitle;
    case PickKind::kTearLine: return kTextTearLineTitle;
    case PickKind::kOrigin: return kTextOriginTitle;
  }
  return kTextTaglineTitle;
}

std::int32_t rowCount(const std::vector<std::string>& rows) { return static_cast<std::int32_t>(rows.size()); }

}  // namespace

// An empty row list returns -1 without drawing anything. The width is the widest row (or the title
// plus 4) plus 4, capped at the screen width. The height is the row count plus 3, capped at the
// screen height minus 4. For example, 5 rows with the widest at 20 give a box 24 wide and 8 high.
// The focus is clamped into the row range, and any popup result outside that range counts as
// Escape.
std::int32_t showPickList(std::string_view title, const std::vector<std::string>& rows, std::int32_t focus) {
  if (rows.empty()) return -1;
  TSTRLIST items(rowCount(rows), 4);
  std::int32_t widest = tui::visibleLength(title) + 4;
  for (const std::string& r : rows) {
    widest = std::max(widest, static_cast<std::int32_t>(r.size()));
    items.insertText(r);
  }
  const std::int32_t w = std::min(widest + 4, screenWidth);
  const std::int32_t h = std::min(rowCount(rows) + 3, screenHeight - 4);
  const std::int32_t x = (screenWidth - w) / 2, y = (screenHeight - h) / 2;
  PickListView list(tui::TRect(x, y, x + w - 1, y + h - 2), title, &items, nullptr);
  list.focusItem(std::clamp(focus, 0, rowCount(rows) - 1));
  const std::int32_t chosen = list.popup();
  return chosen >= 0 && chosen < rowCount(rows) ? chosen : -1;
}

bool chooseAreaEntry(AreaRecord& area, PickKind kind) {
  const std::vector<std::string> rows = pickListRows(pickEntries(area, kind), text(kTextRandom));
  // The stored picker position uses the same numbering as the rows (0 is random, otherwise entry
  // index + 1), so it can be used directly as the focus.
  const std::int32_t row = showPickList(text(titleText(kind)), rows, area.pickerPositions[static_cast<int>(kind)]);
  if (row < 0) return false;
  storePick(area, kind, row);
  return true;
}

// Nothing is stored in the area here. Choosing the random row only moves the focus to a drawn
// entry and shows the list again, so the user sees which entry the draw gave before taking it.
// With an empty list the random row is the only row, so it goes straight to pickedText.
std::optional<std::string> chooseMessageText(const AreaRecord& area, PickKind kind, const RandomSource& rnd) {
  const std::span<const AreaTextEntry> entries = pickEntries(area, kind);
  const std::vector<std::string> rows = pickListRows(entries, text(kTextRandom));
  std::int32_t focus = area.pickerPositions[static_cast<int>(kind)];
  for (;;) {
    const std::int32_t row = showPickList(text(titleText(kind)), rows, focus);
    if (row < 0) return std::nullopt;
    if (row > 0 || entries.empty()) return pickedText(area, kind, row, rnd);
    focus = randomEntryRow(entries.size(), rnd);
  }
}

// The block is matched by address: it must be the default block or the block of one of the
// configured groups.
AreaSettings* editableSettings(const AreaRecord& area) {
  if (area.settings == &areaList().defaults) return &areaList().defaults;
  for (const auto& g : config().groups)
    if (area.settings == &g->settings) return &g->settings;
  return nullptr;
}

// When several addresses equal the area's address, the focus lands on the last one. If none match,
// the focus is row 0. An empty address list makes showPickList return -1, so the function returns
// false.
bool chooseAreaAka(AreaRecord& area) {
  const std::vector<address>& addrs = config().addresses;
  std::vector<std::string> rows;
  std::int32_t focus = 0;
  for (const address& a : addrs) {
    if (addrcomp(a, area.addr)) focus = rowCount(rows);
    rows.push_back(getaddress(a));
  }
  const std::int32_t row = showPickList("", rows, focus);
  if (row < 0) return false;
  area.addr = addrs[static_cast<std::size_t>(row)];
  return true;
}

// The function returns false before any list is shown when the block cannot be changed. A row
// shows the identity's address only when its zone is non-zero. The current identity is found by
// name, ignoring case, and only when the block has one.
bool chooseAreaIdentity(AreaRecord& area) {
  AreaSettings* settings = editableSettings(area);
  const std::vector<AreaIdentity>& ids = config().identities;
  if (!settings) return false;
  std::vector<std::string> rows;
  std::int32_t focus = 0;
  for (const AreaIdentity& id : ids) {
    if (settings->hasIdentity && iequals(id.name, settings->identity.name)) focus = rowCount(rows);
    std::string row = id.name;
    if (id.addr.this_aka.zone != 0) row += "  " + getaddress(id.addr);
    rows.push_back(std::move(row));
  }
  const std::int32_t row = showPickList("", rows, focus);
  if (row < 0) return false;
  settings->hasIdentity = true;
  settings->identity = ids[static_cast<std::size_t>(row)];
  return true;
}

// Level-2 maps are read before level-1 maps. Empty targets are skipped, and so are names already
// present when compared ignoring case, which includes "IBMPC".
std::vector<std::string> writeCharsetNames() {
  std::vector<std::string> names{"IBMPC"};
  const CharMaps& maps = charMaps();
  for (const auto* list : {&maps.writeLevel2, &maps.writeLevel1})
    for (const CharMap& m : *list) {
      const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return iequals(n, m.target); });
      if (!m.target.empty() && !known) names.push_back(m.target);
    }
  return names;
}

bool chooseAreaCharset(AreaRecord& area) {
  AreaSettings* settings = editableSettings(area);
  if (!settings) return false;
  const std::vector<std::string> rows = writeCharsetNames();
  std::int32_t focus = 0;
  // Only the part of the stored charset before the first blank is compared; a stored "X 2" is
  // matched as "X". Choosing a row then stores just the name, so whatever followed the blank is
  // dropped.
  const std::string current = settings->charset.substr(0, settings->charset.find(' '));
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (iequals(rows[i], current)) focus = static_cast<std::int32_t>(i);
  const std::int32_t row = showPickList("", rows, focus);
  if (row < 0) return false;
  settings->charset = rows[static_cast<std::size_t>(row)];
  return true;
}

bool editAreaTemplate(AreaRecord& area) {
  AreaSettings* settings = editableSettings(area);
  if (!settings) return false;
  std::string name = settings->templateFile;
  // The edit works on a copy, so Escape leaves templateFile unchanged.
  if (!tui::inputBox(text(kTextTemplatePrompt), name, kTemplateNameMax, nullptr, 0)) return false;
  settings->templateFile = name;
  return true;
}

// The result says only whether the code belongs here. A choice the user escaped from still returns
// true.
bool runAreaChoiceCommand(std::uint16_t code, AreaRecord& area) {
  switch (code) {
    case kCmdTagline: chooseAreaEntry(area, PickKind::kTagline); return true;
    case kCmdOrigin: chooseAreaEntry(area, PickKind::kOrigin); return true;
    case kCmdTearLine: chooseAreaEntry(area, PickKind::kTearLine); return true;
    case kCmdAka: chooseAreaAka(area); return true;
    case kCmdIdentity: chooseAreaIdentity(area); return true;
    case kCmdCharset: chooseAreaCharset(area); return true;
    case kCmdTemplate: editAreaTemplate(area); return true;
    default: return false;
  }
}
