/*
 * Runs the message reader view: a navigator moves between messages and areas, and on each load its
 * text callback fills the shared text, which is cut into display lines for the current width or
 * into a hex dump. Every move goes through viaNav, which clears the display lines before the text
 * they point into is replaced, then resets scrolling and refreshes header and scroll bar. The
 * command loop tries area, search and pending-command handlers before its own switch, then
 * movement and display commands; a nonzero result ends run and goes to its caller.
 */
#include "editor/compose/reader/reader.h"

#include "editor/compose/reader/readercmds.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/compose/readtext.h"
#include "editor/compose/template/picklists.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/config/settings.h"
#include "editor/msgbase/fido/fido.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/nodelist/lookup.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"
#include "editor/tui/usermenu.h"

namespace {

// Indices into the language texts.
constexpr int kTextQuit = 54;
constexpr int kTextAreaStatus = 62;  // "%s: lastread %lu of %lu, %lu personal"
constexpr int kKeyF1 = 0x3B00;

// Exit codes handed back by run; 0 keeps the reader running.
constexpr std::int32_t kExitAreas = 151;
constexpr std::int32_t kExitList = 153;
constexpr std::int32_t kExitThreads = 154;
constexpr std::int32_t kExitQuit = 32756;

}  // namespace

MessageReader::MessageReader(std::unique_ptr<MsgBase> base, std::vector<AreaRecord>& areas,
                             std::size_t areaIndex, const MsgBaseOptions& options)
    : TView(tui::TRect(0, 4, screenWidth - 1, screenHeight - 2)),
      nav_(std::move(base), areas, areaIndex, options),
      header_(std::make_unique<THeaderBox>(tui::TRect(0, 0, screenWidth - 1, 4))),
      listArea_(areaIndex) {
  // The processor is installed before the first load so that load already fills text_; processed_
  // lets viaNav tell whether any text was read at all.
  nav_.setTextProcessor([this](MsgRecord& rec) {
    ReadText processed = processText(rec, nav_.area(), readerShowOptions(nav_.area()));
    text_ = std::move(processed.text);
    areaLabel_ = std::move(processed.areaLabel);
    // ROT13 stays on across messages: each newly read text is rotated as it arrives.
    if (rot13_) rot13Text(text_);
    processed_ = true;
  });
  load(nav_.position());
}

MessageReader::~MessageReader() = default;

// ---- Loading

template <class Move>
bool MessageReader::viaNav(Move move) {
  // Display lines point into the text, which the load replaces: they go first.
  lines_.clear();
  // Reset before the move so a move that reads no message leaves it false.
  processed_ = false;
  // A failed move keeps the old text, but its display lines were already cleared, so they are
  // rebuilt.
  if (!move()) {
    rebuildLines();
    return false;
  }
  if (!processed_) {
    // No text was read (empty area, unreadable message).
    text_.reset();
    areaLabel_.clear();
  }
  updateAttachText();
  // Every successful move starts at the first row.
  top_ = 0;
  afterLoad();
  return true;
}

void MessageReader::load(std::int32_t pos, bool updateOnRead) {
  viaNav([&] {
    nav_.load(pos, updateOnRead);
    return true;
  });
}

// What every load ends with, however the navigator got to the message.
void MessageReader::afterLoad() {
  rebuildLines();
  header_->setMessage(nav_.current(), &nav_.base(), nav_.area());
  // The bar is wanted only when the area enables it and the text has more rows than fit, e.g. 30
  // rows with 20 text rows.
  const bool wantBar = (readerDisplayOptions(nav_.area()) & displayopt::kScrollBar) != 0 &&
                       static_cast<std::int32_t>(lines_.size()) > textRows();
  // When the bar is already as wanted the layout stands and no second wrap is needed.
  if (wantBar == (bar_ != nullptr)) return;
  if (wantBar)
    bar_ = std::make_unique<tui::TScrollBar>(tui::TRect(b.x, a.y + 1, b.x, b.y - 1));
  else
    bar_.reset();
  // The bar takes the last column or gives it back: the rows wrap anew.
  // With the bar the text only grows longer, without it it still fits, so
  // the decision stands.
  rebuildLines();
}

void MessageReader::rebuildLines() {
  lines_.clear();
  // Hex mode dumps the raw text and ignores the wrap width.
  if (hex_) {
    lines_ = buildHexDump(text_);
    return;
  }
  lines_ = buildDisplayLines(text_, wrapWidth());
}

