// Taking over the terminal and giving it back.
//
// ttyEnter puts the terminal into raw mode on the alternate screen; from
// then on every way out of the program gives it back exactly as it was:
// normal end (atexit), every signal whose default action ends the program
// (SIGSEGV, SIGTERM, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals and
// the rest: restore, then die of the same signal), and SIGTSTP (restore,
// stop; on SIGCONT take it again and repaint). A signal ignored before
// ttyEnter stays ignored. Ctrl-C is a key: raw mode turns off the signal
// keys. SIGPIPE is ignored.
//
// SIGHUP is not fatal: it is the end of input (ttyHangup), so the program
// can close its windows and write its state files the normal way. When the
// terminal went away with it, nothing is written to it any more.
//
// The frames are clipped to the terminal's own size, which may be smaller
// than the screen (-sw/-sh, or a terminal made smaller while running); on
// SIGWINCH the size is read again and the whole terminal repainted, and
// ttyTakeResize tells the screen layer so the windows can take the size.
#pragma once

#include <cstdint>
#include <string>

namespace tui {

// Columns and rows of the terminal on fd; false when it cannot tell.
bool terminalSize(int fd, std::int32_t& width, std::int32_t& height);

// Picks the screen size: the command line (values > 0) wins over the
// terminal, 80x25 when neither knows, at most 255 each way. Returns false
// with a message in error when the result is smaller than 80x24.
bool decideScreenSize(int fd, std::int32_t cmdWidth, std::int32_t cmdHeight,
                      std::int32_t& width, std::int32_t& height, std::string& error);

// True when the locale's character set is UTF-8 (glyphs are sent as UTF-8,
// else as ASCII look-alikes).
bool localeIsUtf8();

// Takes over the terminal on inFd/outFd (both must be terminals) and sets up
// the screen writer for a screen already made by screenInit. False when
// they are not terminals or raw mode cannot be set.
bool ttyEnter(int inFd = 0, int outFd = 1);
// Gives the terminal back as found. Idempotent and async-signal-safe; call
// it before printing anything to the user's screen and before child programs.
void ttyRestore();
// Takes the terminal again after ttyRestore; the next present repaints all.
void ttyReenter();
// True while the terminal is taken over.
bool ttyActive();

// The terminal hung up (SIGHUP, or its input ended): from now on the key
// layer reports the end of input. When the terminal no longer answers it is
// lost: the screen is not sent, ttyRestore and ttyReenter leave it alone.
// A terminal that still answers (a SIGHUP sent by hand) stays in use until
// the program gives it back. Async-signal-safe.
void ttyHangup();
// True once ttyHangup ran.
bool ttyHungUp();
// True when the terminal was gone at the hang-up: nothing may be written
// to it (nor to standard output or error where they are that terminal).
bool ttyLost();

// Sends what changed on the screen since the last present, in one write.
void present();
// True once after SIGWINCH (a burst of them counts once), with the
// terminal's new size; the screen layer then takes it (resize.h).
bool ttyTakeResize(std::int32_t& width, std::int32_t& height);
// Makes the next present repaint the whole screen.
void requestRepaint();

// The terminal's erase character (08h or 7Fh usually).
std::uint8_t ttyEraseChar();
// The descriptor keys come from, -1 before ttyEnter.
int ttyInputFd();
// A descriptor that becomes readable when a signal wants the screen repainted.
int ttyWakeFd();
// Empties the wake descriptor.
void ttyDrainWake();

}  // namespace tui
