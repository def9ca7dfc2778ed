// Frame encoding: damaged cells, cursor moves, colours and glyphs.
#include "editor/tui/screenout.h"

#include <algorithm>

#include "editor/tui/cp437.h"
#include "editor/tui/screenstate.h"

namespace tui {
namespace {

void appendNumber(std::string& out, std::int32_t n) { out += std::to_string(n); }

}  // namespace

// shown_ becomes all blanks to match the cleared terminal, and valid_ is set so the next frame
// does not clear it again. The unknown cursor forces an absolute first move, and the unknown
// colour forces both halves of the first colour to be sent.
void ScreenWriter::reset(bool utf8) {
  utf8_ = utf8;
  auto& s = detail::screenState();
  width_ = s.width;
  height_ = s.height;
  shown_.assign(s.cells.size(), kBlankCell);
  valid_ = true;
  curX_ = curY_ = -1;
  attr_ = -1;
  shape_ = -1;
  // Cells drawn before now still have to be sent.
  for (std::int32_t y = 0; y < height_; ++y) s.touch(y, 0, width_ - 1);
}

void ScreenWriter::invalidate() { valid_ = false; }

void ScreenWriter::setTerminalSize(std::int32_t width, std::int32_t height) {
  if (width == termWidth_ && height == termHeight_) return;
  termWidth_ = width;
  termHeight_ = height;
  // Only a real change forces a repaint, so repeated reports of the same size cost nothing.
  valid_ = false;
}

// There are three forms. A forward move on the same row uses CSI n C, with n left out when it is
// 1: from (3,5) to (10,5) sends "\x1b[7C". Column 0 of the next row uses CR LF. Anything else uses
// the 1-based CSI row;col H.
void ScreenWriter::moveTo(std::string& out, std::int32_t x, std::int32_t y) {
  if (x == curX_ && y == curY_) return;
  if (y == curY_ && curX_ >= 0 && x > curX_) {
    out += "\x1b[";
    if (x - curX_ > 1) appendNumber(out, x - curX_);
    out += 'C';
  } else if (x == 0 && curY_ >= 0 && y == curY_ + 1) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    appendNumber(out, y + 1);
    out += ';';
    appendNumber(out, x + 1);
    out += 'H';
  }
  curX_ = x;
  curY_ = y;
}

// The low nibble is the foreground and the high nibble the background; bit 3 picks the bright
// 90/100 ranges. 1Fh sends "\x1b[97;44m", and a later 1Eh sends only "\x1b[93m".
void ScreenWriter::setAttr(std::string& out, std::uint8_t attr) {
  if (attr == attr_) return;
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  const bool sendFg = attr_ < 0 || fg != (attr_ & 0x0F);
  const bool sendBg = attr_ < 0 || bg != (attr_ >> 4);
  out += "\x1b[";
  if (sendFg) appendNumber(out, (fg & 8 ? 90 : 30) + kDosToAnsi[fg & 7]);
  if (sendFg && sendBg) out += ';';
  if (sendBg) appendNumber(out, (bg & 8 ? 100 : 40) + kDosToAnsi[bg & 7]);
  out += 'm';
  attr_ = attr;
}

std::string ScreenWriter::frame() {
  auto& s = detail::screenState();
  std::string out;
  // A screen resized since the last frame resets the shown copy and forces a full repaint.
  if (s.width != width_ || s.height != height_ || shown_.size() != s.cells.size()) {
    width_ = s.width;
    height_ = s.height;
    shown_.assign(s.cells.size(), kBlankCell);
    valid_ = false;
  }
  if (!valid_) {
    out += "\x1b[0m\x1b[2J";
    attr_ = -1;
    curX_ = curY_ = -1;
    shape_ = -1;
    for (std::int32_t y = 0; y < height_; ++y) s.touch(y, 0, width_ - 1);
  }
  const bool all = !valid_;
  // What the terminal can show of the screen.
  const std::int32_t cols = termWidth_ > 0 ? std::min(width_, termWidth_) : width_;
  const std::int32_t rows = termHeight_ > 0 ? std::min(height_, termHeight_) : height_;
  for (std::int32_t y = 0; y < height_; ++y) {
    detail::Damage& d = s.damage[static_cast<std::size_t>(y)];
    // Rows beyond the terminal's height get hi = -1 and are skipped, but their damage is still
    // cleared. A taller terminal then repaints through setTerminalSize's invalidation.
    const std::int32_t hi = y < rows ? std::min(d.hi, cols - 1) : -1;
    for (std::int32_t x = std::max(d.lo, 0); x <= hi; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x);
      const Cell c = s.cells[i];
      if (!all && c == shown_[i]) continue;
      moveTo(out, x, y);
      setAttr(out, static_cast<std::uint8_t>(c >> 8));
      const auto ch = static_cast<std::uint8_t>(c & 0xFF);
      if (utf8_) out += cp437ToUtf8(ch);
      else out += cp437ToAscii(ch);
      shown_[i] = c;
      // Without autowrap the cursor sticks at the last column.
      if (++curX_ >= cols) curX_ = curY_ = -1;
    }
    // The row's damage is reset to empty once it has been encoded.
    d = {width_, -1};
  }
  valid_ = true;

  const CursorRecord& cur = s.cursor;
  const bool visible = cur.shape != kCursorHidden && cur.x >= 0 && cur.y >= 0 &&
                       cur.x < cols && cur.y < rows;
  const int shape = visible ? cur.shape : kCursorHidden;
  if (visible) {
    moveTo(out, cur.x, cur.y);
    // The DECSCUSR shape and the show sequence go out only when the shape differs from what the
    // terminal has.
    if (shape != shape_) {
      out += shape == kCursorOverwrite ? "\x1b[1 q" : "\x1b[3 q";
      out += "\x1b[?25h";
    }
  } else if (shape_ != kCursorHidden) {
    out += "\x1b[?25l";
  }
  // This records hidden when the cursor was out of view, so it is shown again when it comes back.
  shape_ = shape;
  return out;
}

}  // namespace tui
