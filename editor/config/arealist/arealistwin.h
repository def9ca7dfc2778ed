// The area list window: the main screen of the editor. It shows the areas
// of the area list in the configured column layout under a heading line,
// moves among them, tags them, scans them and hands the chosen area to the
// top-level loop.
//
// The window keeps an index table of the areas it shows (the rows, see
// arealistmode.h), the current row, the first row shown, the list mode, the
// column switch, the typed search text and the direction of the last move.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/config/arealist/arealayout.h"
#include "editor/config/arealist/arealistmode.h"
#include "editor/config/settings.h"
#include "editor/tui/event.h"
#include "editor/tui/frame.h"
#include "editor/tui/scrollbar.h"

// Commands between the top-level loop and the windows of one area visit.
inline constexpr std::int32_t CmdBackToAreas = 151;  // back to the area list
inline constexpr std::int32_t CmdShowReader = 152;   // open the area in the reader
inline constexpr std::int32_t CmdShowList = 153;     // open the area in the message list
inline constexpr std::int32_t CmdShowThreads = 154;  // the message list in thread mode

// Area list commands (their codes are the hashes of their names).
namespace areacmd {
inline constexpr std::uint16_t kRunProgram = 0x068A;
inline constexpr std::uint16_t kPrevious = 0x06F1;
inline constexpr std::uint16_t kNextUnread = 0x0A0D;
inline constexpr std::uint16_t kNextGroup = 0x0BE4;
inline constexpr std::uint16_t kPageDown = 0x0E6A;
inline constexpr std::uint16_t kShowTagged = 0x10CE;
inline constexpr std::uint16_t kFunctionMenu = 0x1E0A;
inline constexpr std::uint16_t kToggleTag = 0x1EA8;
inline constexpr std::uint16_t kScanPersonal = 0x2559;
inline constexpr std::uint16_t kNext = 0x2C92;
inline constexpr std::uint16_t kQuit = 0x477E;
inline constexpr std::uint16_t kQuitNow = 0xBF72;
inline constexpr std::uint16_t kShowUnread = 0x5180;
inline constexpr std::uint16_t kLoadTags = 0x6163;
inline constexpr std::uint16_t kToggleColumn = 0x6AD0;
inline constexpr std::uint16_t kShowAll = 0x6C35;
inline constexpr std::uint16_t kOpenReader = 0x75E5;
inline constexpr std::uint16_t kFirst = 0x7ED6;
inline constexpr std::uint16_t kMacroMenu = 0xA3BC;
inline constexpr std::uint16_t kScan = 0xA58C;
inline constexpr std::uint16_t kMarkRead = 0xB59A;
inline constexpr std::uint16_t kLast = 0xC1C0;
inline constexpr std::uint16_t kSaveTags = 0xC4E9;
inline constexpr std::uint16_t kPageUp = 0xCDD7;
inline constexpr std::uint16_t kShell = 0xD8C0;
inline constexpr std::uint16_t kOpenList = 0x184C;
inline constexpr std::uint16_t kMessageList = 0xF5A2;
inline constexpr std::uint16_t kExport = 0xFC80;
inline constexpr std::uint16_t kShowTaggedUnread = 0xFEE0;
}  // namespace areacmd

// What the window is shown with.
struct AreaListSetup {
  std::string layout;                 // column layout text; empty: the built-in one
  std::uint16_t options = 0x0511;     // area list options (arealistopt::)
  bool mainList = true;                     // quitting asks first
};

class AreaListWindow : public tui::TFrame {
 public:
  // The window over r (screen coordinates) for the areas of the list; the
  // list must outlive the window. The list mode starts as the options say
  // (falling back to all areas, with its message, when it lists nothing).
  AreaListWindow(const tui::TRect& r, std::vector<AreaRecord>& areas, AreaListSetup setup);

  // Frame, heading, rows and the status text of the current area.
  void draw() override;
  // A window that filled the screen above the status line fills it again:
  // the column layout for the new width, as many rows as fit, the cursor
  // kept on its area. Then it draws itself.
  void relayout() override;

  // Runs the window until a command for the top-level loop: CmdQuit,
  // CmdShowReader or CmdShowList. The current area is then currentArea().
  std::int32_t run();

  // Handles one event (a command of context A, or a key); returns the
  // command that ends run(), or 0 to go on.
  std::int32_t handle(const TEvent& event);

  // Index into the area list of the current area (none: areas.size()).
  std::size_t currentArea() const;
  // Makes the row that shows area index the current one; row 0 when it is
  // not listed.
  void selectArea(std::size_t areaIndex);

  // Switches the list mode (falls back to 1 with its message when empty).
  void setListMode(int mode);
  // Rebuilds the rows of the current mode after flags changed (a scan),
  // keeping the current area where it is still listed.
  void refresh();

  int listMode() const { return mode_; }
  const arealist::Rows& rows() const { return rows_; }
  std::size_t currentRow() const { return cur_; }
  std::size_t topRow() const { return top_; }
  const std::string& searchText() const { return search_; }
  bool columnSwitch() const { return columnSwitch_; }
  // Rows of areas the window shows at once.
  std::size_t pageRows() const;

  // The status text of the current area (language text 62).
  std::string statusText() const;

  // Where the window's status text goes (the status line).
  void setStatusSink(std::function<void(const std::string&)> sink) { status_ = std::move(sink); }

 private:
  void moveTo(std::size_t row, int dir);
  void keepVisible();
  void drawRow(std::size_t screenRow);
  void drawHeading();
  void showStatus();
  std::int32_t command(std::uint16_t code);
  void key(int code);
  void toggleTag();
  void functionMenu();
  void tagFileDialog(bool save);
  void scan(int mode);
  void markRead();
  void loadTags();
  void saveTags();
  void tagByPattern();
  void setListedTags(bool on);

  std::vector<AreaRecord>& areas_;
  AreaListSetup setup_;
  AreaLayout layout_;
  arealist::Rows rows_;
  int mode_ = arealist::kModeAll;
  std::size_t cur_ = 0;
  std::size_t top_ = 0;
  int lastDir_ = 1;
  bool columnSwitch_ = false;
  std::string search_;
  std::function<void(const std::string&)> status_;
  std::unique_ptr<tui::TScrollBar> bar_;
  void placeBar();
  bool fillsScreen_ = false;  // made over the whole screen but the status line  // in the right border, with option bit 9
};

// Shows a message box saying that a function is not available yet.
void notAvailableYet();
