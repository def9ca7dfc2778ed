// Turns the bytes a terminal sends into 16-bit BIOS key codes.
//
// Sequences are matched three ways: complete (a key, or a sequence that is
// swallowed whole), partial (more bytes are needed: wait up to the escape
// timeout for them) and none. A lone ESC after the timeout is Esc; ESC before
// a letter is the Alt key. The decoder reads from a ByteSource so that tests
// can feed it literal strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Where the decoder's bytes come from.
class ByteSource {
 public:
  static constexpr int kTimeout = -1;  // nothing arrived in time
  static constexpr int kWakeup = -2;   // the wait was interrupted (signal, repaint)
  static constexpr int kEof = -3;      // the terminal is gone

  virtual ~ByteSource() = default;
  // The next byte (0..255), waiting at most timeoutMs (-1: forever), or one of the codes above.
  virtual int get(int timeoutMs) = 0;
  // Puts a byte back; bytes put back come out again in reverse order of unget.
  virtual void unget(std::uint8_t b) = 0;
};

// A byte source over a string, for tests and fuzzing.
class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string_view bytes) : bytes_(bytes) {}
  int get(int timeoutMs) override;
  void unget(std::uint8_t b) override { pushed_.push_back(static_cast<char>(b)); }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::string pushed_;
};

// Escape sequences longer than this are not keys; they are dropped whole.
constexpr std::size_t kMaxSequence = 64;

// What match() finds at the start of a byte string.
enum class Match { kNone, kPartial, kComplete };

// Matches the start of pending: on kComplete, used is the number of bytes it
// takes and key the code (0 when the sequence is swallowed without a key).
Match matchKey(std::string_view pending, std::uint16_t& key, std::size_t& used,
               std::uint8_t eraseChar, bool utf8);

class KeyDecoder {
 public:
  static constexpr int kNoKey = 0;   // nothing within the wait
  static constexpr int kGone = -1;   // the terminal is gone

  explicit KeyDecoder(ByteSource& src) : src_(src) {}

  // Waits up to waitMs (-1: forever, 0: just look) for a key; returns its
  // code, kNoKey or kGone. Swallowed sequences do not count as keys.
  int next(int waitMs);

  // Time to wait for the rest of a sequence after ESC (default 25 ms).
  void setEscTimeout(int ms) { escTimeoutMs_ = ms < 1 ? 1 : ms; }
  int escTimeout() const { return escTimeoutMs_; }
  // The terminal's erase character: 08h makes 08h Backspace rather than Ctrl-H.
  void setEraseChar(std::uint8_t c) { eraseChar_ = c; }
  // Whether bytes of 80h and above are UTF-8 (else internal bytes already).
  void setUtf8(bool on) { utf8_ = on; }

 private:
  ByteSource& src_;
  int escTimeoutMs_ = 25;
  std::uint8_t eraseChar_ = 0x7F;
  bool utf8_ = true;
  bool discarding_ = false;
};

}  // namespace tui
