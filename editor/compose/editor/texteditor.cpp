/*
 * Runs the internal editor on a chain of LINEs that the caller owns. The cursor is a line pointer,
 * its index and a column from 1, and ensureVisible keeps it in view. Every edit re-flows the
 * paragraph it touched with reflowParagraph and sets the quote flag again. edit() calls start(),
 * then reads context-E events and passes each to handle(), which sends commands to command() and
 * characters to typeChar(); a result of 0 or more ends the loop after finish() has fixed the line
 * ends. Most steps end in moveTo, which keeps lineIndex_, column_ and the scroll position in step
 * with each other.
 */
#include "editor/compose/editor/texteditor.h"

#include <algorithm>

#include "editor/compose/editor/editorcmds.h"
#include "editor/compose/quote.h"
#include "editor/compose/reflow.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/config/settings.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/usermenu.h"


namespace {

// Number of the language text that the abort command asks to confirm.
constexpr int kTextAbort = 135;
// Key code that handle() treats as the help key.
constexpr int kKeyF1 = 0x3B00;

// Only the space counts as a word separator in the cursor and word code; tabs and other bytes
// belong to words.
bool isBlank(char c) { return c == ' '; }

}  // namespace

// A function-local static, made on first use and shared by every TextEditor for the rest of the
// program run.
LineList& TextEditor::clipboard() {
  static LineList clip;
  return clip;
}

std::deque<std::unique_ptr<LINE>>& TextEditor::undoList() {
  static std::deque<std::unique_ptr<LINE>> undo;
  return undo;
}

// layout() runs here so that rows, columns and the scroll bar match the rectangle before anything
// is drawn; text_ stays null until start().
TextEditor::TextEditor(const tui::TRect& r, EditorArea area, std::string workFile)
    : TView(r), area_(std::move(area)), workFile_(std::move(workFile)) {
  layout();
}

// Row 0 is the title row, so text rows start at 1; the max(..., 1) keeps at least one row and one
// column in a tiny window, e.g. height 25 gives rows 1 to 24.
void TextEditor::layout() {
  firstRow_ = 1;
  lastRow_ = std::max<std::int32_t>(height - 1, 1);
  firstColumn_ = 1;
  lastColumn_ = std::max<std::int32_t>(width - 1, 1);
  bar_.reset();
  // The scroll bar is made only when bit 7 is set and there is more than one row; it takes the
  // rightmost column from row 1 down.
  if ((area_.displayOptions & 0x80) != 0 && height > 1) {
    bar_ = std::make_unique<tui::TScrollBar>(tui::TRect(a.x + width - 1, a.y + 1, a.x + width - 1, a.y + height - 1));
  }
}

void TextEditor::relayout() {
  // The window keeps its top row a.y and reaches to the row above the status line, but always
  // spans at least two rows.
  assign(0, a.y, screenWidth - 1, std::max(screenHeight - 2, a.y + 1));
  layout();
  if (drawAbove) drawAbove();
  // Before start() there is no text, so the work on the cursor and the drawing are skipped.
  if (text_ == nullptr) return;
  ensureVisible();
  draw();
}

TextEditor::~TextEditor() = default;

// ---- The chain

void TextEditor::setHead(LINE* h) {
  (void)text_->release();
  // The old head is released before the reset, so the reset only moves ownership to h, while the
  // old head stays linked behind h.
  text_->reset(h);
}

// With a predecessor, inserting after it is enough; otherwise node becomes the new head with at
// behind it.
void TextEditor::linkBefore(LINE* at, LINE* node) {
  if (at->prev != nullptr) {
    at->prev->insert(node);
    return;
  }
  node->prev = nullptr;
  node->next = at;
  at->prev = node;
  setHead(node);
}

std::unique_ptr<LINE> TextEditor::unlink(LINE* node) {
  // Removing the head hands ownership of the chain to the next line first, so the returned pointer
  // is the only owner of node; if node was the only line, the chain is left empty.
  if (node == head()) {
    LINE* next = node->next;
    if (next != nullptr) next->prev = nullptr;
    node->next = nullptr;
    (void)text_->release();
    text_->reset(next);
  } else {
    if (node->prev != nullptr) node->prev->next = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    // The links are cleared in both cases, so the handed-over node points nowhere into the chain.
    node->prev = node->next = nullptr;
  }
  return std::unique_ptr<LINE>(node);
}

