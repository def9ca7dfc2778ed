/*
 * Puts the message list on screen: MessageList is a frame window over a ListModel, with an
 * optional header box above it showing the cursor message. run calls begin once to enter the
 * stored mode, then loops drawing the whole window, reading one event and passing it to handle.
 * command maps list commands onto model moves and tag, read and thread operations, and returns
 * nonzero only for commands that leave the list, after finish stores the cursor's position. The
 * screen under the header box is saved on construction and relayout and restored by the
 * destructor.
 */
#include "editor/msgbase/list/msglist.h"

#include <algorithm>

#include "editor/config/arealist/arealistwin.h"
#include "editor/msgbase/list/areaops.h"
#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/progressbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/textformat.h"

namespace {

// Palette entries.
constexpr std::uint32_t kWindowColour = 76, kBorderColour = 77, kTitleColour = 78, kFrameStyle = 83;
constexpr std::uint32_t kBoxFill = 48, kBoxFrame = 49, kBoxText = 50, kBoxStyle = 52;

// Language texts.
constexpr int kTextQuit = 54, kTextNoMessages = 63, kTextSingleThread = 296,
              kTextNoTagged = 303;

constexpr std::int32_t kHeaderRows = 5;
constexpr int kKeyF1 = 0x3B00;
constexpr std::uint8_t kEndOfList = 0xC4;
constexpr std::uint8_t kShadow = 0x08;

// The frame of the list: below the header box, down to the row above the
// status line.
tui::TRect listRect(const AreaRecord& area) {
  // The header box takes the top five screen rows.
  const std::int32_t top = hasHeaderBox(area) ? kHeaderRows : 0;
  // The bottom stays at least two rows below the top, so the frame keeps one inner row on a very
  // short screen.
  return tui::TRect(0, top, screenWidth - 1, std::max(top + 2, screenHeight - 2));
}

std::uint8_t pal(std::uint32_t entry) { return static_cast<std::uint8_t>(tui::colour(entry)); }

}  // namespace

MessageList::MessageList(MsgBase& base, AreaRecord& area)
    : TFrame(listRect(area), 0, kWindowColour, kBorderColour, kFrameStyle),
      // The window's height as the page arithmetic counts it: from its top
      // row to the bottom of the screen, status line included.
      model_(base, area, screenHeight - listRect(area).a.y) {
  own = ownNamesFromConfig();
  colours_ = paletteListColours();
  if (hasHeaderBox(area)) {
    // Saved before the header box draws over it, so the destructor can put it back.
    savedHeader_ = tui::saveRect(0, 0, screenWidth, kHeaderRows);
    header_ = std::make_unique<THeaderBox>(tui::TRect(0, 0, screenWidth - 1, kHeaderRows - 1));
    header_->own = own;
  }
  placeBars();
  // Lets a long thread walk be cut short with Escape.
  model_.stopTest = [] { return tui::escapePressed(); };
}

void MessageList::placeBars() {
  vbar_.reset();
  hbar_.reset();  // draw() makes it again where it belongs
  // The bar runs down the right border from the second row to the row above the bottom, and only
  // in windows at least five rows high.
  if (hasScrollBar(model_.area()) && height >= 5)
    vbar_ = std::make_unique<tui::TScrollBar>(tui::TRect(b.x, a.y + 1, b.x, b.y - 2), kBorderColour);
}

void MessageList::relayout() {
  const AreaRecord& area = model_.area();
  if (header_) {
    // Saved again at the current screen width, so the destructor restores a region of the size it
    // saved.
    savedHeader_ = tui::saveRect(0, 0, screenWidth, kHeaderRows);
    auto header = std::make_unique<THeaderBox>(tui::TRect(0, 0, screenWidth - 1, kHeaderRows - 1));
    header->own = own;
    header_ = std::move(header);
  }
  // The frame is placed first because setHeight takes its height from the new top row a.y.
  assign(listRect(area));
  place(0);
  model_.setHeight(screenHeight - a.y);
  placeBars();
  draw();
}

MessageList::~MessageList() {
  if (header_) tui::restoreRect(0, 0, screenWidth, kHeaderRows, savedHeader_);
}

void MessageList::begin() { showEnter(model_.start()); }

void MessageList::showEnter(ListModel::Enter result) {
  if (result == ListModel::Enter::kThreadSingle) tui::messageBox(text(kTextSingleThread));
  if (result == ListModel::Enter::kThreadError)
    tui::messageBox(baseErrorMessage(model_.area().tag, model_.error()));
}

std::int32_t MessageList::run() {
  begin();
  for (;;) {
    draw();
    TEvent event;
    tui::keyBindings().getEvent(event, 'L');
    // An empty event still loops back and redraws.
    if (event.what == evNothing) continue;
    if (const std::int32_t code = handle(event); code != 0) return code;
  }
}

