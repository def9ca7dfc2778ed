// The keyboard: the key decoder reading the terminal, and waiting for keys
// without busy waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/tui/keydecode.h"

namespace tui {

// Bytes of the terminal: poll() on the input and on the wake descriptor.
class TtyByteSource : public ByteSource {
 public:
  TtyByteSource(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}
  int get(int timeoutMs) override;
  void unget(std::uint8_t b) override { pushed_.push_back(b); }

 private:
  int fd_;
  int wakeFd_;
  std::uint8_t buf_[256];
  std::size_t len_ = 0;
  std::size_t pos_ = 0;
  std::vector<std::uint8_t> pushed_;
  bool eof_ = false;
};

// Sets up the decoder on the terminal (call after ttyEnter). The escape
// timeout comes from $KORVANE_ESCDELAY (milliseconds, 1..1000), else 25.
void keyboardInit();

// True when a key is waiting (it stays waiting for readKey or waitKey).
bool keyAvailable();
// Looks for a key without waiting: its code, or 0.
int readKey();

// Idle work: run while no key waits; returns how many milliseconds may pass
// before it wants to run again (-1: no wish).
using IdleWork = std::function<int()>;

// Runs the idle work, presents the screen, then waits for a key without
// busy waiting; repeats until a key comes. Returns the key, or 0 when the
// terminal is gone (then keyboardGone() is true).
int waitKey(const IdleWork& idle);

// True once the terminal has gone away (hang-up, end of input).
bool keyboardGone();

// The decoder in use (for the escape timeout setting).
KeyDecoder& keyDecoder();

}  // namespace tui
