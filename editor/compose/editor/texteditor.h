// TextEditor: the internal editor, the full-screen window in which the
// body of a message is written.
//
// The text is a chain of LINEs owned by the caller: a line whose text ends
// with "\n" ends a paragraph, one without it continues in the next line.
// Typing and deleting re-flow the paragraph at the area's editor width
// (reflow.h), and quote lines keep their prefix. The window's row 0 is the
// title row (work file name, cursor position and mode, area tag); rows 1 to
// height - 1 show the text.
//
// The cursor line is edited in place: its LINE's text is the edit buffer,
// so a line of any length (imported, pasted, a long quote) is held whole.
//
// The clipboard and the list of deleted lines belong to the program run and
// are shared by every editor window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/toolfiles.h"
#include "editor/msgbase/line.h"
#include "editor/tui/event.h"
#include "editor/tui/resize.h"
#include "editor/tui/scrollbar.h"
#include "editor/tui/view.h"

// The settings of the area written to that the editor uses.
struct EditorArea {
  std::string tag;
  std::int32_t width = 78;           // re-flow width
  std::int32_t textStart = 1;        // column (from 1) text lines are drawn from
  std::uint8_t displayOptions = 0;   // bit 0 blanks shown, bit 6 full screen, bit 7 scroll bar
  std::string insertFileName;        // default for inserting a file
  std::string blockFileName;         // default for writing a block
  std::string insertBegin = "=== Begin of @file ===\n";
  std::string insertEnd = "=== End of @file ===\n";
  std::int32_t format = 0;           // base format, for the macro menu
};

// Results of edit().
enum : std::int32_t { kEditCancelled = 0, kEditSaved = 1 };

// A list of the files of path ("/tmp/*") in a centred window; the file
// chosen with Enter, or none on Esc.
std::optional<std::string> pickFileFromList(const std::string& path);

class TextEditor : public tui::TView, public tui::Resizable {
 public:
  // The most deleted lines kept for undelete.
  static constexpr std::size_t kUndoDepth = 50;

  TextEditor(const tui::TRect& r, EditorArea area, std::string workFile);
  ~TextEditor() override;

  // Runs the editor on text until it is saved (1) or cancelled (0), with
  // the cursor first on line startLine (from 0). An empty text gets one
  // empty line. The text is changed in place; its first line may change.
  std::int32_t edit(LineList& text, std::int32_t startLine);

  // The start steps of edit without the key loop (tests drive the editor
  // with handle()): marks cleared, every line re-flowed and quote-flagged,
  // the cursor on startLine, everything drawn.
  void start(LineList& text, std::int32_t startLine);
  // Handles one event of context E: a command, or a key (characters are
  // typed). Returns 0 or 1 when the editor is left, else -1.
  std::int32_t handle(const TEvent& event);
  // The leaving rules: each line cut behind its first "\n", and a quote line
  // without a hard end gets one.
  void finish();

  // Typing one character (1-255, not 10 or 13).
  void typeChar(std::uint8_t c);
  // Runs a command of context E; returns 0 or 1 when it leaves, else -1.
  std::int32_t command(std::uint16_t code);

  void draw() override;
  // Takes the new screen size: the window keeps its top row and reaches to
  // the row above the status line; the cursor line stays in view.
  void relayout() override;
  // Draws what lies above the window (the header box) after a resize.
  std::function<void()> drawAbove;
  // Draws the title row (with the status).
  void drawTitle();
  // Draws text row r (1-based) of the window.
  void drawRow(std::int32_t r);

  // State, for the text-editing step and tests.
  LINE* current() const { return current_; }
  LINE* top() const { return top_; }
  std::int32_t column() const { return column_; }
  std::int32_t row() const { return row_; }
  std::int32_t lineIndex() const { return lineIndex_; }
  bool insertMode() const { return insert_ != 0; }
  const EditorArea& area() const { return area_; }
  // The view's own setCursor (screen position and shape) stays reachable.
  using tui::TView::setCursor;
  void setCursor(std::int32_t index, std::int32_t column);

  // F1 shows this help topic (the editor's, 1004); default: the program's
  // help window.
  std::function<void(int topic)> showHelp;
  // The nodelist window for the sender (true) or the recipient of the
  // message being written; unset, the commands say they are not available.
  std::function<void(bool sender)> personInfo;
  // Values of the file-name placeholders taken from the message ([oname],
  // [subj], ...); the editor adds the area tag and asks [param].
  PlaceholderValues toolValues;
  // The file pick list for a pattern or directory ("/tmp/*"): the chosen
  // file, or none. Default: pickFileFromList.
  std::function<std::optional<std::string>(const std::string& path)> pickFile;

  // The shared clipboard and undo list (most recent first).
  static LineList& clipboard();
  static std::deque<std::unique_ptr<LINE>>& undoList();

  // The text of a file, cut into lines by the import rule: parts of at most
  // 249 characters, a part with a line end closes its line (cut at that
  // line end, "\n" added); a last empty line is dropped unless it is the
  // only one. False when the file cannot be opened.
  static bool importText(const std::string& path, LineList& out);
  // The same rule on the bytes of a file already read.
  static LineList importBytes(std::string_view bytes);

 private:
  // ---- the chain
  LINE* head() const { return text_->head(); }
  void setHead(LINE* h);
  // Links node in front of at (which may be the head).
  void linkBefore(LINE* at, LINE* node);
  // Unlinks node from the chain (fixing the head) and hands it over.
  std::unique_ptr<LINE> unlink(LINE* node);
  std::int32_t indexOf(const LINE* line) const;
  LINE* lineAt(std::int32_t index) const;
  std::int32_t contentLength(const LINE* line) const;

  // ---- cursor and view
  // Rows, columns and scroll bar for the window's rectangle.
  void layout();
  void moveTo(LINE* line, std::int32_t column);
  void ensureVisible();
  void reflowHere(LINE* from);
  void charLeft();
  void charRight();
  void wordLeft();
  void wordRight();
  void lineUp();
  void lineDown();
  void pageUp();
  void pageDown();

  // ---- editing
  void putChar(std::uint8_t c);
  void applyReplacement();
  void newLine();
  void tab();
  void deleteChar();
  void backspace();
  void deleteToEnd();
  void deleteLine();
  void undelete();
  void deleteQuotes();
  void reformatQuote();
  void changeCase(int how);

  // ---- block and files (editorfiles.cpp)
  void markBlock();
  // The first run of marked lines: first and last, or none.
  bool findBlock(LINE*& first, LINE*& last) const;
  void clearMarks();
  void cutBlock(bool keep);
  void paste();
  void writeBlock();
  void insertFile();
  void importFile();
  // Inserts the lines after the current line by the insertion rules.
  void insertLines(LineList lines);

  EditorArea area_;
  LineList* text_ = nullptr;
  LINE* top_ = nullptr;
  LINE* current_ = nullptr;
  std::string workFile_;
  std::int32_t column_ = 1;
  std::int32_t row_ = 1;
  std::int32_t lineIndex_ = 0;
  std::int32_t firstRow_ = 1;
  std::int32_t lastRow_ = 1;
  std::int32_t firstColumn_ = 1;
  std::int32_t lastColumn_ = 1;
  std::int32_t insert_ = 1;
  std::unique_ptr<tui::TScrollBar> bar_;
  std::int32_t lineCount_ = 0;
  std::int32_t topIndex_ = 0;
};
