/*
 * Shows help topics in a window over all but the last screen row. showHelp builds a THelpWindow on
 * the file that helpFilePath finds, and run loads the requested topic and loops on dialog events.
 * handleKey moves the cursor or the selected reference; keepCursorInside then scrolls and
 * drawLines repaints. Lines are drawn after command marks are replaced by bound keys, with
 * references recoloured in the row buffer. Enter on a reference, F1 and Alt-R, Alt-I or Alt-O
 * change topic or file inside the same window.
 */
#include "editor/tui/help.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/pathres.h"
#include "editor/tui/fileprompt.h"
#include "editor/tui/group.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/language_io.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/program.h"

namespace tui {

namespace {

// Palette entries of the help window.
constexpr std::uint32_t kHelpText = 98, kHelpFrame = 99, kHelpTitle = 100, kHelpReference = 101,
                        kHelpFrameStyle = 102, kHelpScrollBar = 103, kHelpSelected = 104;

std::vector<std::string>& helpDirectories() {
  // Empty until setHelpDirectories is called.
  static std::vector<std::string> dirs;
  return dirs;
}

std::uint8_t attrOf(std::uint32_t entry) { return static_cast<std::uint8_t>(colour(entry)); }

}  // namespace

void setHelpDirectories(std::vector<std::string> dirs) { helpDirectories() = std::move(dirs); }

std::string helpFilePath() {
  // A copy, so the programDir fallback does not change the list that was set.
  std::vector<std::string> dirs = helpDirectories();
  if (dirs.empty()) dirs.push_back(programDir);
  for (const std::string& dir : dirs) {
    // Empty entries are skipped.
    if (dir.empty()) continue;
    if (std::string found = lngio::findPlainFile(dir, kHelpFileName); !found.empty()) return found;
  }
  // When no directory has the file, the name joined to the first directory is returned all the
  // same.
  return joinPath(dirs.front(), kHelpFileName);
}

std::int32_t showHelp(int topic) {
  // Without a started screen, nothing is shown and the result is CmdCancel.
  if (!screenStarted()) return CmdCancel;
  THelpWindow window(static_cast<std::uint16_t>(topic), helpFilePath());
  return window.run();
}

std::string substituteCommandKeys(std::string_view line) {
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = line.find(kHelpCommandMark, from);
    const std::size_t close = open == std::string_view::npos ? open : line.find(kHelpCommandMark, open + 1);
    // An unpaired mark and all after it are copied unchanged.
    if (close == std::string_view::npos) break;
    std::string_view name = line.substr(open + 1, close - open - 1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const std::string keys = keyBindings().keysOfCommand(name);
    // The field keeps the width of the name and both marks: the keys, cut
    // or padded, and one blank.
    const std::size_t field = close - open;
    std::string cell = keys.substr(0, field);
    cell.resize(field, ' ');
    out.append(line.substr(from, open - from));
    out += cell;
    out += ' ';
    from = close + 1;
  }
  out.append(line.substr(from));
  return out;
}

THelpWindow::THelpWindow(std::uint16_t topicNumber, const std::string& path)
    : TFrame(TRect(0, 0, screenWidth - 1, screenHeight - 2), 0, kHelpText, kHelpFrame, kHelpFrameStyle),
      requested(topicNumber),
      bar_(TRect(0, 0, 0, 0), kHelpScrollBar) {
  placeScrollBar();
  index.open(path);
}

void THelpWindow::placeScrollBar() { bar_.assign(width - 1, 1, width - 1, height - 3); }

std::int32_t THelpWindow::run() {
  CursorRecord cursor;
  saveCursor(cursor);
  // An unusable file or a missing topic shows a box, puts the cursor back and ends without drawing
  // the window.
  if (!index.usable() || !index.loadTopic(requested, topic)) {
    messageBox(::text(kTextNoHelp));
    restoreCursor(cursor);
    return CmdCancel;
  }
  draw();
  std::int32_t result = 0;
  // A result of 0 means go on; handleKey returns 0 for every key except Esc, and except when
  // openOtherFile ends the window.
  while (result == 0) {
    TEvent event;
    // Keys as they are: the help window has no bindings of its own. The
    // key wait runs the idle work, so the status line clock goes on.
    getDialogEvent(event);
    if (event.what == evNothing && keyboardGone()) result = CmdCancel;
    else if (event.what == evCommand) result = event.code;
    else if (event.what == evKey) result = handleKey(static_cast<std::uint16_t>(event.code));
  }
  restoreCursor(cursor);
  return result;
}

void THelpWindow::draw() {
  TFrame::draw();
  const std::string title = " " + ::text(kTextHelpTitle) + " ";
  const auto titleWidth = static_cast<std::int32_t>(title.size());
  write(0, title, attrOf(kHelpTitle));
  // The title is centred and cut to the window's width.
  flush(std::max((width - titleWidth) / 2, 0), 0, std::min(titleWidth, width), 1);
  bar_.draw();
  drawLines();
}

void THelpWindow::relayout() {
  // The window always fills the screen, so it sets its own rectangle instead of using keepPlace,
  // then saves what lies under it.
  assign(0, 0, screenWidth - 1, screenHeight - 2);
  place(0);
  placeScrollBar();
  keepCursorInside();
  draw();
}

void THelpWindow::drawLines() {
  // The scroll bar follows the cursor row, not the top row.
  bar_.update(curY, static_cast<std::int32_t>(topic.lines.size()));
  const std::span<Cell> row = rowBuffer();
  const std::int32_t inside = std::max(width - 2, 0);
  for (std::int32_t i = 0; i < visibleRows(); ++i) {
    // Each row is cleared over the inside width before its text is written.
    fill(0, inside, ' ', attrOf(kHelpText));
    const auto n = static_cast<std::size_t>(top + i);
    if (n < topic.lines.size()) {
      // Written from cell 0 and flushed width - 2 cells wide, so a line
      // longer than the window is cut at its border.
      write(0, substituteCommandKeys(topic.line(n)), attrOf(kHelpText));
      for (std::size_t r = 0; r < topic.references.size(); ++r) {
        const HelpReference& ref = topic.references[r];
        if (ref.line != static_cast<std::int32_t>(n)) continue;
        const std::uint8_t attr =
            attrOf(static_cast<std::int32_t>(r) == selected ? kHelpSelected : kHelpReference);
        // Substitution keeps each field's width, so a reference's column in the raw line is also
        // its column in the written row.
        const std::size_t from = ref.position - topic.lines[n].start;
        for (std::size_t k = from; k < from + ref.length && k < row.size(); ++k)
          row[k] = makeCell(static_cast<std::uint8_t>(row[k] & 0xFF), attr);
      }
    }
    // Column 1 and row i + 1 skip the border.
    flush(1, i + 1, inside, 1);
  }
  setCursor(curX + 1, curY - top + 1, kCursorUnderline);
}

void THelpWindow::keepCursorInside() {
  const auto lines = static_cast<std::int32_t>(topic.lines.size());
  // The row is clamped to the topic, and an empty topic gives row 0. top then scrolls as little as
  // needed: with 20 visible rows, top 0 and row 25, top becomes 6.
  curY = std::clamp(curY, 0, std::max(lines - 1, 0));
  if (curY < top) top = curY;
  if (curY >= top + visibleRows()) top = curY - visibleRows() + 1;
  top = std::max(top, 0);
}

void THelpWindow::selectReference(std::int32_t which) {
  selected = which;
  const HelpReference& ref = topic.references[static_cast<std::size_t>(which)];
  curY = ref.line;
  // The column is the reference's offset within its own line.
  curX = static_cast<std::int32_t>(ref.position - topic.lines[static_cast<std::size_t>(ref.line)].start);
  keepCursorInside();
}

void THelpWindow::followReferenceAtCursor() {
  if (static_cast<std::size_t>(curY) >= topic.lines.size()) return;
  const std::size_t at = topic.lines[static_cast<std::size_t>(curY)].start + static_cast<std::size_t>(curX);
  for (const HelpReference& ref : topic.references) {
    // The cursor must lie inside the reference's span on its line.
    if (ref.line == curY && at >= ref.position && at < std::size_t{ref.position} + ref.length) {
      loadAndShow(ref.target);
      return;
    }
  }
}

void THelpWindow::loadAndShow(std::uint16_t number) {
  THelpTopic next;
  // On failure, the topic shown stays.
  if (!index.loadTopic(number, next)) {
    // The topic shown stays; the box gives back what it covered.
    messageBox(::text(kTextNoHelp));
    return;
  }
  // A new topic starts with no selection and the cursor at its top-left.
  topic = std::move(next);
  selected = -1;
  top = curX = curY = 0;
}

std::int32_t THelpWindow::openOtherFile() {
  const std::optional<std::string> chosen = filePrompt(::text(kTextOpenHelpFile), "*.HLP");
  // A cancelled prompt keeps the current file and goes on.
  if (!chosen) return 0;
  THelpIndex other;
  THelpTopic contents;
  // If the file or its contents topic fails, the window closes with CmdCancel and keeps the file
  // it had.
  if (!other.open(*chosen) || !other.loadTopic(kHelpContentsTopic, contents)) {
    messageBox(::text(kTextNoHelp));
    return CmdCancel;
  }
  index = std::move(other);
  topic = std::move(contents);
  selected = -1;
  top = curX = curY = 0;
  return 0;
}

std::int32_t THelpWindow::handleKey(std::uint16_t key) {
  const auto refs = static_cast<std::int32_t>(topic.references.size());
  const auto lines = static_cast<std::int32_t>(topic.lines.size());
  // A page is height - 3 rows.
  const std::int32_t page = height - 3;
  switch (key) {
    case kbEsc: return CmdCancel;
    case kbTab:
      // Tab wraps from the last reference to the first, and with none selected (-1) it goes to the
      // first. Shift-Tab from none or the first goes to the last.
      if (refs > 0) selectReference(selected + 1 >= refs ? 0 : selected + 1);
      break;
    case kbShiftTab:
      if (refs > 0) selectReference(selected <= 0 ? refs - 1 : selected - 1);
      break;
    case kbEnter: followReferenceAtCursor(); break;
    case kbF1: loadAndShow(kHelpContentsTopic); break;
    case kbHome: curX = 0; break;
    case kbEnd:
      curX = curY < lines ? static_cast<std::int32_t>(topic.lines[static_cast<std::size_t>(curY)].length) : 0;
      break;
    case kbLeft: curX = std::max(curX - 1, 0); break;
    // Right stops at width - 6.
    case kbRight: curX = std::min(curX + 1, std::max(width - 6, 0)); break;
    // Up, Down and the page keys may leave the topic; keepCursorInside brings the cursor back.
    case kbUp: --curY; break;
    case kbDown: ++curY; break;
    case kbPgUp: curY -= page; break;
    case kbPgDn: curY += page; break;
    default:
      if (key == altCodeOfChar('R') || key == altCodeOfChar('I') || key == altCodeOfChar('O')) {
        if (const std::int32_t closing = openOtherFile(); closing != 0) return closing;
        break;
      }
      // Unknown keys change nothing and cause no redraw.
      return 0;
  }
  keepCursorInside();
  drawLines();
  return 0;
}

}  // namespace tui
