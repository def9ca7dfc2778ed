// Drawing on the in-memory screen: the row buffer, rectangles, boxes, cursor.
#include "editor/tui/screen.h"

#include <algorithm>

#include "editor/tui/screenstate.h"

// Default size until screenInit, which copies the state's clamped width and height into these two
// globals.
std::int32_t screenWidth = 80;
std::int32_t screenHeight = 25;

namespace tui {
namespace detail {

ScreenState& screenState() {
  static ScreenState state;
  return state;
}

}  // namespace detail

namespace {

using detail::screenState;

// Box characters by style (single, double) and position.
constexpr std::uint8_t kBox[2][19] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9, 0xC2, 0xC2, 0xB3, 0xC1, 0xC1,
     0xC3, 0xC3, 0xC4, 0xB4, 0xB4},
    {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC, 0xD1, 0xC2, 0xB3, 0xCF, 0xC1,
     0xC7, 0xC3, 0xC4, 0xB6, 0xB4}};

// True only for a cell inside the current screen; every write path calls this or clips before
// indexing.
bool onScreen(const detail::ScreenState& s, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < s.width && y < s.height;
}

// Row-major index y * width + x with no bounds check, so callers must clip first; for example, (3,
// 2) on an 80-wide screen is cell 163.
Cell& cellAt(detail::ScreenState& s, std::int32_t x, std::int32_t y) {
  return s.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                 static_cast<std::size_t>(x)];
}

// Copies cells into row y from column x, clipped to the screen.
void putRun(detail::ScreenState& s, std::int32_t x, std::int32_t y, const Cell* src,
            std::int32_t count) {
  // from skips the cells left of column 0, and to stops at the right edge; both are 64-bit so that
  // width - x cannot overflow. With x = -3 and count = 10 on 80 columns, cells 3..9 land in
  // columns 0..6. With x = 75, cells 0..4 land in columns 75..79.
  if (y < 0 || y >= s.height) return;
  const std::int64_t from = x < 0 ? -std::int64_t{x} : 0;
  const std::int64_t to = std::min<std::int64_t>(count, std::int64_t{s.width} - x);
  if (from >= to) return;
  const auto x0 = static_cast<std::int32_t>(x + from);
  std::copy(src + from, src + to, &cellAt(s, x0, y));
  s.touch(y, x0, static_cast<std::int32_t>(x + to - 1));
}

// Copies columns x .. x + width - 1 of row src to row dst, clipped to the screen.
void copyRow(detail::ScreenState& s, std::int32_t x, std::int32_t width, std::int32_t src,
             std::int32_t dst) {
  // Clips only the columns; both rows must already be on the screen, which the scroll functions
  // ensure.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, s.width);
  if (x0 >= x1) return;
  const auto from = static_cast<std::int32_t>(x0);
  std::copy(&cellAt(s, from, src), &cellAt(s, from, src) + (x1 - x0), &cellAt(s, from, dst));
  s.touch(dst, from, static_cast<std::int32_t>(x1 - 1));
}

}  // namespace

// Sizes below 1 become 1. Each row's damage starts empty as {width, -1}, so the first touch sets
// both ends. The row buffer is as wide as the screen, and the cursor returns to its defaults.
void screenInit(std::int32_t width, std::int32_t height) {
  auto& s = screenState();
  s.width = std::max<std::int32_t>(width, 1);
  s.height = std::max<std::int32_t>(height, 1);
  screenWidth = s.width;
  screenHeight = s.height;
  s.cells.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), kBlankCell);
  // Both the memory and the freshly cleared terminal hold blanks: nothing to send yet.
  s.damage.assign(static_cast<std::size_t>(s.height), {s.width, -1});
  s.row.assign(static_cast<std::size_t>(s.width), kBlankCell);
  s.cursor = CursorRecord{};
}

// screenInit resets the cursor, so it is copied first and put back afterwards.
void screenResize(std::int32_t width, std::int32_t height) {
  auto& s = screenState();
  const CursorRecord cursor = s.cursor;
  screenInit(width, height);
  // The terminal is repainted whole at a new size; every row must be sent.
  for (std::int32_t y = 0; y < s.height; ++y) s.touch(y, 0, s.width - 1);
  s.cursor = cursor;
  // These are upper bounds only: a cursor at 100,30 on an 80x24 screen moves to 79,23. Negative
  // values stay, and frame() then treats the cursor as not visible.
  s.cursor.x = std::min(s.cursor.x, s.width - 1);
  s.cursor.y = std::min(s.cursor.y, s.height - 1);
}