namespace {

// Where a display line is in the text: the text line it belongs to and how
// far into that line it starts.
struct TextSpot {
  std::size_t line = 0;
  std::ptrdiff_t offset = 0;
};

// A display line ending in a line end closes its text line; the wrapped parts before it do not.
bool endsTextLine(const DisplayLine& d) { return d.length > 0 && d.text[d.length - 1] == '\n'; }

// Counts the closed text lines above row to find its text line, and measures row's start from that
// line's first part by pointer difference.
TextSpot spotOf(const DisplayLines& lines, std::size_t row) {
  TextSpot s;
  if (row >= lines.size()) return s;
  std::size_t start = 0;
  for (std::size_t i = 0; i < row; ++i)
    if (endsTextLine(lines[i])) {
      ++s.line;
      start = i + 1;
    }
  // Lines that own their text do not point into the message text, so no offset can be measured and
  // it stays 0.
  if (!lines[row].owned && !lines[start].owned) s.offset = lines[row].text - lines[start].text;
  return s;
}

// Finds the spotOf position again in rebuilt lines: skips s.line text lines, then advances along
// wrapped parts while the next one starts at or before the offset; past the end it gives the last
// row. E.g. parts at offsets 0, 40 and 80 with offset 45 give the second part.
std::size_t rowOf(const DisplayLines& lines, TextSpot s) {
  std::size_t i = 0;
  for (std::size_t line = 0; i < lines.size() && line < s.line; ++i)
    if (endsTextLine(lines[i])) ++line;
  if (i >= lines.size()) return lines.empty() ? 0 : lines.size() - 1;
  const std::size_t start = i;
  while (i + 1 < lines.size() && !endsTextLine(lines[i]) && !lines[i + 1].owned && !lines[start].owned &&
         lines[i + 1].text - lines[start].text <= s.offset)
    ++i;
  return i;
}

}  // namespace

void MessageReader::relayout() {
  // The spot is taken from the old lines, before the new width rewraps them.
  const TextSpot spot = spotOf(lines_, static_cast<std::size_t>(std::max(top_, 0)));
  assign(0, 4, screenWidth - 1, screenHeight - 2);
  header_ = std::make_unique<THeaderBox>(tui::TRect(0, 0, screenWidth - 1, 4));
  // Dropping the bar lets afterLoad decide anew whether the new size needs one.
  bar_.reset();
  afterLoad();
  // The found row is clamped so the view never scrolls past the text's end.
  top_ = std::min(static_cast<std::int32_t>(rowOf(lines_, spot)), maxTop());
  draw();
}

// Loads the current message again (after a toggle); keepTop keeps the first
// line shown where it still exists.
void MessageReader::reload(bool keepTop) {
  const std::int32_t oldTop = top_;
  load(nav_.position(), false);
  if (keepTop) top_ = std::min(oldTop, maxTop());
}

void MessageReader::showAreaStatus() {
  // Without a status callback there is nowhere to show the line.
  if (!status_) return;
  const AreaRecord& a = nav_.area();
  status_(formatText(text(kTextAreaStatus), {a.tag, static_cast<long>(a.lastread), static_cast<long>(a.count),
                                             static_cast<long>(a.personal)}));
}

// ---- The command loop

std::int32_t MessageReader::run() {
  showAreaStatus();
  draw();
  // Loops until a command yields a nonzero exit code; empty events are skipped without a redraw.
  for (;;) {
    TEvent event;
    tui::keyBindings().getEvent(event, 'R');
    if (event.what == evNothing) continue;
    const std::int32_t result = handle(event);
    if (result != 0) return result;
    draw();
  }
}

std::int32_t MessageReader::handle(const TEvent& event) {
  // Only commands can end the reader; keys just open help.
  if (event.what == evCommand) return command(static_cast<std::uint16_t>(event.code));
  if (event.what == evKey) key(event.code);
  return 0;
}

void MessageReader::key(int code) {
  if (code == kKeyF1) tui::showHelp(tui::kHelpReader);
}

