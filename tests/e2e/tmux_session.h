// Drives a program in a private tmux server for end-to-end tests: start it
// in a pane of a given size, send keys, read the screen back and wait for it
// to settle. Each session has its own socket and kills only its own server.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class TmuxSession {
 public:
  // True when a tmux binary can be run.
  static bool available();

  TmuxSession(int width = 80, int height = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts argv (run directly, no shell) in a new detached session with the
  // given extra environment ("NAME=value"). escape-time is 10 ms and the
  // pane stays after the program ends (remain-on-exit).
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

  // Runs one tmux command on this server; returns its standard output.
  std::string tmux(const std::vector<std::string>& args, int* status = nullptr) const;

  // send-keys with tmux key names ("Escape", "C-j", "M-x", "F1", "BTab").
  void sendKeys(const std::vector<std::string>& keys) const;
  // Sends text literally.
  void sendText(const std::string& text) const;
  // Sends raw bytes (send-keys -H).
  void sendBytes(const std::string& bytes) const;

  // The pane's text (capture-pane -p), or with colours as escapes (-e).
  std::string capture(bool withEscapes = false) const;
  // A tmux format evaluated for the pane (display -p), e.g. "#{alternate_on}".
  std::string format(const std::string& fmt) const;

  // Polls the screen until pred holds for it and it has stopped changing,
  // or timeoutMs passed; returns whether pred held.
  bool waitFor(const std::function<bool(const std::string&)>& pred, int timeoutMs = 5000) const;
  // waitFor: the screen contains text.
  bool waitForText(const std::string& text, int timeoutMs = 5000) const;

  // The process id of the program in the pane.
  int panePid() const;

  const std::string& socket() const { return socket_; }

 private:
  std::string socket_;
  std::string target_;
  int width_;
  int height_;
  bool started_ = false;
};

// Splits a capture into lines.
std::vector<std::string> lines(const std::string& screen);

}  // namespace e2e