// Only the row buffer's memory is released. With a zero-length buffer, the buf functions write
// nothing and bufFlush sends nothing; cells and damage stay.
void screenEnd() {
  auto& s = screenState();
  s.row.clear();
  s.row.shrink_to_fit();
  s.cursor.shape = kCursorUnderline;
}

// The cursor shape is left as it was.
void clearScreen() {
  auto& s = screenState();
  std::fill(s.cells.begin(), s.cells.end(), kBlankCell);
  for (std::int32_t y = 0; y < s.height; ++y) s.touch(y, 0, s.width - 1);
  s.cursor.x = 0;
  s.cursor.y = 0;
}

// The span is over the vector, so one taken before screenInit or screenResize may dangle
// afterwards.
std::span<Cell> rowBuffer() { return screenState().row; }

// The end is computed in 64 bits so index + count cannot overflow. A negative index drops the
// leading cells, and a count of zero or less writes nothing.
void bufFill(std::int32_t index, std::int32_t count, std::uint8_t ch, std::uint8_t attr) {
  auto& row = screenState().row;
  const std::int32_t size = static_cast<std::int32_t>(row.size());
  const std::int32_t from = std::max<std::int32_t>(index, 0);
  const std::int64_t end = std::min<std::int64_t>(std::int64_t{index} + count, size);
  for (std::int64_t i = from; i < end; ++i) row[static_cast<std::size_t>(i)] = makeCell(ch, attr);
}

// Bytes before index 0 are consumed without being written, so text at index -2 shows from its
// third byte in cell 0.
void bufWrite(std::int32_t index, std::string_view text, std::uint8_t attr) {
  auto& row = screenState().row;
  const std::int64_t size = static_cast<std::int64_t>(row.size());
  std::int64_t i = index;
  for (char c : text) {
    if (i >= size) break;
    if (i >= 0) row[static_cast<std::size_t>(i)] = makeCell(static_cast<std::uint8_t>(c), attr);
    ++i;
  }
}

// With attrPair 0x1F70, the text "\x08F\x08ile" gives F in 1Fh and "ile" in 70h; the marker bytes
// are not counted in i.
void bufWriteHighlighted(std::int32_t index, std::string_view text, std::uint16_t attrPair) {
  auto& row = screenState().row;
  const std::int64_t size = static_cast<std::int64_t>(row.size());
  bool high = false;
  std::int64_t i = index;
  for (char c : text) {
    if (c == '\x08') {
      high = !high;
      continue;
    }
    if (i >= size) break;
    const std::uint8_t attr = static_cast<std::uint8_t>(high ? attrPair >> 8 : attrPair);
    if (i >= 0) row[static_cast<std::size_t>(i)] = makeCell(static_cast<std::uint8_t>(c), attr);
    ++i;
  }
}

// The same composed cells go to every row in range; putRun clips the columns and records the
// damage.
void bufFlush(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows) {
  auto& s = screenState();
  width = std::min<std::int32_t>(width, static_cast<std::int32_t>(s.row.size()));
  if (width <= 0 || rows <= 0) return;
  const std::int32_t y0 = std::max<std::int32_t>(y, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + rows, s.height);
  for (std::int64_t r = y0; r < y1; ++r)
    putRun(s, x, static_cast<std::int32_t>(r), s.row.data(), width);
}

// The store is row-major and always holds width * height cells, because screenCell gives blanks
// off the screen.
std::vector<Cell> saveRect(std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
  std::vector<Cell> store;
  if (width <= 0 || height <= 0) return store;
  store.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t r = 0; r < height; ++r)
    for (std::int32_t c = 0; c < width; ++c) store.push_back(screenCell(x + c, y + r));
  return store;
}

// The store is read at width cells per row, so it must have been saved with the same width.
void restoreRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::span<const Cell> store) {
  if (width <= 0 || height <= 0) return;
  auto& s = screenState();
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::int32_t r = 0; r < height; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * w;
    if (at + w > store.size()) return;  // a short store restores what it has
    putRun(s, x, y + r, store.data() + at, width);
  }
}

