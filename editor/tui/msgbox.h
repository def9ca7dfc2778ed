// The standard message and confirmation boxes.
//
// Both are centred dialogs in the message box colours (palette entries 48
// fill, 49 border, 50 text, 52 border style); the text is split into lines
// at '\n' and may hold 08h highlight marks. A line wider than the screen
// allows goes on over more rows, broken at a blank where one fits, so no
// part of it is lost. They save and restore the screen under them, so
// callers need no redraw.
//
// Headless (the screen was never started, or has been ended: scripts, cron,
// the areafile run): messageBox writes the text and a line feed to standard
// error and returns at once; confirmationBox writes the text too and answers
// "no" without waiting, because no is the answer that leaves every file as
// it is (no delete, no overwrite, no discard happens unseen).
#pragma once

#include <string_view>

namespace tui {

// Shows text until Space, Enter, F10 or Esc is pressed.
void messageBox(std::string_view text);

// Asks a yes/no question: true for yes (j, y, z, Enter), false for no
// (n, Esc). Other keys are ignored.
bool confirmationBox(std::string_view text);

// True while the screen is started (boxes are shown, not printed).
bool screenStarted();

}  // namespace tui
