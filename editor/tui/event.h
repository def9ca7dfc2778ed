// The event record that windows receive, and the framework's commands.
//
// An event is nothing, a command or a key. Views that deal with a key clear
// the event so no one else acts on it; views that turn a key into an action
// of their dialog replace it by a command event.
#pragma once

#include <cstdint>
#include <string>

// Values of TEvent::what.
enum : std::int32_t { evNothing = 1, evCommand = 2, evKey = 4 };

// Commands of the view framework. Other windows define their own numbers.
enum : std::int32_t {
  CmdFileChosen = 0x03E9,  // a list item was chosen with Enter (info: the item)
  CmdCancel = 0x7FF0,      // Esc in a dialog; "no" in a confirmation
  CmdOk = 0x7FF1,          // F10 or Ctrl-Enter in a dialog; "yes"
  CmdQuit = 0x7FF4,        // leave the program
  CmdHelp = 0x7FF5,        // F1 in an input box: show help, ask again
};

struct TEvent {
  std::int32_t what = evNothing;
  std::int32_t code = 0;  // key code or command number
  // Extra data of a command: the index of a chosen list item, and for file
  // lists the full path of the chosen file. Owned by the event, so nothing
  // dangles once the list that made it is gone.
  std::int32_t infoIndex = 0;
  std::string infoText;

  // Clears the event, then takes the next key: from the pushed-key stack
  // first, else from the keyboard (waiting for one). No key mapping.
  void read();
  // Marks the event as dealt with, so no one else acts on it.
  void clear() { what = evNothing; }
  // Makes the event the command cmd.
  void command(std::int32_t cmd) {
    what = evCommand;
    code = cmd;
  }
};