// Rows are copied in ascending order so each source is read before it is overwritten. With y = 5
// and n = 4, rows 6..8 go to 5..7 and row 8 keeps its old content. first >= 1 keeps the
// destination on the screen.
void scrollUp(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t n) {
  auto& s = screenState();
  const std::int64_t first = std::max<std::int64_t>(std::int64_t{y} + 1, 1);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t{y} + n - 1, s.height - 1);
  for (std::int64_t r = first; r <= last; ++r)
    copyRow(s, x, width, static_cast<std::int32_t>(r), static_cast<std::int32_t>(r - 1));
}

// Rows are copied in descending order for the same reason. With y = 5 and n = 4, rows 8, 7 and 6
// go to 9, 8 and 7. last <= height - 2 keeps the destination row on the screen.
void scrollDown(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t n) {
  auto& s = screenState();
  const std::int64_t first = std::max<std::int64_t>(std::int64_t{y} + 1, 0);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t{y} + n - 1, s.height - 2);
  for (std::int64_t r = last; r >= first; --r)
    copyRow(s, x, width, static_cast<std::int32_t>(r), static_cast<std::int32_t>(r + 1));
}

// Styles 1 and 2 select the table rows 0 and 1; any other style or position gives a blank.
std::uint8_t boxChar(std::int32_t position, std::int32_t style) {
  if (style < 1 || style > 2 || position < 0 || position > 18) return ' ';
  return kBox[style - 1][position];
}

// The top row uses positions 0, 1 and 2, the sides use position 5, and the bottom uses 6, 7 and 8.
// A width of 2 leaves no edge cells between the corners, and a height of 2 leaves no side rows.
void drawBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint8_t attr, std::int32_t style) {
  if (width < 2 || height < 2) return;
  auto& s = screenState();
  const std::int64_t right = std::int64_t{x} + width - 1;
  auto edgeRow = [&](std::int64_t row, std::int32_t left, std::int32_t edge, std::int32_t corner) {
    if (row < 0 || row >= s.height) return;
    const auto r = static_cast<std::int32_t>(row);
    const std::int64_t last = std::min<std::int64_t>(right, s.width - 1);
    for (std::int64_t c = std::max<std::int64_t>(x, 0); c <= last; ++c) {
      const std::int32_t pos = c == x ? left : c == right ? corner : edge;
      putCell(static_cast<std::int32_t>(c), r, makeCell(boxChar(pos, style), attr));
    }
  };
  edgeRow(y, 0, 1, 2);
  const Cell side = makeCell(boxChar(5, style), attr);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t{y} + height - 2, s.height - 1);
  for (std::int64_t r = std::max<std::int64_t>(std::int64_t{y} + 1, 0); r <= last; ++r) {
    putCell(x, static_cast<std::int32_t>(r), side);
    // Besides skipping an off-screen right side, this check keeps the 64-bit right within range
    // before the cast; putCell clips the left side itself.
    if (right < s.width) putCell(static_cast<std::int32_t>(right), static_cast<std::int32_t>(r), side);
  }
  edgeRow(std::int64_t{y} + height - 1, 6, 7, 8);
}

// No clipping here; frame() hides a cursor that lies outside what the terminal shows.
void setCursorPos(std::int32_t x, std::int32_t y) {
  auto& c = screenState().cursor;
  c.x = x;
  c.y = y;
}

void setCursorShape(std::int32_t shape) {
  // For example, shape 7 becomes underline.
  if (shape < kCursorHidden || shape > kCursorOverwrite) shape = kCursorUnderline;
  screenState().cursor.shape = shape;
}

void saveCursor(CursorRecord& record) { record = screenState().cursor; }

// Going through setCursorShape means a record with a bad shape comes back as underline.
void restoreCursor(const CursorRecord& record) {
  setCursorPos(record.x, record.y);
  setCursorShape(record.shape);
}

Cell screenCell(std::int32_t x, std::int32_t y) {
  auto& s = screenState();
  return onScreen(s, x, y) ? cellAt(s, x, y) : kBlankCell;
}

void putCell(std::int32_t x, std::int32_t y, Cell c) {
  auto& s = screenState();
  if (!onScreen(s, x, y)) return;
  cellAt(s, x, y) = c;
  // Only the one column is marked, so single-cell writes keep the damage narrow.
  s.touch(y, x, x);
}

}  // namespace tui