// A linear walk from the head; a line that is not in the chain yields the number of lines.
std::int32_t TextEditor::indexOf(const LINE* line) const {
  std::int32_t i = 0;
  for (const LINE* p = head(); p != nullptr && p != line; p = p->next) ++i;
  return i;
}

LINE* TextEditor::lineAt(std::int32_t index) const {
  LINE* p = head();
  // The walk stops on the last line, so an index past the end gives the last line and a negative
  // one gives the head.
  for (std::int32_t i = 0; i < index && p != nullptr && p->next != nullptr; ++i) p = p->next;
  return p;
}

std::int32_t TextEditor::contentLength(const LINE* line) const {
  // The text's length without the hard end: "abc\n" and "abc" both give 3.
  const std::size_t n = line->text.size() - (hasHardEnd(line->text) ? 1 : 0);
  return static_cast<std::int32_t>(n);
}

// ---- Start and loop

void TextEditor::start(LineList& text, std::int32_t startLine) {
  text_ = &text;
  // An empty text gets one empty line, so current_ is never null while editing.
  if (text.empty()) text.append("");
  for (LINE* l = head(); l != nullptr; l = l->next) {
    l->block = 0;
    // The flag is set before the re-flow as well, so that a long quote line
    // keeps its prefix on the lines it is cut into.
    l->quote = isQuoteLine(l->text) ? 1 : 0;
    reflowParagraph(l, area_.width);
    // Set again after the re-flow, because cutting may have changed which lines start with a
    // quote.
    l->quote = isQuoteLine(l->text) ? 1 : 0;
  }
  topIndex_ = 0;
  // setCursor clamps a negative startLine to 0, and lineAt maps a startLine past the end to the
  // last line.
  setCursor(startLine, 1);
  draw();
}

void TextEditor::setCursor(std::int32_t index, std::int32_t column) {
  moveTo(lineAt(std::max(index, 0)), column);
}

std::int32_t TextEditor::edit(LineList& text, std::int32_t startLine) {
  start(text, startLine);
  for (;;) {
    TEvent event;
    tui::keyBindings().getEvent(event, 'E');
    // Empty events are skipped without drawing.
    if (event.what == evNothing) continue;
    const std::int32_t result = handle(event);
    if (result >= 0) {
      finish();
      return result;
    }
    draw();
  }
}

std::int32_t TextEditor::handle(const TEvent& event) {
  if (event.what == evCommand) return command(static_cast<std::uint16_t>(event.code));
  if (event.what != evKey) return -1;
  if (event.code == kKeyF1) {
    if (showHelp) {
      showHelp(tui::kHelpEditor);
    } else {
      tui::showHelp(tui::kHelpEditor);
    }
    return -1;
  }
  // The low byte is the character; NUL, line feed, carriage return, Esc and keys whose high byte
  // is 0x0E are not typed.
  const std::uint8_t c = static_cast<std::uint8_t>(event.code & 0xFF);
  if (c != 0 && c != 10 && c != 13 && c != 27 && (event.code & 0xFF00) != 0x0E00) typeChar(c);
  return -1;
}

void TextEditor::finish() {
  for (LINE* l = head(); l != nullptr; l = l->next) {
    // Text behind the first "\n" is dropped, e.g. "ab\ncd" becomes "ab\n".
    const std::size_t nl = l->text.find('\n');
    if (nl != std::string::npos) {
      l->text.resize(nl + 1);
    } else if (l->quote != 0) {
      l->text.push_back('\n');
    }
  }
}

// ---- Cursor and view

void TextEditor::moveTo(LINE* line, std::int32_t column) {
  current_ = line;
  lineIndex_ = indexOf(line);
  // The column is clamped to 1 through one past the last character: on "abc", column 9 becomes 4.
  column_ = std::clamp(column, 1, contentLength(line) + 1);
  ensureVisible();
}