std::int32_t MessageList::finish(std::int32_t code) {
  // The cursor's position goes into area.lastread, which the model's destructor later writes to
  // the base.
  model_.keepCursorPosition();
  return code;
}

std::int32_t MessageList::handle(const TEvent& event) {
  if (event.what == evCommand) return command(static_cast<std::uint16_t>(event.code));
  if (event.what == evKey && event.code == kKeyF1) tui::showHelp(tui::kHelpMessageList);
  return 0;
}

std::int32_t MessageList::command(std::uint16_t code) {
  using namespace listcmd;
  AreaRecord& area = model_.area();
  switch (code) {
    case kRead: return finish(CmdShowReader);
    case kBackToAreas: return finish(CmdBackToAreas);
    case kQuit: return finish(CmdQuit);
    case kQuitAsk:
      // Declining the question keeps the list open.
      if (tui::confirmationBox(text(kTextQuit))) return finish(CmdQuit);
      break;
    case kLineUp: model_.lineUp(); break;
    case kLineDown: model_.lineDown(); break;
    case kPageUp: model_.pageUp(); break;
    case kPageDown: model_.pageDown(); break;
    case kFirst: model_.goFirst(); break;
    case kLast: model_.goLast(); break;
    case kNextUnread: model_.nextUnread(1); break;
    case kPrevUnread: model_.nextUnread(-1); break;
    case kGotoLastread: model_.gotoLastread(); break;
    case kToggleTag: model_.toggleTag(); break;
    case kTagMenu: tagMenu(); break;
    case kToggleBookmark: model_.toggleBookmark(); break;
    case kBookmarkSwap: model_.bookmarkSwap(); break;
    case kToggleRead:
      if (const int err = model_.toggleRead(); err != 0) tui::messageBox(baseErrorMessage(area.tag, err));
      break;
    case kToggleThread: showEnter(model_.toggleThread()); break;
    // The flips only change how rows are laid out; the next draw shows them.
    case kToggleRecipient: toggleHideRecipient(area); break;
    case kToggleNumbers: toggleShowNumbers(area); break;
    case kScrollRight: model_.scrollRight(); break;
    case kScrollLeft: model_.scrollLeft(); break;
    case kRelinkReplies:
      relinkAreaReplies(model_.base(), area);
      // The links changed under the page (and the thread).
      showEnter(model_.enterMode(model_.mode(), model_.cursorPosition()));
      break;
    case kRunTool:
    case kRunToolSwapped:
    case kToolMenu:
    case kShell: notAvailableYet(); break;
    default: break;
  }
  return 0;
}

void MessageList::draw() {
  const AreaRecord& area = model_.area();
  if (header_) {
    header_->setMessage(model_.cursorRecord(), &model_.base(), area);
    header_->draw();
  }
  // The whole window is blanked in the fill colour before the frame and rows are drawn over it.
  fill(0, width, ' ', fillAttr);
  flush(0, 0, width, height);
  if (frameStyle != 0) box(0, 0, width, height, frameAttr, frameStyle);
  if (!header_) drawTitle();
  // Every page row is drawn, including blank rows below the last entry.
  for (std::int32_t r = 0; r < model_.pageRows(); ++r) drawRow(r);
  if (vbar_) {
    vbar_->draw();
    // The bar's position is zero-based, so cursor index 1 puts it at the top.
    vbar_->update(std::max<std::int32_t>(0, model_.cursorIndex() - 1), model_.entries());
  }
  // The horizontal bar exists only in thread mode with entries and more than eight columns; it is
  // made on first need and dropped otherwise.
  if (model_.mode() == listmode::kThread && model_.entries() > 0 && width > 8) {
    if (!hbar_) hbar_ = std::make_unique<tui::TScrollBar>(tui::TRect(a.x + 2, b.y, b.x - 2, b.y), kBorderColour);
    hbar_->draw();
    hbar_->update(model_.hOffset(), std::max<std::int32_t>(1, model_.widestPrefix()));
  } else {
    hbar_.reset();
  }
  if (model_.entries() == 0) drawEmptyBox();
}

