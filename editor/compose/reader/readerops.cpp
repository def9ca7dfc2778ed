// The reader's area operations: rebuilding the reply links, deleting the
// tagged or the current message, and the copy/move/forward menu.
#include <algorithm>

#include "editor/compose/compose.h"
#include "editor/compose/copymove.h"
#include "editor/compose/reader/reader.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/msgbase/list/areaops.h"
#include "editor/msgbase/list/tagset.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"

namespace {

constexpr std::uint16_t kRelinkReplies = 0xFCD6;
constexpr std::uint16_t kDelete = 0xD7EC;
constexpr std::uint16_t kCopyMoveForward = 0xF957;
constexpr std::uint16_t kNewMessage = 0x9CAA;
constexpr std::uint16_t kReply = 0xCB90;
constexpr std::uint16_t kQuoteReply = 0xB9FB;
constexpr std::uint16_t kReplyToAddressee = 0x847B;

constexpr int kTextCopyMoveTitle = 76;
constexpr int kTextCopy = 77;
constexpr int kTextMove = 79;
constexpr int kTextForward = 81;

// Menu results start at 1; any other value returned by the menu ends copyMoveMenu without doing
// anything.
enum : std::int32_t { kChoiceForward = 1, kChoiceCopy, kChoiceMove };

}  // namespace

// True for every code listed here, even when no message is shown and nothing is done; false only
// for any other code.
bool MessageReader::areaOperation(std::uint16_t code) {
  const bool hasMessage = nav_.current() != nullptr;
  switch (code) {
    case kRelinkReplies:
      // Relinking works on the whole area and needs no current message.
      relinkAreaReplies(nav_.base(), nav_.area(), status_);
      refreshAfterWrite(nav_.position());
      return true;
    case kDelete:
      // deleteFromArea gives the position to show next; refreshAfterWrite moves it to the last
      // message when it falls outside the area.
      if (hasMessage) refreshAfterWrite(deleteFromArea(nav_.base(), nav_.area(), nav_.position(), status_));
      return true;
    case kCopyMoveForward:
      if (hasMessage) copyMoveMenu();
      return true;
    case kNewMessage:
      composeFromReader(composemode::kNew);
      return true;
    case kReply:
    case kQuoteReply:
    case kReplyToAddressee:
      if (hasMessage)
        composeFromReader(code == kReply ? composemode::kReply
                                         : code == kQuoteReply ? composemode::kQuoted : composemode::kComment);
      return true;
    default:
      return false;
  }
}

void MessageReader::copyMoveMenu() {
  AreaRecord& area = nav_.area();
  // Tags the current message and refreshes the header window before the menu opens.
  tagNumber(area, nav_.current()->number);
  header_->setMessage(nav_.current(), &nav_.base(), area);
  std::vector<tui::TMenuItem> items = {
      {text(kTextForward), "", kChoiceForward, 0, false, 0},
      {text(kTextCopy), "", kChoiceCopy, 0, false, 0},
      {text(kTextMove), "", kChoiceMove, 0, false, 0},
  };
  std::int32_t chosen = 0;
  {
    // The menu lives in its own scope, so it is destroyed before any copy or move runs.
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextCopyMoveTitle), tui::kCentreX | tui::kCentreY,
                       std::move(items));
    chosen = menu.run();
  }
  if (chosen == kChoiceForward) {
    // Forwarding is composing: it comes with the compose window.
    notAvailableYet();
    return;
  }
  if (chosen != kChoiceCopy && chosen != kChoiceMove) return;
  const std::size_t source = nav_.areaIndex();
  const std::int32_t target = chooseCopyTarget(nav_.areas(), source);
  // A negative target means no area was chosen.
  if (target < 0) return;
  const std::int32_t pos = nav_.position();
  copyMoveMessages(nav_.base(), nav_.areas(), source, static_cast<std::size_t>(target), pos,
                   chosen == kChoiceMove, nav_.options());
  // Refreshes at the old position: after a move the message there is gone, and a position now past
  // the end shows the last message.
  refreshAfterWrite(pos);
}

void MessageReader::composeFromReader(std::uint32_t mode) {
  ComposeRequest req;
  req.mode = mode;
  req.status = status_;
  // The source's text without its control lines: those belong to the
  // source, not to the quote.
  LineList sourceText;
  if (mode != composemode::kNew && nav_.current() != nullptr) {
    req.source = nav_.current();
    for (const LINE& l : text_)
      if (l.text.empty() || l.text.front() != '\x01') sourceText.append(l.text);
    req.sourceText = sourceText.head();
  }
  const std::int32_t pos = nav_.position();
  // written is the new message's number, 0 when nothing was written.
  const std::uint32_t written = composeMessage(nav_.base(), nav_.areas(), nav_.areaIndex(), req);
  if (written == 0) {
    refreshAfterWrite(pos);
    return;
  }
  // Shows the new message; refreshAfterWrite's range check sends any position outside 1..count to
  // the last message.
  refreshAfterWrite(nav_.base().numberToPos(written));
}

// Counts again, since the write may have added or removed messages, then reloads without the read
// update. Example: pos 12 after a delete left 11 messages loads 11 and scrolls to the top, while a
// pos inside the area keeps the old scroll, clamped to maxTop.
void MessageReader::refreshAfterWrite(std::int32_t pos) {
  AreaRecord& area = nav_.area();
  const std::int32_t count = nav_.count();
  // Keeps the area record's count in step with the base after the write.
  area.count = count;
  const bool inside = pos >= 1 && pos <= count;
  const std::int32_t oldTop = top_;
  load(inside ? pos : count, false);
  top_ = inside ? std::min(oldTop, maxTop()) : 0;
  showAreaStatus();
}