void TextEditor::ensureVisible() {
  const std::int32_t rows = lastRow_ - firstRow_ + 1;
  if (lineIndex_ < topIndex_) topIndex_ = lineIndex_;
  if (lineIndex_ >= topIndex_ + rows) topIndex_ = lineIndex_ - rows + 1;
  top_ = lineAt(topIndex_);
  row_ = lineIndex_ - topIndex_ + firstRow_;
}

// After the re-flow the quote flags are set again on the lines of that paragraph, up to and
// including the first line with a hard end.
void TextEditor::reflowHere(LINE* from) {
  reflowParagraph(from, area_.width);
  for (LINE* l = from; l != nullptr; l = l->next) {
    l->quote = isQuoteLine(l->text) ? 1 : 0;
    if (hasHardEnd(l->text)) break;
  }
}

void TextEditor::charLeft() {
  if (column_ > 1) {
    --column_;
  } else if (current_->prev != nullptr) {
    moveTo(current_->prev, contentLength(current_->prev) + 1);
  }
}

void TextEditor::charRight() {
  if (column_ <= contentLength(current_)) {
    ++column_;
  } else if (current_->next != nullptr) {
    moveTo(current_->next, 1);
  }
}

void TextEditor::wordLeft() {
  if (column_ == 1) {
    if (current_->prev != nullptr) moveTo(current_->prev, contentLength(current_->prev) + 1);
    return;
  }
  const std::string& t = current_->text;
  std::int32_t i = column_ - 1;  // characters before the cursor
  while (i > 0 && isBlank(t[static_cast<std::size_t>(i - 1)])) --i;
  while (i > 0 && !isBlank(t[static_cast<std::size_t>(i - 1)])) --i;
  // Blanks before the cursor are skipped, then the word: on "foo bar" with the cursor on 'a'
  // (column 6), the cursor goes to column 5, the start of "bar".
  column_ = i + 1;
}

void TextEditor::wordRight() {
  const std::string& t = current_->text;
  const std::int32_t len = contentLength(current_);
  std::int32_t i = column_ - 1;
  if (i >= len) {
    if (current_->next != nullptr) moveTo(current_->next, 1);
    return;
  }
  while (i < len && !isBlank(t[static_cast<std::size_t>(i)])) ++i;
  while (i < len && isBlank(t[static_cast<std::size_t>(i)])) ++i;
  column_ = i + 1;
}

void TextEditor::lineUp() {
  if (current_->prev != nullptr) moveTo(current_->prev, column_);
}

void TextEditor::lineDown() {
  if (current_->next != nullptr) moveTo(current_->next, column_);
}

void TextEditor::pageUp() {
  const std::int32_t step = std::max<std::int32_t>(height - 2, 1);
  const std::int32_t target = std::max(lineIndex_ - step, 0);
  // The target line becomes the top row; the step is height - 2, but at least 1.
  topIndex_ = target;
  moveTo(lineAt(target), column_);
}

void TextEditor::pageDown() {
  const std::int32_t step = std::max<std::int32_t>(height - 2, 1);
  LINE* p = current_;
  // Walks at most one step of lines forward and stops on the last line.
  for (std::int32_t i = 0; i < step && p->next != nullptr; ++i) p = p->next;
  moveTo(p, column_);
}

// ---- Typing

