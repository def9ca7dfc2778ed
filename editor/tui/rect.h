// Rectangles of the screen: columns (x) and rows (y), both corners inclusive.
#pragma once

#include <cstdint>

namespace tui {

struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A rectangle whose width and height are kept in step with its corners.
class TRect {
 public:
  TRect() = default;
  TRect(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) { assign(ax, ay, bx, by); }

  // Copies the corners of r and recomputes width and height.
  void assign(const TRect& r) { assign(r.a.x, r.a.y, r.b.x, r.b.y); }
  void assign(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
    a = {ax, ay};
    b = {bx, by};
    width = bx - ax + 1;
    height = by - ay + 1;
  }
  // Moves both corners by (dx, dy).
  void move(std::int32_t dx, std::int32_t dy) { assign(a.x + dx, a.y + dy, b.x + dx, b.y + dy); }
  // The corners only, as a plain rectangle.
  TRect bounds() const { return TRect(a.x, a.y, b.x, b.y); }

  TPoint a;
  TPoint b;
  std::int32_t width = 0;   // b.x - a.x + 1
  std::int32_t height = 0;  // b.y - a.y + 1
};

inline bool operator==(const TRect& l, const TRect& r) {
  return l.a.x == r.a.x && l.a.y == r.a.y && l.b.x == r.b.x && l.b.y == r.b.y;
}

}  // namespace tui
