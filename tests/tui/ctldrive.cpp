// Test driver for the controls, run in tmux by the end-to-end tests: one
// dialog with every kind of control; F2 opens a menu box, F3 an input box,
// F4 a message box, F5 a confirmation box. Each result of the dialog is
// written on the bottom row; Esc in the dialog ends the program, which then
// prints the last result.
//
// Usage: ctldrive <language file> <directory for the file list>
#include <cstdio>
#include <string>

#include "common/tlist.h"
#include "editor/tui/filelist.h"
#include "editor/tui/group.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/inputline.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/label.h"
#include "editor/tui/language.h"
#include "editor/tui/listviewer.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/palette.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"
#include "editor/tui/terminal.h"

using namespace tui;

namespace {

// Commands of the driver's own keys.
constexpr std::int32_t kCmdMenu = 0x0101, kCmdInput = 0x0102, kCmdMessage = 0x0103, kCmdConfirm = 0x0104;

// Writes the text over a row of blanks in attribute 0x70 and flushes that buffer to the bottom
// screen row, where the end-to-end test reads each result.
void showResult(const std::string& text) {
  bufFill(0, screenWidth, ' ', 0x70);
  bufWrite(0, text, 0x70);
  bufFlush(0, screenHeight - 1, screenWidth, 1);
}

// Shows a five-item menu box and reports the chosen command in four hex digits plus the check-mark
// bits. For example, toggling Wrap lines and then choosing Save gives "menu=0202 checks=1".
std::string runMenu() {
  std::vector<TMenuItem> items(5);
  items[0].text = "\x08O\x08pen";
  items[0].rightText = "F3";
  items[0].command = 0x0201;
  items[1] = menuSeparator();
  items[2].text = "\x08W\x08rap lines";
  // This item has a check bit and no command, so its hot letter only toggles the mark and the menu
  // stays open.
  items[2].checkBit = 1;
  items[3].text = "\x08S\x08ave";
  items[3].command = 0x0202;
  items[4].text = "\x08Q\x08uit";
  items[4].command = 0x0203;
  TMenuBox menu(TRect(20, 5, 0, 0), " Menu ", 0, std::move(items));
  const std::int32_t r = menu.run();
  char line[64];
  std::snprintf(line, sizeof line, "menu=%04X checks=%u", static_cast<unsigned>(r), menu.checkMarks);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 for wrong usage and with 1 when the language file, the screen size or the
  // terminal setup fails.
  if (argc != 3) {
    std::fprintf(stderr, "usage: ctldrive <language file> <directory>\n");
    return 2;
  }
  if (programLanguage().loadFile(argv[1]) != LanguageStatus::Ok) {
    std::fprintf(stderr, "ctldrive: cannot load %s\n", argv[1]);
    return 1;
  }
  // The palette comes from the loaded language file, so the file must be loaded first.
  setPaletteBlock(programLanguage().palette());
  std::int32_t w, h;
  std::string error;
  if (!decideScreenSize(1, 0, 0, w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screenInit(w, h);
  if (!ttyEnter(0, 1)) return 1;
  keyboardInit();

  // The Name line's history starts with two entries, which Down lists.
  TSTRLIST history(4, 4);
  history.insertText("first entry");
  history.insertText("second entry");
  TSTRLIST colours(12, 4);
  for (const char* c : {"red", "green", "blue", "cyan", "magenta", "yellow", "black", "white", "grey",
                        "orange", "purple", "brown"})
    colours.insertText(c);

  std::string last = "none";
  {
    TGroup dialog(TRect(1, 1, 78, 21), 0, 48, 49, 52);
    dialog.add<TStaticText>(TRect(2, 0, 11, 0), " Controls ", 50);
    auto* name = dialog.add<TInputLine>(TRect(10, 2, 35, 2), 30, &history);
    dialog.add<TLabel>(TRect(2, 2, 8, 2), "\x08N\x08" "ame:", name);
    auto* city = dialog.add<TInputLine>(TRect(10, 4, 17, 4), 5);
    dialog.add<TLabel>(TRect(2, 4, 8, 4), "\x08" "C\x08ity:", city);
    dialog.add<TSeparator>(TRect(0, 6, 77, 6));
    auto* bar = dialog.add<TScrollBar>(TRect(30, 9, 30, 12));
    auto* list = dialog.add<TListViewer>(TRect(2, 7, 30, 13), "\x08" "C\x08olours", &colours, bar);
    auto* fileBar = dialog.add<TScrollBar>(TRect(75, 9, 75, 12));
    auto* files = dialog.add<TFileList>(TRect(36, 7, 75, 13), argv[2], fileBar);
    auto* check = dialog.add<TCheckBox>(TRect(40, 2, 60, 2), "\x08V\x08" "erbose");
    dialog.add<TStaticText>(TRect(2, 16, 75, 18), "F2 menu  F3 input box  F4 message  F5 confirm\n"
                                                  "\x03\x08" "F10\x08 accept   \x08" "Esc\x08 leave", 0x1432);
    // Views with empty bounds that turn a key into one of the driver's commands. kbF1 plus 0x100,
    // 0x200, 0x300 and 0x400 are the keys the end-to-end test sends as F2 to F5.
    dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1 + 0x100, kCmdMenu);
    dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1 + 0x200, kCmdInput);
    dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1 + 0x300, kCmdMessage);
    dialog.add<TKeyCommand>(TRect(0, 0, 0, 0), kbF1 + 0x400, kCmdConfirm);
    dialog.add<TYesNoPrompt>(TRect(2, 19, 20, 19), "Done?");
    dialog.selectFirst();
    dialog.draw();
    // execute returns on each command. The loop enters the same dialog again with its state kept,
    // until a command not listed below, such as the cancel from Esc, ends it.
    for (bool running = true; running;) {
      const std::int32_t r = dialog.execute();
      switch (r) {
        case kCmdMenu: last = runMenu(); break;
        case kCmdInput: {
          std::string text = "edit me";
          const bool ok = inputBox("Input", text, 20, &history, 0);
          last = std::string("input=") + (ok ? text : "(cancelled)");
          break;
        }
        case kCmdMessage:
          messageBox("A message box\nwith two lines");
          last = "message closed";
          break;
        case kCmdConfirm: last = confirmationBox("Really?") ? "confirm=yes" : "confirm=no"; break;
        // Both lists send CmdFileChosen, and the focused view tells them apart: the file list
        // reports its chosen path, the colour list its focused colour.
        case CmdFileChosen:
          last = dialog.current == files ? "file=" + files->chosen
                                         : "colour=" + std::string(colours.text(list->focusIndex));
          break;
        case CmdOk:
          last = "ok name=" + name->text() + " city=" + city->text() +
                 " colour=" + colours.text(list->focusIndex) + " check=" + std::to_string(check->value);
          break;
        default:
          last = "cancel";
          running = false;
      }
      showResult(last);
    }
  }
  ttyRestore();
  // Printed after ttyRestore, so it appears on the normal screen, followed by the shell's exit
  // line that the test waits for.
  std::printf("ctldrive done: %s\n", last.c_str());
  return 0;
}
