// The help window: shows a topic of the help file, follows its
// cross-references, goes back to the contents and opens other help files.
//
// Every window calls showHelp with its own topic number for F1. Command
// names marked in the help text show as the keys the user has bound to
// them now, so the help always speaks of the user's own keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/frame.h"
#include "editor/tui/helpfile.h"
#include "editor/tui/scrollbar.h"

namespace tui {

// Language texts of the help window.
constexpr int kTextHelpTitle = 217;
constexpr int kTextNoHelp = 218;
constexpr int kTextOpenHelpFile = 275;

// The help topics the windows show for F1. The shipped help file has each
// of them (a test checks it), so add a new window's number here.
enum HelpTopic : int {
  kHelpFileLists = 10,      // file dialogs; attached and requested files
  kHelpAreaList = 1000,
  kHelpMessageList = 1002,
  kHelpReader = 1003,
  kHelpEditor = 1004,
  kHelpSearch = 1005,
  kHelpSearchGroup = 1006,
  kHelpSearchEntry = 1007,
  kHelpSearchSettings = 1008,
  kHelpQuickSearch = 1009,
  kHelpHeaderForm = 2000,
};
inline constexpr HelpTopic kWindowHelpTopics[] = {
    kHelpFileLists, kHelpAreaList,    kHelpMessageList,    kHelpReader,       kHelpEditor,
    kHelpSearch,    kHelpSearchGroup, kHelpSearchEntry,    kHelpSearchSettings, kHelpQuickSearch,
    kHelpHeaderForm,
};

// Where showHelp looks for korved.hlp: the first of these directories that
// holds one (the editor gives its data directory, then the pristine copies).
void setHelpDirectories(std::vector<std::string> dirs);
// The help file showHelp opens (in the first directory when none has one).
std::string helpFilePath();

// Shows topic in the help window until the user closes it; the screen under
// it comes back. A missing or damaged help file, or a topic it lacks, gives
// a message box with language text 218 instead. Returns the closing command.
std::int32_t showHelp(int topic);

// Replaces the text between the first pair of command marks (80h) of line,
// and of every further pair, by the keys bound to the command named there,
// padded or cut to the same width, so nothing else on the line moves.
std::string substituteCommandKeys(std::string_view line);

class THelpWindow : public TFrame {
 public:
  // Columns 0 to screenWidth - 1, rows 0 to screenHeight - 2; opens the
  // help file at path.
  THelpWindow(std::uint16_t topic, const std::string& path);

  // The window's loop: CmdCancel at once (after the message box with text
  // 218) when the file or the topic is unusable.
  std::int32_t run();
  // Frame, title, and the topic's visible lines.
  void draw() override;
  void relayout() override;
  // Acts on one key; a command when the window is to close, else 0.
  std::int32_t handleKey(std::uint16_t key);

  THelpIndex index;
  std::uint16_t requested = 0;
  THelpTopic topic;
  std::int32_t selected = -1;  // cross-reference, -1 none
  std::int32_t top = 0;        // first line shown
  std::int32_t curX = 0;       // cursor column in the line
  std::int32_t curY = 0;       // cursor line

 private:
  std::int32_t visibleRows() const { return height - 2; }
  void drawLines();
  void keepCursorInside();
  void selectReference(std::int32_t which);
  void followReferenceAtCursor();
  void loadAndShow(std::uint16_t number);
  std::int32_t openOtherFile();
  void placeScrollBar();

  TScrollBar bar_;
};

}  // namespace tui
