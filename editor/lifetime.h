// The editor's lifetime after start-up: screen and keyboard, the status
// line, the load phase under the start-up window, the top-level loop over
// the area list and the shutdown.
//
// Without a terminal on standard input and output the editor only runs
// with -w: it then writes the areafile headless (runAreafileMode: status
// and report texts on standard error, nothing waits for a key). Without a
// terminal and without -w it prints language text 8 to standard error and
// ends with exit code 1 before reading the configuration. With a terminal,
// -w shows the start-up window and its status texts while the areafile is
// written, and ends after the load phase.
//
// A hang-up (SIGHUP, or the end of the terminal's input) ends the program
// through the normal shutdown, without prompts: the open windows are left as
// their quit command leaves them (the lastread is stored), the state files
// are written, and nothing more goes to a terminal that is gone (no exit
// banner there).
//
// Configuration faults shown in message boxes during the run are printed
// again to standard error when the editor ends, so they can be read and
// mended after the boxes are gone.
//
// A first start that finds no configuration at all (and was not given one
// with -c) copies the sample configuration into place, says in one message
// box, and again on standard error, which file to edit and what in it, and
// ends with exit code 1 before the load phase; with -w and no terminal it
// only prints that.
#pragma once

#include <string>

// Thrown by the key layer once the terminal has hung up: the program
// unwinds to the shutdown. A window that must be left the normal way
// catches it around its run, leaves through its own quit command and
// reports CmdQuit, which ends every loop above it.
struct TerminalGone {};

// Runs everything after start-up; returns the program's exit code.
int runEditor();

// True when both standard input and standard output are terminals.
bool haveTerminal();

// The status text: on the status line, or headless on standard error.
void setStatusText(const std::string& text);