void TextEditor::putChar(std::uint8_t c) {
  std::string& t = current_->text;
  const std::size_t at = static_cast<std::size_t>(column_ - 1);
  const std::int32_t len = contentLength(current_);
  // A cursor beyond the stored text is padded with blanks in front of any hard end: "ab\n" with
  // the cursor at column 6 becomes "ab   \n" before the character goes in at index 5.
  if (at > t.size()) t.insert(static_cast<std::size_t>(len), at - static_cast<std::size_t>(len), ' ');
  // Insert mode, or a cursor at the end, inserts; overwrite mode replaces the character under the
  // cursor.
  if (insert_ != 0 || column_ > len) {
    t.insert(at, 1, static_cast<char>(c));
  } else {
    t[at] = static_cast<char>(c);
  }
  // The word being typed, the new character included.
  std::int32_t w = 0;
  // w counts from the new character back to the previous blank; a typed space leaves it 0.
  if (c != ' ') {
    std::int32_t i = column_ - 1;
    while (i >= 0 && !isBlank(t[static_cast<std::size_t>(i)])) {
      ++w;
      --i;
    }
  }
  const std::int32_t oldLength = static_cast<std::int32_t>(t.size());
  const bool changed = reflowParagraph(current_, area_.width);
  if (changed) reflowHere(current_);
  // When the wrap carried the cursor's place onto the next line, the cursor follows it. After a
  // word, the cursor goes behind that word plus the next line's quote prefix (e.g. "abc" moved
  // with no prefix: column 4). After a blank, it goes to the overflow, oldLength - newLength - 1.
  if (changed && contentLength(current_) < column_ && current_->next != nullptr) {
    LINE* next = current_->next;
    const std::int32_t newLength = static_cast<std::int32_t>(current_->text.size());
    std::int32_t col;
    if (w > 0) {
      col = w + quotePrefixLength(*next);
      col = std::min(col, contentLength(next));
    } else {
      col = oldLength - newLength - 1;
    }
    moveTo(next, std::max(col, 0) + 1);
    return;
  }
  // No wrap took the cursor away, so it stands behind the new character.
  ++column_;
}

void TextEditor::applyReplacement() {
  const std::string& t = current_->text;
  // The word ends at the cursor, or at the content's end if the cursor lies beyond it.
  const std::size_t end = static_cast<std::size_t>(std::min<std::int32_t>(column_ - 1, contentLength(current_)));
  std::size_t begin = end;
  while (begin > 0 && !isBlank(t[begin - 1])) --begin;
  if (begin == end) return;
  const std::string_view word(t.data() + begin, end - begin);
  // The first abbreviation whose from equals the word is used; the column moves by the difference
  // in length, e.g. a 3-letter word replaced by 13 characters moves it 10 to the right.
  for (const auto& pair : config().abbreviations) {
    if (pair.from != word) continue;
    const std::string replacement = pair.to;
    current_->text.replace(begin, end - begin, replacement);
    column_ += static_cast<std::int32_t>(replacement.size()) - static_cast<std::int32_t>(end - begin);
    reflowHere(current_);
    // A re-flow may have moved the cursor's place into the next line.
    while (column_ > contentLength(current_) + 1 && current_->next != nullptr) {
      const std::int32_t over = column_ - static_cast<std::int32_t>(current_->text.size()) - 1;
      LINE* next = current_->next;
      moveTo(next, quotePrefixLength(*next) + over + 1);
    }
    return;
  }
}

void TextEditor::typeChar(std::uint8_t c) {
  // NUL, line feed and carriage return are never typed.
  if (c == 0 || c == 10 || c == 13) return;
  // The abbreviation is checked when a space is typed, before the space itself is put in.
  if (c == ' ') applyReplacement();
  putChar(c);
}

void TextEditor::newLine() {
  std::string& t = current_->text;
  // The quote prefix is read before the line is cut.
  const QuotePrefix qp = current_->quote != 0 ? quotePrefix(t) : QuotePrefix{};
  // A soft quote line gets its hard end first, so the part cut off carries it into the new line.
  if (current_->quote != 0 && !hasHardEnd(t)) t.push_back('\n');
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(column_ - 1), t.size());
  std::string rest = t.substr(at);
  std::string prefix;
  // The prefix is copied only when the cursor stands behind it, so a split inside the prefix does
  // not double it.
  if (qp.length > 0 && column_ - 1 >= qp.length) prefix = t.substr(0, static_cast<std::size_t>(qp.length));
  const bool restEmpty = rest.empty() || rest == "\n";
  // Example: "> abc def" split at column 7 leaves "> abc \n" and makes "> def\n"; the cursor goes
  // to column 3, behind the prefix. A rest that is empty or only "\n" gets no prefix.
  std::string made = restEmpty ? rest : prefix + rest;
  t.resize(at);
  t.push_back('\n');
  LINE* line = current_->insert(std::move(made));
  // The new line takes over the block mark of the line it was split from.
  line->block = current_->block;
  line->quote = isQuoteLine(line->text) ? 1 : 0;
  moveTo(line, static_cast<std::int32_t>(prefix.size()) + 1);
  reflowHere(line);
}

