// Taking a new screen size while the program runs.
//
// Every window that draws on the screen is a Resizable: it is listed from
// its construction to its destruction, oldest first. When the terminal
// changes size (and -sw/-sh did not fix it), the key wait gives the screen
// the new size (clamped to 255 each way), blanks it and calls relayout() on
// every listed window from the oldest to the newest: the windows beneath
// draw first, the dialogs on top save what is now under them and draw over
// it. Below the smallest size the windows are left as they are and one
// centred line asks for a larger terminal; keys then only wait, or quit with
// Alt-X, until the terminal is large enough and the windows relayout.
#pragma once

#include <cstdint>
#include <string>

namespace tui {

// The smallest screen the windows are laid out for.
inline constexpr std::int32_t kMinScreenWidth = 80;
inline constexpr std::int32_t kMinScreenHeight = 24;
inline constexpr std::int32_t kMaxScreenSide = 255;

class Resizable {
 public:
  Resizable();
  virtual ~Resizable();
  Resizable(const Resizable&) = delete;
  Resizable& operator=(const Resizable&) = delete;
  // The screen now has screenWidth x screenHeight blank cells: lay out for
  // them and draw again, keeping the cursor's item and all other state.
  virtual void relayout() = 0;
};

// Where a box at pos (size cells long) goes when the screen's side changes
// from oldSide to newSide: a box about centred stays centred, any other
// stays put; then it is moved in as far as needed to fit, when it can.
std::int32_t keepPlace(std::int32_t pos, std::int32_t size, std::int32_t oldSide, std::int32_t newSide);

// Gives the screen the size width x height (clamped to 255) and relayouts
// every window; below the smallest size shows the notice instead. Returns
// false when the notice is showing.
bool resizeScreen(std::int32_t width, std::int32_t height);
// True while the too-small notice replaces the windows.
bool screenTooSmall();
// The text of the notice for a terminal of width x height.
std::string tooSmallText(std::int32_t width, std::int32_t height);

// Takes a pending terminal resize (SIGWINCH), unless the command line fixed
// the size. Called by the key wait before it presents the screen.
void takeTerminalResize();

}  // namespace tui
