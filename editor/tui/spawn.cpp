#include "editor/tui/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <linux/close_range.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/cmdwords.h"
#include "editor/tui/screen.h"
#include "editor/tui/terminal.h"

namespace tui {

namespace {

void writeOut(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

// In the child: every signal back to its default action, none blocked.
void defaultSignals() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    ::sigaction(sig, &sa, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Shows line on the terminal in black on grey, throws away keys typed
// while the program ran and waits for one key, in a raw mode of its own
// (the program's screen stays visible until then).
void pauseForKey(std::string_view line) {
  const int in = ttyInputFd() >= 0 ? ttyInputFd() : 0;
  const int out = 1;
  if (::isatty(in) == 0 || ::isatty(out) == 0) return;
  std::string seq = "\r\n\x1b[30;47m";
  seq += line;
  seq += "\x1b[0m";
  writeOut(out, seq);
  termios saved {};
  if (::tcgetattr(in, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(in, TCSANOW, &raw);
  ::tcflush(in, TCIFLUSH);
  char buf[64];
  while (::read(in, buf, 1) < 0 && errno == EINTR) {
  }
  // The rest of a key's sequence (arrows, function keys) goes too.
  pollfd p{in, POLLIN, 0};
  while (::poll(&p, 1, 30) > 0 && ::read(in, buf, sizeof buf) > 0) {
  }
  ::tcsetattr(in, TCSANOW, &saved);
  writeOut(out, "\r\n");
}

}  // namespace

SpawnResult runProgram(const std::vector<std::string>& argv) {
  SpawnResult r;
  if (argv.empty() || argv[0].empty()) {
    r.error = ENOENT;
    return r;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    r.error = errno;
    return r;
  }
  // Ctrl-C and Ctrl-\ in the child's terminal reach us too: they are the
  // child's business.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipefd[0]);
    // Ours are close-on-exec; this also drops what the program itself was
    // given by whoever started it. The report pipe stays until the exec.
    const unsigned keep = static_cast<unsigned>(pipefd[1]);
    if (keep > 3) ::close_range(3, keep - 1, 0);
    ::close_range(keep + 1, ~0U, 0);
    defaultSignals();
    ::execvp(args[0], args.data());
    const int e = errno;
    (void)!::write(pipefd[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(pipefd[1]);
  if (pid < 0) {
    r.error = errno;
    ::close(pipefd[0]);
  } else {
    int e = 0;
    ssize_t n;
    while ((n = ::read(pipefd[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    ::close(pipefd[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof e)) {
      r.error = e;
    } else {
      r.started = true;
      r.status = status;
    }
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  return r;
}

std::string spawnErrorLine(int error) {
  char line[128];
  std::snprintf(line, sizeof line, "spawnlp: %-52.52s press any key...", std::strerror(error));
  return line;
}

SpawnResult spawn(std::string_view program, std::string_view args, std::uint32_t options) {
  std::vector<std::string> argv{std::string(program)};
  for (std::string& w : splitCommandWords(args)) argv.push_back(std::move(w));
  const bool terminal = ttyActive();
  std::vector<Cell> saved;
  CursorRecord cursor;
  if (terminal) {
    saved = saveRect(0, 0, screenWidth, screenHeight);
    saveCursor(cursor);
    present();
    ttyRestore();
    writeOut(1, (options & kSpawnCls) != 0 ? "\x1b[H\x1b[2J" : "\x1b[H");
  }
  const SpawnResult r = runProgram(argv);
  if (terminal) {
    if (!r.started && (options & kSpawnPauseOnError) != 0) {
      pauseForKey(spawnErrorLine(r.error));
    } else if (r.started && (options & kSpawnPause) != 0) {
      pauseForKey("press any key to continue....");
    }
    ttyReenter();
    requestRepaint();
    restoreRect(0, 0, screenWidth, screenHeight, saved);
    restoreCursor(cursor);
  }
  return r;
}

}  // namespace tui
