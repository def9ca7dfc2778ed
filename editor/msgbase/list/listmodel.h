// The message list without its screen: which messages the list shows (all,
// the tagged ones, or one thread), the page of records around the cursor,
// the cursor moves, and the commands that change messages or tags. The
// window (msglist.h) draws it; benchmarks and tests drive it directly.
//
// Terms: a list index is a 1-based place in the list; a position is a
// 1-based place in the area. In mode all they are the same; in tagged mode
// index i is the i-th number of the tag set; in thread mode the i-th entry
// of the thread.
//
// Lastread: making the model takes the area's current position from the
// base (getLastRead, one further with the start-after-lastread option), its
// count and the scanned flag; destroying it stores the current position as
// the base's lastread (failures are not reported) and sets the unread flag.
// While the area is open, AreaRecord::lastread is its current position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/list/threadlist.h"
#include "editor/msgbase/msgbase.h"

class ListModel {
 public:
  // The model of area's list over an open base. height is the window's
  // height in rows: a page shows height - 3 messages.
  ListModel(MsgBase& base, AreaRecord& area, std::int32_t height);
  // Stores the lastread position (see above).
  ~ListModel();
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  // What entering a mode came to.
  enum class Enter {
    kOk,
    kThreadError,   // the thread's root could not be read: mode all instead (error())
    kThreadSingle,  // the thread has one message only: mode all instead
  };

  // The start of a run: on the area's first run the default mode (thread
  // or all) is set and remembered; then the stored mode is entered at the
  // area's current position.
  Enter start();
  // Enters mode (listmode::) with the cursor on pos and loads the page
  // around it. Tagged mode first drops tags of messages no longer in the
  // area, then finds pos's number in the tag set (else the first entry);
  // thread mode builds the thread of pos (the cursor on the root when the
  // walk does not reach pos).
  Enter enterMode(std::uint8_t mode, std::int32_t pos);

  std::uint8_t mode() const { return mode_; }
  // Number of list entries.
  std::int32_t entries() const;
  // Position of list index i; 0 when there is none.
  std::int32_t positionAt(std::int32_t index) const;
  // List index of a position in the current mode; 0 when it is not listed.
  std::int32_t indexOfPosition(std::int32_t pos) const;

  // Rows of a page (height - 3, at least 1).
  std::int32_t pageRows() const { return rows_; }
  // The loaded rows, top first (fewer than pageRows at the end of the list).
  const std::vector<MsgRecord>& page() const { return page_; }
  std::int32_t firstIndex() const { return first_; }
  std::int32_t cursorRow() const { return cursor_; }
  // List index of the cursor entry (0 when the list is empty).
  std::int32_t cursorIndex() const { return page_.empty() ? 0 : first_ + cursor_; }
  // The cursor's record, or null when the list is empty.
  const MsgRecord* cursorRecord() const;
  // The cursor message's position (0 when the list is empty).
  std::int32_t cursorPosition() const;

  // Loads the page whose top row shows list index first.
  void loadPage(std::int32_t first);
  // The window is now height rows high: the page is loaded again for it
  // with the cursor on the same entry, as far down the page as it was when
  // that still fits, and no empty rows at the end when entries fill them.
  void setHeight(std::int32_t height);
  // Makes list index i current: top row max(1, i - height / 2).
  void centre(std::int32_t index);

  // Cursor moves; with wrap-around the ends lead to the other end.
  void lineDown();
  void lineUp();
  void pageDown();
  void pageUp();
  void goFirst();
  void goLast();
  // The next (dir 1) or previous (-1) list entry after the cursor whose
  // message is unread becomes current; false when there is none.
  bool nextUnread(int dir);
  // Current = the base's lastread position.
  void gotoLastread();

  // Tags or untags the cursor message (see ListToggleTag).
  void toggleTag();
  // Tags every message of the area / clears the tag set.
  void tagAll();
  void clearAllTags();
  // Tags the messages at positions from..to; false (nothing done) when
  // from < 1, from >= to or to > count.
  bool tagRange(std::int32_t from, std::int32_t to);
  // Bookmark = the cursor message, or none when it already is.
  void toggleBookmark();
  // To the bookmarked message; the bookmark becomes the message left.
  // Nothing happens when no bookmark is set or its message is not listed.
  void bookmarkSwap();
  // Marks the cursor message read (timesRead 1) or unread (0, RCV
  // cleared) in the base. Returns 0, or the base's error code.
  int toggleRead();
  // Thread mode <-> all messages, at the cursor's position.
  Enter toggleThread();

  // Horizontal offset of thread mode; the widest prefix in columns.
  std::int32_t hOffset() const { return hOffset_; }
  std::int32_t widestPrefix() const { return widest_; }
  void scrollRight();
  void scrollLeft();
  // The tree prefix of list index i (thread mode; empty otherwise).
  const std::string& treePrefix(std::int32_t index) const;

  // Direction of the last cursor move: 1 down, -1 up.
  int lastDirection() const { return lastDir_; }
  // Error code of the last failed thread build.
  int error() const { return error_; }

  // The stored area's position of the cursor entry into area.lastread.
  void keepCursorPosition();

  MsgBase& base() { return base_; }
  AreaRecord& area() { return area_; }

  // The Escape test asked during a thread walk (none: never stop).
  std::function<bool()> stopTest;

 private:
  MsgRecord loadRow(std::int32_t index);
  void dropStaleTags();
  void clampCursor();
  bool lastEntryShown() const;

  MsgBase& base_;
  AreaRecord& area_;
  std::int32_t height_;
  std::int32_t rows_;
  std::uint8_t mode_ = 1;
  std::vector<ThreadEntry> thread_;
  std::int32_t widest_ = 0;
  std::int32_t hOffset_ = 0;
  std::int32_t first_ = 1;
  std::int32_t cursor_ = 0;
  std::vector<MsgRecord> page_;
  int lastDir_ = 1;
  int error_ = 0;
};
