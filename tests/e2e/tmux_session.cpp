// The tmux driver: tmux runs as a child with an argument vector, no shell.
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {
namespace {

// Runs argv, returns its standard output; *status gets the exit status.
std::string runCommand(const std::vector<std::string>& argv, int* status) {
  int out[2];
  // With O_CLOEXEC both pipe ends close at exec in the child, and only the dup2 copy on standard
  // output stays open. Once the parent closes out[1], the read loop ends when tmux exits.
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    // tmux reads no input from the test and writes nothing into its error output.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 2);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  // Reads to end of file and retries interrupted reads; any other error ends the reading with what
  // was read so far.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int st = 0;
  // When fork failed, pid is negative: nothing is waited for, and the status becomes -1.
  while (pid > 0 && ::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  // -1 also covers a tmux killed by a signal; a failed execvp shows as 127.
  if (status) *status = pid > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

// Together with the process id, gives each TmuxSession of this process its own socket name, and so
// its own server.
std::atomic<int> sessionCounter{0};

}  // namespace

bool TmuxSession::available() {
  int status = -1;
  runCommand({"tmux", "-V"}, &status);
  return status == 0;
}

// Session "kv" window 0 pane 0 is the pane that start creates.
TmuxSession::TmuxSession(int width, int height)
    : socket_("kvtest-" + std::to_string(::getpid()) + "-" + std::to_string(sessionCounter++)),
      target_("kv:0.0"),
      width_(width),
      height_(height) {}

TmuxSession::~TmuxSession() {
  // kill-server goes through this socket only, and only after start succeeded.
  if (started_) tmux({"kill-server"});
}

std::string TmuxSession::tmux(const std::vector<std::string>& args, int* status) const {
  // -u forces UTF-8 output, -f /dev/null keeps the user's tmux configuration out, and -L picks
  // this session's socket.
  std::vector<std::string> argv = {"tmux", "-u", "-f", "/dev/null", "-L", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv, status);
}

bool TmuxSession::start(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // Options go in the same command sequence that creates the session, so
  // they hold before the program reads its first byte.
  std::vector<std::string> seq = {"set-option", "-sg", "escape-time", "10", ";",
                                  "set-option", "-g", "remain-on-exit", "on", ";",
                                  "new-session", "-d", "-s", "kv", "-x", std::to_string(width_),
                                  "-y", std::to_string(height_)};
  // Each "NAME=value" becomes "-e NAME=value" of new-session, ahead of argv, because the command
  // is the trailing words.
  for (const auto& e : env) {
    seq.push_back("-e");
    seq.push_back(e);
  }
  seq.insert(seq.end(), argv.begin(), argv.end());
  int status = -1;
  tmux(seq, &status);
  // The status belongs to the whole command sequence, so a failed option also counts as a failed
  // start.
  started_ = status == 0;
  return started_;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

void TmuxSession::sendText(const std::string& text) const { tmux({"send-keys", "-t", target_, "-l", text}); }

void TmuxSession::sendBytes(const std::string& bytes) const {
  std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
  static const char kHex[] = "0123456789abcdef";
  // Each byte becomes two lowercase hex digits for send-keys -H: byte 27 gives "1b".
  for (unsigned char c : bytes) args.push_back(std::string{kHex[c >> 4], kHex[c & 15]});
  tmux(args);
}

std::string TmuxSession::capture(bool withEscapes) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", target_};
  if (withEscapes) args.push_back("-e");
  return tmux(args);
}

std::string TmuxSession::format(const std::string& fmt) const {
  std::string s = tmux({"display-message", "-p", "-t", target_, fmt});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

bool TmuxSession::waitFor(const std::function<bool(const std::string&)>& pred, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string last;
  int stable = 0;
  while (std::chrono::steady_clock::now() < end) {
    const std::string now = capture();
    // stable counts how many captures in a row equal the previous one. Success needs pred on a
    // capture identical to the one 30 ms earlier, so a screen still being drawn is not accepted.
    stable = now == last ? stable + 1 : 0;
    last = now;
    if (pred(now) && stable >= 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  // After the timeout one more capture is tested, without the stability rule.
  return pred(capture());
}

bool TmuxSession::waitForText(const std::string& text, int timeoutMs) const {
  return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, timeoutMs);
}

// atoi yields 0 when nothing is printed, as once the server is gone.
int TmuxSession::panePid() const { return std::atoi(format("#{pane_pid}").c_str()); }

std::vector<std::string> lines(const std::string& screen) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : screen) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A final piece without a newline is kept. The empty piece after a trailing newline is not, but
  // empty rows inside the capture are.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace e2e
