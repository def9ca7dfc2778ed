// The message list window: one row per message of the open area, with the
// header box of the cursor message above it when the area asks for one.
//
// The window lives for one visit to an area (it keeps the base open and
// must be destroyed before the base is closed): making it takes the
// lastread position, destroying it stores it (see listmodel.h). run() may
// be called again after the reader; each run starts in the stored mode at
// the area's current position (AreaRecord::lastread) and ends by storing
// the cursor's position there.
//
// Geometry: the list covers the screen from its top row (row 5 below a
// header box, else 0) to the row above the status line, in a frame; the
// frame's top line shows, without a header box, the cursor's subject and
// "index/count". Colours: 76 window, 77 border, 78 title, 83 frame style;
// the rows as linelayout.h says.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/list/headerbox.h"
#include "editor/msgbase/list/linelayout.h"
#include "editor/msgbase/list/listmodel.h"
#include "editor/msgbase/list/ownnames.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/scrollbar.h"

// Command codes of the message list (hashes of their names).
namespace listcmd {
inline constexpr std::uint16_t kRead = 0x5938;
inline constexpr std::uint16_t kBackToAreas = 0xFC0C;
inline constexpr std::uint16_t kQuit = 0x879C;
inline constexpr std::uint16_t kQuitAsk = 0x7F90;
inline constexpr std::uint16_t kLineUp = 0x5FAA;
inline constexpr std::uint16_t kLineDown = 0x75C9;
inline constexpr std::uint16_t kPageUp = 0x948C;
inline constexpr std::uint16_t kPageDown = 0x5731;
inline constexpr std::uint16_t kFirst = 0xEE0A;
inline constexpr std::uint16_t kLast = 0x989B;
inline constexpr std::uint16_t kNextUnread = 0x28BF;
inline constexpr std::uint16_t kPrevUnread = 0x6CBB;
inline constexpr std::uint16_t kGotoLastread = 0x9327;
inline constexpr std::uint16_t kToggleTag = 0x8E74;
inline constexpr std::uint16_t kTagMenu = 0x26E4;
inline constexpr std::uint16_t kToggleBookmark = 0xF62B;
inline constexpr std::uint16_t kBookmarkSwap = 0xFB3C;
inline constexpr std::uint16_t kToggleRead = 0xA39D;
inline constexpr std::uint16_t kToggleThread = 0xBC25;
inline constexpr std::uint16_t kToggleRecipient = 0x1B02;
inline constexpr std::uint16_t kToggleNumbers = 0x8410;
inline constexpr std::uint16_t kScrollRight = 0x144C;
inline constexpr std::uint16_t kScrollLeft = 0xB8DD;
inline constexpr std::uint16_t kRelinkReplies = 0xFE9E;
inline constexpr std::uint16_t kRunTool = 0xA339;
inline constexpr std::uint16_t kRunToolSwapped = 0x1490;
inline constexpr std::uint16_t kToolMenu = 0xFAE7;
inline constexpr std::uint16_t kShell = 0x819B;
}  // namespace listcmd

class MessageList : public tui::TFrame {
 public:
  // The window for area over its open base; takes the lastread position.
  MessageList(MsgBase& base, AreaRecord& area);
  // Stores the lastread position; gives back the screen under the window.
  ~MessageList() override;

  // Starts a run (mode, page around the current position) and reads
  // commands in key context 'L' until one ends it: CmdShowReader (152),
  // CmdBackToAreas (151) or CmdQuit (32756).
  std::int32_t run();
  // The start of a run without the command loop (what run() does first).
  void begin();
  // Handles one event; returns the exit code, or 0 to go on.
  std::int32_t handle(const TEvent& event);
  // Header box, frame, rows, scroll bars; the empty-list box.
  void draw() override;
  // Takes the new screen size: the header box as wide as the screen, the
  // list down to the row above the status line, the cursor on its message.
  void relayout() override;

  ListModel& model() { return model_; }
  // The names counted as the user's (tests set their own).
  OwnNames own;

 private:
  std::int32_t command(std::uint16_t code);
  void showEnter(ListModel::Enter result);
  void tagMenu();
  void tagRange();
  void drawRow(std::int32_t r);
  void drawTitle();
  void drawEmptyBox();
  void placeBars();
  std::int32_t finish(std::int32_t code);

  std::vector<tui::Cell> savedHeader_;  // the screen under the header box
  std::int32_t headerTop_ = 0;
  std::unique_ptr<THeaderBox> header_;
  ListModel model_;
  ListColours colours_;
  std::unique_ptr<tui::TScrollBar> vbar_;
  std::unique_ptr<tui::TScrollBar> hbar_;
};