void MessageList::drawTitle() {
  const MsgRecord* r = model_.cursorRecord();
  if (r == nullptr) return;
  const std::uint8_t attr = pal(kTitleColour);
  const std::string count = formatText(" %lu/%lu ", {static_cast<unsigned long>(model_.cursorIndex()),
                                                     static_cast<unsigned long>(model_.entries())});
  // Example: width 80 and count " 3/120 " of 7 characters put the count at column 71, leaving room
  // 68 for the subject.
  const std::int32_t countCol = width - 2 - static_cast<std::int32_t>(count.size());
  // Rows that failed to read show no subject.
  std::string subject = r->readStatus == 0 ? " " + std::string(fieldView(r->subject)) + " " : std::string();
  const std::int32_t room = countCol - 1 - 2;
  if (static_cast<std::int32_t>(subject.size()) > room) subject.resize(static_cast<std::size_t>(std::max(0, room)));
  if (!subject.empty()) writeHighlightedAt(2, 0, subject, attr);
  if (countCol > 2) {
    write(0, count, attr);
    flush(countCol, 0, static_cast<std::int32_t>(count.size()), 1);
  }
}

void MessageList::drawRow(std::int32_t r) {
  const std::int32_t inner = std::max(0, width - 2);
  const auto& page = model_.page();
  const AreaRecord& area = model_.area();
  const std::int32_t index = model_.firstIndex() + r;
  if (r < static_cast<std::int32_t>(page.size())) {
    const MsgRecord& rec = page[static_cast<std::size_t>(r)];
    ListLineSetup setup;
    setup.width = inner;
    setup.mode = model_.mode();
    setup.hideRecipient = hideRecipient(area);
    setup.showNumbers = showNumbers(area);
    setup.hOffset = model_.hOffset();
    ListLineMarks marks;
    // Tags and the bookmark are matched by message number, which error rows also carry.
    marks.tagged = rec.number != 0 && isTagged(area, rec.number);
    marks.bookmark = area.bookmark != 0 && rec.number == static_cast<std::uint32_t>(area.bookmark);
    marks.cursor = r == model_.cursorRow();
    // Only rows read without error are checked against the user's own names.
    marks.fromMine = rec.readStatus == 0 && own.name(rec.from);
    marks.toMine = rec.readStatus == 0 && own.name(rec.to);
    marks.treePrefix = model_.treePrefix(index);
    marks.errorText = rec.readStatus != 0 ? baseErrorText(rec.readStatus) : std::string_view();
    const ListRow row = layoutListLine(rec, setup, marks, colours_);
    auto buf = tui::rowBuffer();
    // Cells are copied up to the inner width, never past the row buffer's size.
    for (std::int32_t x = 0; x < inner && x < static_cast<std::int32_t>(buf.size()); ++x)
      buf[static_cast<std::size_t>(x)] = tui::makeCell(static_cast<std::uint8_t>(row.text[static_cast<std::size_t>(x)]),
                                                       row.attrs[static_cast<std::size_t>(x)]);
  } else {
    // Blank below the list, with a line right after its last entry.
    const bool end = index == model_.entries() + 1 && model_.entries() > 0;
    fill(0, inner, end ? kEndOfList : ' ', fillAttr);
  }
  // Column 1 and row 1 + r put the row inside the frame.
  flush(1, 1 + r, inner, 1);
}

void MessageList::drawEmptyBox() {
  const std::string& msg = text(model_.mode() == listmode::kTagged ? kTextNoTagged : kTextNoMessages);
  // Example: a 20-character text gives a 26-column box, but never wider than the window less four.
  const std::int32_t w = std::min<std::int32_t>(static_cast<std::int32_t>(msg.size()) + 6, width - 4);
  const std::int32_t h = 5;
  // Centred in the window; y is at least 1 so the box stays below the top border.
  const std::int32_t x = (width - w) / 2, y = std::max<std::int32_t>(1, (height - h) / 2);
  const std::uint8_t fillA = pal(kBoxFill);
  fill(0, w, ' ', fillA);
  flush(x, y, w, h);
  box(x, y, w, h, pal(kBoxFrame), static_cast<std::int32_t>(pal(kBoxStyle)));
  write(0, msg.substr(0, static_cast<std::size_t>(std::max(0, w - 6))), pal(kBoxText));
  // The text starts three columns in on the box's middle row and is cut to the box's inner width.
  flush(x + 3, y + 2, std::min<std::int32_t>(static_cast<std::int32_t>(msg.size()), w - 6), 1);
  // The shadow: the cells right of and below the box darken.
  const auto shade = [](std::int32_t sx, std::int32_t sy) {
    const tui::Cell c = tui::screenCell(sx, sy);
    // The character is kept and only its attribute is replaced.
    tui::putCell(sx, sy, tui::makeCell(static_cast<std::uint8_t>(c & 0xFF), kShadow));
  };
  for (std::int32_t yy = y + 1; yy <= y + h; ++yy)
    for (std::int32_t xx = x + w; xx < x + w + 2; ++xx) shade(a.x + xx, a.y + yy);
  // The row under the box, starting two columns in so it meets the side shadow.
  for (std::int32_t xx = x + 2; xx < x + w; ++xx) shade(a.x + xx, a.y + y + h);
}
