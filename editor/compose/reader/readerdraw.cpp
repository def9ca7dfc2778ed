// Drawing the reader: status line, text rows, scroll bar, and scrolling
// that moves the screen and redraws only the row it exposes.
#include <algorithm>
#include <cstdio>

#include "editor/compose/reader/attachsize.h"
#include "editor/compose/reader/reader.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/compose/readtext.h"
#include "editor/compose/reader/textdraw.h"
#include "editor/tui/language.h"
#include "editor/tui/palette.h"
#include "editor/tui/screen.h"
#include "editor/tui/drawbuffer.h"
#include "editor/tui/textformat.h"

namespace {

// Language text and palette numbers used by the drawing below.
constexpr int kTextHidden = 227;
constexpr int kTextAttached = 72;
constexpr int kTextColour = 93;

}  // namespace

// When a scroll bar exists, it takes the rightmost column from the text.
std::int32_t MessageReader::textWidth() const { return bar_ ? width - 1 : width; }

std::int32_t MessageReader::textStart() const {
  const AreaSettings* s = nav_.area().settings;
  // The setting is 1-based and anything below 1 counts as 1; for example a start column of 5 gives
  // column 4.
  return s ? std::max(s->textStartColumn, 1) - 1 : 0;
}

// The area's wrap width counts from the window's left edge, like the start
// column; a row holds what lies between the two, and never reaches under
// the scroll bar or past the window.
std::int32_t MessageReader::wrapWidth() const {
  const AreaSettings* s = nav_.area().settings;
  // For example, a wrap width of 79, 80 text columns and a start column of 4 give 79 - 4 = 75
  // characters. The result is never below 1.
  const std::int32_t right = s && s->wrapWidth > 0 ? std::min(s->wrapWidth, textWidth()) : textWidth();
  return std::max(right - textStart(), 1);
}

std::int32_t MessageReader::maxTop() const {
  // The last top that still fills every text row: 30 lines on 20 rows give 10, and fewer lines
  // than rows give 0.
  return std::max(static_cast<std::int32_t>(lines_.size()) - textRows(), 0);
}

void MessageReader::draw() {
  header_->draw();
  drawStatus();
  drawText();
  updateScrollBar();
}

void MessageReader::updateAttachText() {
  attachText_.clear();
  const MsgRecord* rec = nav_.current();
  // The attach text is made only for unread messages that carry the file-attach attribute; the
  // attached files are taken from the subject.
  if (rec && rec->readStatus == 0 && (rec->attr & attr::kFil)) {
    const AttachedFiles a = attachedFiles(fieldView(rec->subject));
    attachText_ = formatText(text(kTextAttached), {a.files, static_cast<long>(a.kib)});
  }
}

// The status row lies over the header box's separator row.
void MessageReader::drawStatus() {
  const std::uint8_t shown = readerShowOptions(nav_.area());
  ReaderStatus st;
  st.top = top_;
  st.height = height;
  st.lineCount = static_cast<std::int32_t>(lines_.size());
  st.kludgesShown = (shown & showopt::kKludges) != 0;
  st.hiddenShown = (shown & showopt::kHidden) != 0;
  st.attachText = attachText_;
  st.areaLabel = areaLabel_;
  // The status line is row 0 of the window.
  drawStatusRow(tui::rowBuffer().first(static_cast<std::size_t>(width)), st);
  flush(0, 0, width, 1);
}

void MessageReader::drawText() {
  for (std::int32_t r = 1; r <= textRows(); ++r) drawTextRow(r);
}

void MessageReader::drawTextRow(std::int32_t row) {
  const std::int32_t w = textWidth();
  const std::span<tui::Cell> cells = tui::rowBuffer().first(static_cast<std::size_t>(w));
  // Text row 1 shows display line top_. The sum is formed in 64 bits so it cannot overflow.
  const std::int64_t index = std::int64_t{top_} + row - 1;
  if (!nav_.showText()) {
    drawEmptyTextRow(cells);
    // While the text is hidden, every row is blank and row 2 carries the hidden-text notice.
    if (row == 2) write(1, text(kTextHidden), paletteEntry(kTextColour));
  } else if (index < static_cast<std::int64_t>(lines_.size())) {
    ::drawTextRow(cells, textStart(), lines_[static_cast<std::size_t>(index)],
                  textDrawStyle(readerDisplayOptions(nav_.area()), search_));
  } else {
    drawEmptyTextRow(cells);
  }
  flush(0, row, w, 1);
}

void MessageReader::updateScrollBar() {
  if (!bar_) return;
  bar_->draw();
  // The bar's range has maxTop() + 1 positions, one for each possible top.
  bar_->update(top_, maxTop() + 1);
}

void MessageReader::scrollTo(std::int32_t newTop) {
  if (!nav_.showText()) return;
  // Out-of-range tops are clamped, and nothing is redrawn when the clamped top is unchanged.
  newTop = std::clamp(newTop, 0, maxTop());
  if (newTop == top_) return;
  top_ = newTop;
  drawText();
  drawStatus();
  updateScrollBar();
}

void MessageReader::lineDown() {
  if (!nav_.showText() || top_ >= maxTop()) return;
  ++top_;
  const std::int32_t rows = textRows();
  // The text rows, which start below the status row, move up one on screen. Only the newly exposed
  // bottom row is drawn, while the status line and bar are redrawn for the new top.
  tui::scrollUp(a.x, a.y + 1, textWidth(), rows);
  drawTextRow(rows);
  drawStatus();
  updateScrollBar();
}

void MessageReader::lineUp() {
  if (!nav_.showText() || top_ <= 0) return;
  --top_;
  tui::scrollDown(a.x, a.y, textWidth(), textRows());
  // After the move down, only the top text row needs drawing.
  drawTextRow(1);
  drawStatus();
  updateScrollBar();
}
