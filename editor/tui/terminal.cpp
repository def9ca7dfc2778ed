// Raw mode, the alternate screen, signals and the frame writer's output.
#include "editor/tui/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "editor/tui/screenout.h"

namespace tui {
namespace {

// Alternate screen, no autowrap, cursor off, plain colours, cleared, and
// xterm's modifyOtherKeys so that Ctrl-Enter and friends can be told apart.
constexpr char kEnterSeq[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J\x1b[>4;1m";
// Plain colours, autowrap, default cursor shape, cursor on, modifyOtherKeys
// off, main screen back.
constexpr char kLeaveSeq[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[>4m\x1b[?1049l";

// Every signal whose default action ends the program; each gives the
// terminal back before it does. The real-time signals are added at run time.
constexpr int kFatalSignals[] = {
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL, SIGABRT,   SIGTERM, SIGQUIT, SIGINT, SIGUSR1,
    SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGVTALRM, SIGPROF, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

struct Tty {
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios raw{};
  int wake[2] = {-1, -1};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t repaint = 0;
  volatile sig_atomic_t hungUp = 0;
  volatile sig_atomic_t lost = 0;
  volatile sig_atomic_t resized = 0;  // SIGWINCH came; the size is read when the program looks
  bool handlersInstalled = false;
  ScreenWriter writer;
};

Tty& tty() {
  static Tty t;
  return t;
}

// write() until done; async-signal-safe.
bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void wakeUp() {
  Tty& t = tty();
  t.repaint = 1;
  if (t.wake[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] const ssize_t r = ::write(t.wake[1], &c, 1);
  }
}

// Raw mode and the enter sequence again; async-signal-safe.
void takeAgain() {
  Tty& t = tty();
  if (t.lost) return;
  ::tcsetattr(t.inFd, TCSADRAIN, &t.raw);
  writeAll(t.outFd, kEnterSeq, sizeof kEnterSeq - 1);
  t.active = 1;
}

void onFatalSignal(int sig) {
  const int e = errno;
  ttyRestore();
  // SA_RESETHAND put the default action back; the signal is blocked while
  // we run, so it is delivered again as soon as the handler returns.
  ::raise(sig);
  errno = e;
}

void onStop(int) {
  const int e = errno;
  Tty& t = tty();
  const bool was = t.active;
  ttyRestore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, &old);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::sigaction(SIGTSTP, &mine, nullptr);
  if (was) takeAgain();
  wakeUp();
  errno = e;
}

void onContinue(int) {
  const int e = errno;
  if (tty().active) takeAgain();  // a shell may have changed the modes while we were stopped
  wakeUp();
  errno = e;
}

void onResize(int) {
  const int e = errno;
  tty().resized = 1;
  wakeUp();
  errno = e;
}

void onHangup(int) { ttyHangup(); }

// Tells the writer how much of the screen the terminal can show.
void readTerminalSize(Tty& t) {
  std::int32_t w = 0, h = 0;
  if (terminalSize(t.outFd, w, h)) t.writer.setTerminalSize(w, h);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

void installHandlers() {
  Tty& t = tty();
  if (t.handlersInstalled) return;
  t.handlersInstalled = true;
  const auto guard = [](int sig) {
    struct sigaction cur {};
    ::sigaction(sig, nullptr, &cur);
    if (cur.sa_handler == SIG_IGN) return;  // SIGINT and SIGQUIT stay ignored when start-up ignores them
    install(sig, onFatalSignal, SA_RESETHAND);
  };
  for (int sig : kFatalSignals) guard(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) guard(sig);
  install(SIGHUP, onHangup, SA_RESTART);
  install(SIGTSTP, onStop, SA_RESTART);
  install(SIGCONT, onContinue, SA_RESTART);
  install(SIGWINCH, onResize, SA_RESTART);
  install(SIGPIPE, SIG_IGN, 0);
  std::atexit(ttyRestore);
}

}  // namespace

bool terminalSize(int fd, std::int32_t& width, std::int32_t& height) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

bool decideScreenSize(int fd, std::int32_t cmdWidth, std::int32_t cmdHeight,
                      std::int32_t& width, std::int32_t& height, std::string& error) {
  std::int32_t w = 80, h = 25;
  terminalSize(fd, w, h);
  if (cmdWidth > 0) w = cmdWidth;
  if (cmdHeight > 0) h = cmdHeight;
  width = std::min<std::int32_t>(w, 255);
  height = std::min<std::int32_t>(h, 255);
  if (width < 80 || height < 24) {
    error = "The screen must have at least 80 columns and 24 rows (it has " +
            std::to_string(width) + "x" + std::to_string(height) + ").";
    return false;
  }
  return true;
}

bool localeIsUtf8() {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string keep = old ? old : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    // The locale is not installed: go by the name the user asked for.
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
      if (const char* v = std::getenv(var); v && *v) {
        name = v;
        break;
      }
    std::string n = name ? name : "";
    for (char& c : n) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return n.find("UTF-8") != std::string::npos || n.find("UTF8") != std::string::npos;
  }
  const char* cs = ::nl_langinfo(CODESET);
  const bool utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  std::setlocale(LC_CTYPE, keep.c_str());
  return utf8;
}

bool ttyEnter(int inFd, int outFd) {
  Tty& t = tty();
  if (t.active) return true;
  if (!::isatty(inFd) || !::isatty(outFd)) return false;
  if (::tcgetattr(inFd, &t.saved) != 0) return false;
  t.inFd = inFd;
  t.outFd = outFd;
  t.raw = t.saved;
  t.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  t.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.raw.c_cc[VMIN] = 0;
  t.raw.c_cc[VTIME] = 0;
  if (t.wake[0] < 0 && ::pipe2(t.wake, O_CLOEXEC | O_NONBLOCK) != 0) t.wake[0] = t.wake[1] = -1;
  installHandlers();
  // TCSAFLUSH drops keys typed before the screen was ours.
  if (::tcsetattr(inFd, TCSAFLUSH, &t.raw) != 0) return false;
  writeAll(outFd, kEnterSeq, sizeof kEnterSeq - 1);
  t.active = 1;
  t.repaint = 0;
  t.writer.reset(localeIsUtf8());
  readTerminalSize(t);
  return true;
}

void ttyRestore() {
  Tty& t = tty();
  if (!t.active) return;
  t.active = 0;
  writeAll(t.outFd, kLeaveSeq, sizeof kLeaveSeq - 1);
  ::tcsetattr(t.inFd, TCSADRAIN, &t.saved);
}

void ttyReenter() {
  Tty& t = tty();
  if (t.active || t.inFd < 0 || t.lost) return;
  takeAgain();
  t.writer.invalidate();
}

bool ttyActive() { return tty().active != 0; }

void ttyHangup() {
  const int e = errno;
  Tty& t = tty();
  // A hung-up terminal refuses every request: that tells a real hang-up
  // from a SIGHUP sent to a program whose terminal is still there.
  termios now;
  if (t.inFd >= 0 && ::tcgetattr(t.inFd, &now) != 0) {
    t.lost = 1;
    t.active = 0;
  }
  t.hungUp = 1;
  wakeUp();
  errno = e;
}

bool ttyHungUp() { return tty().hungUp != 0; }

bool ttyLost() { return tty().lost != 0; }

void present() {
  Tty& t = tty();
  if (!t.active) return;
  if (t.repaint) {
    // Resized or continued: the terminal may show anything now.
    t.repaint = 0;
    readTerminalSize(t);
    t.writer.invalidate();
  }
  const std::string bytes = t.writer.frame();
  if (!bytes.empty()) writeAll(t.outFd, bytes.data(), bytes.size());
}

bool ttyTakeResize(std::int32_t& width, std::int32_t& height) {
  Tty& t = tty();
  if (!t.resized || t.lost) return false;
  // A window being dragged sends a burst: wait until the signals stop for a
  // moment, so only the last size is laid out.
  for (int i = 0; i < 20; ++i) {
    t.resized = 0;
    pollfd p{t.wake[0], POLLIN, 0};
    if (t.wake[0] < 0 || ::poll(&p, 1, 40) <= 0) break;
    ttyDrainWake();
    if (!t.resized) break;
  }
  t.resized = 0;
  if (!terminalSize(t.outFd, width, height)) return false;
  t.writer.setTerminalSize(width, height);
  return true;
}

void requestRepaint() { tty().writer.invalidate(); }

std::uint8_t ttyEraseChar() {
  Tty& t = tty();
  return t.inFd >= 0 ? static_cast<std::uint8_t>(t.saved.c_cc[VERASE]) : 0x7F;
}

int ttyInputFd() { return tty().inFd; }

int ttyWakeFd() { return tty().wake[0]; }

void ttyDrainWake() {
  char buf[64];
  const int fd = tty().wake[0];
  if (fd < 0) return;
  while (::read(fd, buf, sizeof buf) > 0) {
  }
}

}  // namespace tui
