// MessageReader: the window that shows one message of the current area in
// full, with the header box on the five rows above it, a status line (its
// row 0, which is the header box's separator row) and the scrollable text
// below, and runs the reading commands of key context R until one of them
// leaves.
//
// Usage: make it over the open base of the area the message list had open,
// run() it, then take the base back with takeBase() and the area it belongs
// to with areaIndex(): the reader may have moved to another area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/compose/displayline.h"
#include "editor/compose/reader/readernav.h"
#include "editor/msgbase/list/headerbox.h"
#include "editor/tui/event.h"
#include "editor/tui/resize.h"
#include "editor/tui/scrollbar.h"
#include "editor/tui/view.h"

class MessageReader : public tui::TView, public tui::Resizable {
 public:
  // base: the open base of areas[areaIndex]; the area's current position
  // (AreaRecord::lastread) is the message shown first. The reader covers
  // the screen from row 4 to the row above the bottom status line; the
  // header box takes rows 0 to 4.
  MessageReader(std::unique_ptr<MsgBase> base, std::vector<AreaRecord>& areas, std::size_t areaIndex,
                const MsgBaseOptions& options);
  ~MessageReader() override;

  // Shows the current message and runs the command loop until a command
  // leaves; returns 151 (area list), 153 (message list), 154 (thread list)
  // or 32756 (quit). Never 0.
  std::int32_t run();
  // Handles one event: a command of context R or a key. Returns the exit
  // code when the event leaves the reader, else 0.
  std::int32_t handle(const TEvent& event);

  // Gives up the base; the reader must not be used afterwards.
  std::unique_ptr<MsgBase> takeBase() { return nav_.takeBase(); }
  // The area whose base the reader holds.
  std::size_t areaIndex() const { return nav_.areaIndex(); }
  // The area the area list should show as current: the reader's area,
  // or its neighbour after Escape at the end of an area.
  std::size_t listAreaIndex() const { return listArea_; }
  // Receives the program status line's text for the area shown.
  void setStatusSink(std::function<void(const std::string&)> sink) { status_ = std::move(sink); }

  // Draws the header box, the status line, the text rows and the scroll bar.
  void draw() override;
  // Takes the new screen size: the display lines are wrapped again for the
  // new width and the first row shown stays on the same text line (at the
  // row holding the same character when the line is wrapped).
  void relayout() override;

  // For tests: the navigator, the display lines and the first line shown.
  ReaderNav& nav() { return nav_; }
  const DisplayLines& lines() const { return lines_; }
  std::int32_t top() const { return top_; }
  bool showingText() const { return nav_.showText(); }

 private:
  // ---- loading (reader.cpp)
  void load(std::int32_t pos, bool updateOnRead = true);
  // Runs a navigator operation that may load another message (or area) and
  // brings the text, display lines and header box after it; move returns
  // whether anything was loaded.
  template <class Move>
  bool viaNav(Move move);
  void afterLoad();
  void rebuildLines();
  void reload(bool keepTop);
  void showAreaStatus();
  std::int32_t command(std::uint16_t code);
  std::int32_t moving(std::uint16_t code);
  std::int32_t display(std::uint16_t code);
  void key(int code);
  void stepMessage(ReaderStep step);
  void changeArea(int dir);
  void enterArea(std::size_t index);
  void renumber();

  // ---- area operations (readerops.cpp)
  // Rebuilding links, deleting, copying and moving; false for other codes.
  bool areaOperation(std::uint16_t code);
  void copyMoveMenu();
  // Composes a message of the given mode (composemode::) in the reader's
  // area, the shown message as its source; shows the new message after.
  void composeFromReader(std::uint32_t mode);
  // After a command that wrote to the base: the count read again, the
  // message at pos (or the last one) loaded, the top kept where possible.
  void refreshAfterWrite(std::int32_t pos);

  // ---- message search (readersearch.cpp)
  // The search command, and next and previous while a search goes on;
  // false for other codes.
  bool searchCommand(std::uint16_t code);

  // ---- drawing and scrolling (readerdraw.cpp)
  std::int32_t textRows() const { return height - 1; }
  std::int32_t textWidth() const;
  // Column (0-based) the text rows start in: the area's text start column.
  std::int32_t textStart() const;
  // Characters a display line may hold: from the start column to the wrap
  // width, within the text columns (the scroll bar's excluded).
  std::int32_t wrapWidth() const;
  std::int32_t maxTop() const;
  void drawStatus();
  // The file-attach text of the status row for the current message.
  void updateAttachText();
  void drawTextRow(std::int32_t row);
  void drawText();
  void updateScrollBar();
  void scrollTo(std::int32_t newTop);
  void lineDown();
  void lineUp();

  // ---- prompts and menus (readermenus.cpp)
  void gotoNumber();
  void gotoReply();
  void searchHighlight();
  void emphasisMenu();
  void filterMenu();
  void tagMenu();
  void tagAll();
  void tagRange();
  void endOfArea(int dir);
  void walkToUnreadArea(int dir);

  ReaderNav nav_;
  std::unique_ptr<THeaderBox> header_;
  std::unique_ptr<tui::TScrollBar> bar_;
  LineList text_;
  std::string areaLabel_;
  std::string attachText_;  // made once per load: it looks up the files' sizes
  DisplayLines lines_;
  std::int32_t top_ = 0;
  bool rot13_ = false;
  bool hex_ = false;
  std::string search_;
  bool searchMode_ = false;  // next and previous continue the message search
  bool processed_ = false;   // the text processor ran during the last load
  std::int32_t leave_ = 0;  // exit code set from inside a command (end-of-area Esc)
  std::size_t listArea_;
  std::function<void(const std::string&)> status_;
};
