// Reading keys from the terminal.
#include "editor/tui/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "editor/tui/resize.h"
#include "editor/tui/terminal.h"

namespace tui {
namespace {

constexpr int kAltXKey = 0x2D00;

struct Keyboard {
  std::unique_ptr<TtyByteSource> source;
  std::unique_ptr<KeyDecoder> decoder;
  int pending = 0;  // a key seen by keyAvailable, not yet read
  bool gone = false;
};

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

// Makes sure a decoder exists even before keyboardInit (it then reads stdin).
KeyDecoder& decoder() {
  Keyboard& k = keyboard();
  if (!k.decoder) {
    k.source = std::make_unique<TtyByteSource>(ttyInputFd() >= 0 ? ttyInputFd() : 0, ttyWakeFd());
    k.decoder = std::make_unique<KeyDecoder>(*k.source);
  }
  return *k.decoder;
}

}  // namespace

int TtyByteSource::get(int timeoutMs) {
  if (!pushed_.empty()) {
    const int b = pushed_.back();
    pushed_.pop_back();
    return b;
  }
  if (pos_ < len_) return buf_[pos_++];
  if (eof_ || ttyHungUp()) return kEof;  // a hang-up is the end of input
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  const nfds_t n = wakeFd_ >= 0 ? 2 : 1;
  const int r = ::poll(fds, n, timeoutMs);
  if (r < 0) return errno == EINTR ? kWakeup : kTimeout;
  if (r == 0) return kTimeout;
  if (n == 2 && (fds[1].revents & POLLIN)) {
    ttyDrainWake();
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return kWakeup;
  }
  if (fds[0].revents & POLLIN) {
    ssize_t got;
    do got = ::read(fd_, buf_, sizeof buf_); while (got < 0 && errno == EINTR);
    if (got > 0) {
      len_ = static_cast<std::size_t>(got);
      pos_ = 1;
      return buf_[0];
    }
    if (got < 0 && errno == EAGAIN) return kTimeout;
    eof_ = true;  // read 0 after poll said readable, or EIO: the terminal is gone
    return kEof;
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    eof_ = true;
    return kEof;
  }
  return kTimeout;
}

void keyboardInit() {
  Keyboard& k = keyboard();
  k.source = std::make_unique<TtyByteSource>(ttyInputFd(), ttyWakeFd());
  k.decoder = std::make_unique<KeyDecoder>(*k.source);
  k.pending = 0;
  k.gone = false;
  k.decoder->setEraseChar(ttyEraseChar());
  k.decoder->setUtf8(localeIsUtf8());
  if (const char* env = std::getenv("KORVANE_ESCDELAY")) {
    const int ms = std::atoi(env);
    if (ms >= 1 && ms <= 1000) k.decoder->setEscTimeout(ms);
  }
}

bool keyAvailable() {
  Keyboard& k = keyboard();
  if (k.pending == 0 && !k.gone) k.pending = readKey();
  return k.pending != 0;
}

int readKey() {
  Keyboard& k = keyboard();
  if (k.pending != 0) return std::exchange(k.pending, 0);
  if (k.gone) return 0;
  const int key = decoder().next(0);
  if (key == KeyDecoder::kGone) {
    keyboard().gone = true;
    return 0;
  }
  return key;
}

int waitKey(const IdleWork& idle) {
  if (keyboard().pending != 0) return std::exchange(keyboard().pending, 0);
  for (;;) {
    if (keyboard().gone) return 0;
    const int wait = idle ? idle() : -1;
    takeTerminalResize();
    present();
    const int key = decoder().next(wait);
    if (key == KeyDecoder::kGone) {
      keyboard().gone = true;
      return 0;
    }
    if (key > 0 && screenTooSmall()) {
      // Under the notice a key only waits; Alt-X ends the program the way a
      // hang-up does, without questions, its state files written.
      if (key == kAltXKey) {
        keyboard().gone = true;
        return 0;
      }
      continue;
    }
    if (key > 0) return key;
  }
}

bool keyboardGone() { return keyboard().gone; }

KeyDecoder& keyDecoder() { return decoder(); }

}  // namespace tui
