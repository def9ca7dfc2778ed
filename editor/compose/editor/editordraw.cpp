/*
 * Draws the internal editor: single text lines into cell rows, the title row with file name,
 * position and area tag, and the whole text area with its scroll bar and cursor. draw fills the
 * title first, then walks the LINE list from top_ one row at a time and hands each line to
 * drawEditorRow, which paints marked lines by hand and passes every other line to the reader's
 * drawTextRow. drawRow redraws one row by walking from top_ to it. Both depend on top_ being the
 * line shown at row firstRow_.
 */
#include "editor/compose/editor/editordraw.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "editor/compose/editor/texteditor.h"
#include "editor/config/settings.h"
#include "editor/tui/language.h"
#include "editor/tui/palette.h"

namespace {

// Palette entries: marked lines and the title row.
constexpr int kBlock = 121;
constexpr int kTitle = 92;
constexpr int kTextInsert = 73;
constexpr int kTextOverwrite = 74;
constexpr int kTitleStatusColumn = 17;
constexpr int kTitleStatusWidth = 32;

}  // namespace

TextDrawStyle editorDrawStyle(std::uint8_t displayOptions) {
  TextDrawStyle s = textDrawStyle(displayOptions, "");
  // Any emphasis mode other than 0 becomes 1, so the editor has a single emphasis mode whatever
  // the program setting is.
  s.emphasisMode = s.emphasisMode != 0 ? 1 : 0;
  return s;
}

void drawEditorRow(std::span<tui::Cell> row, const LINE* line, std::int32_t textStart,
                   const TextDrawStyle& style) {
  if (line == nullptr) {
    drawEmptyTextRow(row);
    return;
  }
  // Only what fits the row is looked at: a line may be very long.
  const std::size_t shown = std::min<std::size_t>({line->text.size(), row.size() + 1, kMaxWrapWidth});
  DisplayLine dl;
  dl.text = line->text.data();
  dl.length = static_cast<std::uint16_t>(shown);
  // Marked lines skip drawTextRow, so they get no quote colours or emphasis and are drawn from
  // column 0 with textStart ignored.
  if (line->block != 0) {
    const std::uint8_t attr = paletteEntry(kBlock);
    std::fill(row.begin(), row.end(), tui::makeCell(' ', attr));
    std::size_t col = 0;
    for (std::size_t i = 0; i < shown && col < row.size(); ++i) {
      std::uint8_t ch = static_cast<std::uint8_t>(line->text[i]);
      // Without showBlanks, the line end stops the row; with it, the line end is drawn as
      // character 20.
      if (ch == '\n') {
        if (!style.showBlanks) break;
        ch = 20;
      } else if (ch == ' ' && style.showBlanks) {
        ch = 250;
      }
      row[col++] = tui::makeCell(ch, attr);
    }
    return;
  }
  // Control lines are drawn from the first column whatever textStart is, and a negative textStart
  // counts as 0.
  const bool kludge = !line->text.empty() && line->text[0] == '\x01';
  dl.kind = kludge ? linekind::kKludge : linekind::kNormal;
  drawTextRow(row, kludge ? 0 : std::max(textStart, 0), dl, style);
}

std::string editorStatus(std::int32_t lineIndex, std::int32_t column, bool insert) {
  char buf[96];
  // The line index is 0-based and is shown plus one. The column is shown as it is, because it is
  // already 1-based.
  std::snprintf(buf, sizeof buf, "%u:%u %s", static_cast<unsigned>(lineIndex + 1), static_cast<unsigned>(column),
                text(insert ? kTextInsert : kTextOverwrite).c_str());
  return buf;
}

void TextEditor::drawTitle() {
  const std::uint8_t attr = paletteEntry(kTitle);
  tui::bufFill(0, width, ' ', attr);
  std::string name = workFile_;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (char& c : name) {
    // Only ASCII letters are upper-cased.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  // The name starts at column 1 and is cut to 15 characters, so it ends before the status at
  // column 17.
  tui::bufWrite(1, name.substr(0, kTitleStatusColumn - 2), attr);
  std::string status = editorStatus(lineIndex_, column_, insert_ != 0);
  // The status is padded or cut to exactly 32 cells, so an old, longer status is overwritten.
  status.resize(kTitleStatusWidth, ' ');
  tui::bufWrite(kTitleStatusColumn, status, attr);
  // The tag is right-aligned two cells from the edge and is left out when it would reach into the
  // status.
  const std::int32_t tagAt = width - 2 - static_cast<std::int32_t>(area_.tag.size());
  if (tagAt > kTitleStatusColumn + kTitleStatusWidth) tui::bufWrite(tagAt, area_.tag, attr);
  tui::bufFlush(a.x, a.y, width, 1);
}

void TextEditor::drawRow(std::int32_t r) {
  // When there is a scroll bar, it takes the last column.
  const std::int32_t cols = width - (bar_ ? 1 : 0);
  LINE* line = top_;
  // top_ is drawn at row firstRow_, so the line for row r is r - firstRow_ steps further on. Rows
  // past the end get null, which draws an empty row.
  for (std::int32_t i = firstRow_; i < r && line != nullptr; ++i) line = line->next;
  auto cells = tui::rowBuffer().first(static_cast<std::size_t>(std::max(cols, 0)));
  drawEditorRow(cells, line, area_.textStart - 1, editorDrawStyle(area_.displayOptions));
  tui::bufFlush(a.x, a.y + r, cols, 1);
}

void TextEditor::draw() {
  if (text_ == nullptr) return;
  drawTitle();
  const TextDrawStyle style = editorDrawStyle(area_.displayOptions);
  const std::int32_t cols = width - (bar_ ? 1 : 0);
  LINE* line = top_;
  for (std::int32_t r = firstRow_; r <= lastRow_; ++r) {
    auto cells = tui::rowBuffer().first(static_cast<std::size_t>(std::max(cols, 0)));
    drawEditorRow(cells, line, area_.textStart - 1, style);
    tui::bufFlush(a.x, a.y + r, cols, 1);
    if (line != nullptr) line = line->next;
  }
  if (bar_) {
    lineCount_ = static_cast<std::int32_t>(text_->size());
    bar_->update(lineIndex_, lineCount_);
    bar_->draw();
  }
  // column_ is 1-based, so it is moved to the 0-based screen offset.
  tui::setCursorPos(a.x + column_ - 1, a.y + row_);
  tui::setCursorShape(insert_ != 0 ? tui::kCursorUnderline : tui::kCursorOverwrite);
}
