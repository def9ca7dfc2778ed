#include "editor/tui/resize.h"

#include <algorithm>
#include <vector>

#include "editor/tui/program.h"
#include "editor/tui/screen.h"
#include "editor/tui/terminal.h"

namespace tui {
namespace {

struct ResizeState {
  std::vector<Resizable*> windows;  // oldest first
  bool tooSmall = false;
  CursorRecord cursor;  // the windows' cursor while the notice shows
};

ResizeState& state() {
  static ResizeState s;
  return s;
}

void showNotice(std::int32_t width, std::int32_t height) {
  screenResize(width, height);
  const std::string text = tooSmallText(width, height);
  const auto len = static_cast<std::int32_t>(text.size());
  // The start of the text stays visible when the line is wider than the terminal.
  const std::int32_t x = std::max<std::int32_t>((width - len) / 2, 0);
  bufFill(0, width, ' ', 0x07);
  bufWrite(0, text, 0x0F);
  bufFlush(x, height / 2, std::min(len, width), 1);
  setCursorShape(kCursorHidden);
}

}  // namespace

Resizable::Resizable() { state().windows.push_back(this); }

Resizable::~Resizable() {
  auto& w = state().windows;
  if (auto it = std::find(w.rbegin(), w.rend(), this); it != w.rend()) w.erase(std::next(it).base());
}

std::string tooSmallText(std::int32_t width, std::int32_t height) {
  return "The terminal is too small (" + std::to_string(width) + "x" + std::to_string(height) +
         "): it needs at least " + std::to_string(kMinScreenWidth) + "x" +
         std::to_string(kMinScreenHeight) + ".";
}

std::int32_t keepPlace(std::int32_t pos, std::int32_t size, std::int32_t oldSide, std::int32_t newSide) {
  const std::int32_t off = pos - (oldSide - size) / 2;
  // Two cells of slack: makers round their centring in different ways.
  if (off >= -2 && off <= 2) pos = (newSide - size) / 2 + off;
  if (pos + size > newSide) pos = newSide - size;
  return std::max<std::int32_t>(pos, 0);
}

bool resizeScreen(std::int32_t width, std::int32_t height) {
  width = std::clamp<std::int32_t>(width, 1, kMaxScreenSide);
  height = std::clamp<std::int32_t>(height, 1, kMaxScreenSide);
  auto& s = state();
  if (width < kMinScreenWidth || height < kMinScreenHeight) {
    if (!s.tooSmall) {
      // The cursor comes back with the windows.
      saveCursor(s.cursor);
      s.tooSmall = true;
    }
    showNotice(width, height);
    return false;
  }
  const bool was = s.tooSmall;
  s.tooSmall = false;
  if (!was && width == screenWidth && height == screenHeight) return true;
  CursorRecord cursor = s.cursor;
  if (!was) saveCursor(cursor);
  screenResize(width, height);
  restoreCursor(cursor);
  // A window may close others while it lays out; work on a copy of the list.
  const std::vector<Resizable*> windows = s.windows;
  for (Resizable* w : windows)
    if (std::find(s.windows.begin(), s.windows.end(), w) != s.windows.end()) w->relayout();
  return true;
}

bool screenTooSmall() { return state().tooSmall; }

void takeTerminalResize() {
  std::int32_t w = 0, h = 0;
  if (!ttyTakeResize(w, h)) return;
  if (screenWidthGiven || screenHeightGiven) return;  // fixed for the run: only clipped
  resizeScreen(w, h);
}

}  // namespace tui