void TextEditor::tab() {
  // Counted first: a re-flow may move the cursor to another line meanwhile.
  const std::int32_t c = column_ + (column_ % 8 == 0 ? 1 : 0);
  // Column 5 gets 4 blanks and reaches 9; column 8 gets 9 blanks and reaches 17.
  const std::int32_t blanks = (column_ % 8 == 0 ? 1 : 0) + (8 - c % 8) % 8 + 1;
  for (std::int32_t i = 0; i < blanks; ++i) putChar(' ');
}

void TextEditor::deleteChar() {
  std::string& t = current_->text;
  // An empty line, or one holding only its hard end, is removed as a whole and goes to the undo
  // list.
  if (t.empty() || t == "\n") {
    deleteLine();
    return;
  }
  const std::size_t at = static_cast<std::size_t>(column_ - 1);
  // Deleting at the hard end removes the "\n", so the line then continues into the next one; a
  // column past the text erases nothing.
  if (at < t.size()) t.erase(at, 1);
  reflowHere(current_);
  // The re-flow may shorten the line, so the column is clamped again.
  column_ = std::min(column_, contentLength(current_) + 1);
}

void TextEditor::backspace() {
  // Inside a line this deletes the character before the cursor.
  if (column_ > 1) {
    --column_;
    deleteChar();
    return;
  }
  LINE* prev = current_->prev;
  if (prev == nullptr) return;
  // After a hard end or an empty previous line, the cursor goes past the end, so deleting there
  // removes the "\n" or the empty line.
  if (hasHardEnd(prev->text) || prev->text.empty()) {
    moveTo(prev, contentLength(prev) + 1);
  } else {
    // A soft end has no character of its own: the last one goes.
    moveTo(prev, contentLength(prev));
  }
  deleteChar();
}

void TextEditor::deleteToEnd() {
  std::string& t = current_->text;
  const bool hard = hasHardEnd(t);
  const std::size_t at = static_cast<std::size_t>(column_ - 1);
  if (at < t.size()) t.resize(at);
  // The hard end, if any, survives the cut.
  if (hard) t.push_back('\n');
  reflowHere(current_);
}

void TextEditor::deleteLine() {
  auto& undo = undoList();
  LINE* line = current_;
  // The only line is not unlinked, so the chain is never empty: a copy goes to the undo list and
  // the line is cleared.
  if (line->next == nullptr && line->prev == nullptr) {
    auto copy = std::make_unique<LINE>(line->text);
    line->text.clear();
    line->block = line->quote = 0;
    undo.push_front(std::move(copy));
  } else {
    // The cursor moves to the next line, or to the previous one when the last line is deleted.
    LINE* stay = line->next != nullptr ? line->next : line->prev;
    undo.push_front(unlink(line));
    current_ = stay;
  }
  while (undo.size() > kUndoDepth) undo.pop_back();
  moveTo(current_, column_);
}

void TextEditor::undelete() {
  auto& undo = undoList();
  if (undo.empty()) return;
  std::unique_ptr<LINE> restored = std::move(undo.front());
  undo.pop_front();
  // The restored text goes into the current line and the current text into a new line below, so
  // the restored line comes back above the line the cursor stood on.
  std::string old = std::move(current_->text);
  current_->text = std::move(restored->text);
  current_->quote = isQuoteLine(current_->text) ? 1 : 0;
  LINE* below = current_->insert(std::move(old));
  below->quote = isQuoteLine(below->text) ? 1 : 0;
  below->block = current_->block;
  moveTo(current_, column_);
}

void TextEditor::deleteQuotes() {
  while (current_->quote != 0 && current_->next != nullptr) deleteLine();
}