std::int32_t MessageReader::command(std::uint16_t code) {
  using namespace readercmd;
  const bool hasMessage = nav_.current() != nullptr;
  // Each of these handlers takes the code wholly when it claims it; a pending command is reported
  // only when it could apply, with a message shown or none needed.
  if (runAreaChoiceCommand(code, nav_.area())) return 0;
  if (areaOperation(code)) return 0;
  if (searchCommand(code)) return 0;
  if (readerCommandNotYet(code)) {
    if (hasMessage || !readerCommandNeedsMessage(code)) notAvailableYet();
    return 0;
  }
  switch (code) {
    case kMessageList: return kExitList;
    // The thread list needs a current message; without one the command is ignored.
    case kThreadList: return hasMessage ? kExitThreads : 0;
    case kLeaveArea: return kExitAreas;
    case kQuit: return tui::confirmationBox(text(kTextQuit)) ? kExitQuit : 0;
    case kQuitNow: return kExitQuit;
    case kToggleRead:
      if (hasMessage) {
        bool ok = true;
        // The lambda always reports success so viaNav reloads either way; the toggle's own result
        // goes to ok for the error box.
        viaNav([&] { return (ok = nav_.toggleRead()), true; });
        if (!ok) tui::messageBox(baseErrorMessage(nav_.area().tag, nav_.base().error()));
      }
      return 0;
    case kToggleTag:
      if (hasMessage) {
        AreaRecord& a = nav_.area();
        const std::uint32_t n = nav_.current()->number;
        if (isTagged(a, n))
          untagNumber(a, n);
        else
          tagNumber(a, n);
        header_->setMessage(nav_.current(), &nav_.base(), a);
      }
      return 0;
    case kTagMenu: tagMenu(); return 0;
    case kMacroMenu: tui::userMenu(nav_.area().format(), 'R'); return 0;
    // Information only: the window starts at the person's name, which finds
    // a point's sysop too, where the address would stop at the point's node.
    case kSenderInfo:
      if (hasMessage) nodelist::nodelistLookup(nav_.current()->from);
      return 0;
    case kRecipientInfo:
      if (hasMessage) nodelist::nodelistLookup(nav_.current()->to);
      return 0;
    case kRenumber: renumber(); return 0;
    default: break;
  }
  // A code not handled above goes to both the movement and the display switch; either may set
  // leave_, which is returned once and then cleared.
  moving(code);
  display(code);
  const std::int32_t leave = leave_;
  leave_ = 0;
  return leave;
}

std::int32_t MessageReader::moving(std::uint16_t code) {
  using namespace readercmd;
  const bool hasMessage = nav_.current() != nullptr;
  switch (code) {
    case kNextMessage: stepMessage(ReaderStep::kNext); break;
    case kPrevMessage: stepMessage(ReaderStep::kPrev); break;
    case kFirstMessage: stepMessage(ReaderStep::kFirst); break;
    case kLastMessage: stepMessage(ReaderStep::kLast); break;
    case kNextUnread: stepMessage(ReaderStep::kNextUnread); break;
    case kPrevUnread: stepMessage(ReaderStep::kPrevUnread); break;
    case kPageDownOrNext:
      // Paging scrolls one row fewer than fits, keeping a line of context, e.g. 19 rows of 20, and
      // moves to the next message only at the bottom or when the text is hidden.
      if (nav_.showText() && top_ < maxTop())
        scrollTo(top_ + std::max(textRows() - 1, 1));
      else
        stepMessage(ReaderStep::kNext);
      break;
    case kGotoLastread: load(nav_.base().getLastRead()); break;
    case kGotoNumber: gotoNumber(); break;
    case kGotoParent:
      // A position of 0 means there is no parent, and nothing loads.
      if (const std::int32_t pos = hasMessage ? nav_.parentPosition() : 0; pos != 0) load(pos);
      break;
    case kGotoReply:
      if (hasMessage) gotoReply();
      break;
    case kToggleBookmark:
      if (hasMessage) {
        nav_.toggleBookmark();
        header_->setMessage(nav_.current(), &nav_.base(), nav_.area());
      }
      break;
    case kBookmarkSwap:
      // The swap's result decides whether viaNav treats the move as done.
      if (hasMessage) viaNav([&] { return nav_.swapBookmark(); });
      break;
    case kNextArea: changeArea(1); break;
    case kPrevArea: changeArea(-1); break;
    default: break;
  }
  return 0;
}

std::int32_t MessageReader::display(std::uint16_t code) {
  using namespace readercmd;
  const AreaRecord& a = nav_.area();
  switch (code) {
    case kLineDown: lineDown(); break;
    case kLineUp: lineUp(); break;
    case kPageDown: scrollTo(top_ + std::max(textRows() - 1, 1)); break;
    case kPageUp: scrollTo(top_ - std::max(textRows() - 1, 1)); break;
    case kEnd: scrollTo(maxTop()); break;
    case kShowAnyway:
      nav_.setShowText(true);
      top_ = 0;
      break;
    case kToggleKludges:
      flipReaderShowOptions(a, showopt::kKludges);
      // Changing what is shown changes the processed text, so the message is read again from the
      // top.
      reload(false);
      break;
    case kToggleHidden:
      flipReaderShowOptions(a, showopt::kHidden);
      reload(false);
      break;
    case kToggleKludgesHidden:
      flipReaderShowOptions(a, showopt::kKludges | showopt::kHidden);
      reload(false);
      break;
    case kToggleRot13:
      rot13_ = !rot13_;
      // ROT13 is its own inverse and keeps every length: the display lines
      // stay valid.
      rot13Text(text_);
      break;
    case kToggleHex:
      hex_ = !hex_;
      reload(false);
      break;
    case kToggleScrollBar:
      flipReaderDisplayOptions(a, displayopt::kScrollBar);
      // Only the layout changes, so afterLoad suffices without reading the text again.
      afterLoad();
      break;
    case kSearchHighlight: searchHighlight(); break;
    case kEmphasisMode: emphasisMenu(); break;
    case kFilterDefault: filterMenu(); break;
    default: break;
  }
  return 0;
}

void MessageReader::stepMessage(ReaderStep step) {
  // A position of 0 means no message lies that way; only next and previous then react to the end
  // of the area.
  const std::int32_t pos = nav_.findStep(step);
  if (pos != 0) {
    load(pos);
    return;
  }
  if (step == ReaderStep::kNext) endOfArea(1);
  if (step == ReaderStep::kPrev) endOfArea(-1);
}

void MessageReader::changeArea(int dir) {
  const std::size_t next = nav_.neighbourArea(dir);
  // An unchanged index leaves the reader where it is.
  if (next != nav_.areaIndex()) enterArea(next);
}

void MessageReader::enterArea(std::size_t index) {
  int error = 0;
  // The switch's error code is kept for the message box, and the list area follows only a
  // successful switch.
  if (!viaNav([&] { return (error = nav_.switchArea(index)) == 0; })) {
    tui::messageBox(baseErrorMessage(nav_.areas()[index].tag, error));
    return;
  }
  listArea_ = nav_.areaIndex();
  showAreaStatus();
}

// *.MSG areas only: the files are renumbered 1..count in position order.
// Positions stay, numbers change: the bookmark, the tags and the lastread
// entry are carried over by position so they still name the same messages.
void MessageReader::renumber() {
  // Other message bases have no renumbering; the command then does nothing.
  auto* fido = dynamic_cast<MsgBaseFido*>(&nav_.base());
  if (!fido) return;
  AreaRecord& a = nav_.area();
  // Bookmark, tags and lastread are turned into positions while the old numbers still resolve;
  // tags without a position are dropped.
  const std::int32_t bookmarkPos =
      a.bookmark != 0 ? fido->numberToPos(static_cast<std::uint32_t>(a.bookmark)) : 0;
  std::vector<std::int32_t> tagged;
  for (std::uint32_t n : a.marks)
    if (const std::int32_t p = fido->numberToPos(n); p != 0) tagged.push_back(p);
  const std::int32_t lastread = fido->getLastRead();
  const bool ok = fido->renumber();
  // The base is opened again to read the new numbers; if that fails nothing is carried over.
  fido->close();
  if (!fido->open()) {
    tui::messageBox(baseErrorMessage(a.tag, fido->error()));
    return;
  }
  a.bookmark = bookmarkPos != 0 ? static_cast<std::int32_t>(fido->posToNumber(bookmarkPos)) : 0;
  clearTags(a);
  for (std::int32_t p : tagged) tagNumber(a, fido->posToNumber(p));
  // The lastread value is a position, as load takes it, so it is written back unchanged; 0 or less
  // is not written.
  if (lastread > 0) fido->setLastRead(lastread);
  // A failed renumber is reported only after the marks are restored, as a write error.
  if (!ok) tui::messageBox(baseErrorMessage(a.tag, msgerr::kWrite));
  // The scroll row is kept where the reloaded text still reaches it.
  reload(true);
}