void TextEditor::reformatQuote() {
  // Two lines match when their quote prefixes have the same length and the same characters.
  const auto samePrefix = [](const LINE* a, const LINE* b) {
    const QuotePrefix pa = quotePrefix(a->text);
    const QuotePrefix pb = quotePrefix(b->text);
    return pa.length == pb.length &&
           a->text.compare(0, static_cast<std::size_t>(pa.length), b->text, 0, static_cast<std::size_t>(pb.length)) == 0;
  };
  LINE* l = current_;
  while (l->quote != 0 && l->next != nullptr && l->next->quote != 0 && samePrefix(l, l->next)) {
    // The hard end becomes a blank, so the re-flow joins this line with the next one.
    if (hasHardEnd(l->text)) l->text.back() = ' ';
    reflowParagraph(l, area_.width);
    // On to the line that now ends the paragraph.
    while (l->next != nullptr && !hasHardEnd(l->text)) l = l->next;
  }
  moveTo(current_, column_);
}

void TextEditor::changeCase(int how) {
  // Only ASCII letters change; the case change uses the distance of 32 between upper and lower
  // case.
  for (char& ch : current_->text) {
    const bool upper = ch >= 'A' && ch <= 'Z';
    const bool lower = ch >= 'a' && ch <= 'z';
    if (!upper && !lower) continue;
    switch (how) {
      case 0: if (lower) ch = static_cast<char>(ch - 32); break;
      case 1: if (upper) ch = static_cast<char>(ch + 32); break;
      case 2: ch = static_cast<char>(upper ? ch + 32 : ch - 32); break;
      default: {
        const char base = upper ? 'A' : 'a';
        // Rotation by 13: 'a' becomes 'n' and 'N' becomes 'A'.
        ch = static_cast<char>(base + (ch - base + 13) % 26);
      }
    }
  }
}

// ---- Commands

std::int32_t TextEditor::command(std::uint16_t code) {
  using namespace editorcmd;
  // The sender and recipient commands go to personInfo when it is set.
  if ((code == kSenderInfo || code == kRecipientInfo) && personInfo) {
    personInfo(code == kSenderInfo);
    return -1;
  }
  if (editorCommandNotYet(code)) {
    notAvailableYet();
    return -1;
  }
  switch (code) {
    case kCharLeft: charLeft(); break;
    case kCharRight: charRight(); break;
    case kWordLeft: wordLeft(); break;
    case kWordRight: wordRight(); break;
    case kLineUp: lineUp(); break;
    case kLineDown: lineDown(); break;
    case kPageUp: pageUp(); break;
    case kPageDown: pageDown(); break;
    case kLineStart: column_ = 1; break;
    case kLineEnd: column_ = contentLength(current_) + 1; break;
    case kTextStart: moveTo(head(), 1); break;
    case kTextEnd: {
      LINE* p = current_;
      while (p->next != nullptr) p = p->next;
      moveTo(p, 1);
      break;
    }
    case kToggleInsert: insert_ = insert_ != 0 ? 0 : 1; break;
    case kNewLine: newLine(); break;
    case kTab: tab(); break;
    case kDeleteChar: deleteChar(); break;
    case kBackspace: backspace(); break;
    case kDeleteToEnd: deleteToEnd(); break;
    case kDeleteLine: deleteLine(); break;
    case kUndelete: undelete(); break;
    case kDeleteQuotes: deleteQuotes(); break;
    case kReformatQuote: reformatQuote(); break;
    case kUpperLine: changeCase(0); break;
    case kLowerLine: changeCase(1); break;
    case kSwapCaseLine: changeCase(2); break;
    case kRot13Line: changeCase(3); break;
    case kMarkBlock: markBlock(); break;
    case kCutBlock: cutBlock(true); break;
    case kDeleteBlock: cutBlock(false); break;
    case kPaste: paste(); break;
    case kWriteBlock: writeBlock(); break;
    case kInsertFile: insertFile(); break;
    case kImportFile: importFile(); break;
    case kSave: return kEditSaved;
    case kAbort:
      // The text is kept unless the user confirms the abort.
      if (tui::confirmationBox(text(kTextAbort))) return kEditCancelled;
      break;
    case kAbortNow: return kEditCancelled;
    case kMacroMenu: tui::userMenu(area_.format, 'E'); break;
    default: break;
  }
  // Every command that does not leave the editor ends here, so columns set directly (line start
  // and line end) are clamped and the view scrolls to the cursor.
  moveTo(current_, column_);
  return -1;
}
