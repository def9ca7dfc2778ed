/*
 * A list view over readFileEntries that keeps path, directory and pattern in step. setPath splits
 * the typed text into the three, and readDirectory then reloads the entries and resets the focus;
 * the constructor and askPath call them in that order. handleEvent sends printable keys to
 * type-ahead and handles Backspace, Enter and Alt-C or Ctrl-C itself. Every other key goes to
 * TListViewer after the type-ahead text is dropped.
 */
#include "editor/tui/filelist.h"

#include "common/pathres.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/keynames.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"

namespace tui {

TFileList::TFileList(const TRect& r, std::string_view p, TScrollBar* bar) : TListViewer(r, "", nullptr, bar) {
  setPath(p);
  readDirectory();
}

void TFileList::setPath(std::string_view text) {
  const auto cwd = absolutePath(".");
  // The text is cut to kMaxFileListPath, and cwd falls back to "/" when it cannot be found.
  const FilePath parts = splitFilePath(text.substr(0, kMaxFileListPath), cwd ? *cwd : "/");
  directory = parts.dir;
  pattern = parts.pattern;
  path = parts.text();
  // The path is taken even so; the list then reads as empty.
  if (parts.missing) messageBox(::text(kTextNoSuchDirectory));
}

void TFileList::readDirectory() {
  entries = readFileEntries(directory, pattern);
  // Both the focus and the top row go to 0, so the new list shows from its start.
  focusIndex = top = 0;
}

void TFileList::drawItem(std::int32_t index, std::uint8_t attr) {
  write(1, entries[static_cast<std::size_t>(index)].name, attr);
}

void TFileList::drawTitle() {
  const auto attr = static_cast<std::uint8_t>(colour(code(kListTitle)));
  // With width 20, room is 18. A path of 25 characters keeps its last 15 after "...", and
  // type-ahead "ab" shows as "[ab" plus 12 blanks and "]".
  const auto room = static_cast<std::size_t>(std::max(width - 2, 0));
  std::string shown;
  if (!typeAhead.empty()) {
    const auto field = static_cast<std::size_t>(std::max(width - 6, 0));
    shown = "[" + typeAhead.substr(0, field);
    shown.append(field - std::min(field, typeAhead.size()), ' ');
    shown += "]";
  } else if (path.size() <= room) {
    shown = path;
  } else {
    // With room 3 or less, only "..." is shown.
    const std::size_t tail = room > 3 ? room - 3 : 0;
    shown = "..." + path.substr(path.size() - tail);
  }
  // The whole title field is cleared first, so a shorter text leaves nothing of the last one.
  fill(0, static_cast<std::int32_t>(room), ' ', attr);
  write(0, shown, attr);
  flush(2, 0, static_cast<std::int32_t>(room), 1);
}

void TFileList::enterOrChoose(TEvent& event) {
  // On an empty list, Enter is consumed, because there is no focused entry to index.
  if (entries.empty()) {
    event.clear();
    return;
  }
  const FileEntry& entry = entries[static_cast<std::size_t>(focusIndex)];
  if (entry.isDir) {
    directory = enterDirectory(directory, entry.name);
    // The pattern is kept when moving between directories.
    path = joinPath(directory, pattern);
    readDirectory();
    draw();
    event.clear();
    return;
  }
  // The event leaves as a command. chosen keeps the path so the caller can read it after the
  // dialog has ended.
  event.command(CmdFileChosen);
  event.infoIndex = focusIndex;
  chosen = joinPath(directory, entry.name);
  event.infoText = chosen;
}

void TFileList::typeAheadChar(std::uint8_t c) {
  // Past kMaxTypeAhead characters, further letters are dropped without a redraw.
  if (typeAhead.size() >= kMaxTypeAhead) return;
  typeAhead += static_cast<char>(c);
  const std::int32_t found = findByPrefix(entries, typeAhead);
  // With no match, the focus stays where it was, but the text still grows.
  if (found >= 0) focusItem(found);
  draw();
}

void TFileList::askPath() {
  std::string text = path;
  // A cancelled box changes nothing.
  if (!inputBox(::text(kTextFileListPath), text, static_cast<std::int32_t>(kMaxFileListPath), nullptr, 0))
    return;
  setPath(text);
  readDirectory();
  draw();
}

void TFileList::handleEvent(TEvent& event) {
  // Only key events are handled, and only while the list has the focus.
  if (event.what != evKey || !focused()) return;
  const auto key = static_cast<std::uint16_t>(event.code);
  const auto c = static_cast<std::uint8_t>(key & 0xFF);
  // Backspace with no type-ahead text falls through to TListViewer.
  if (key == kbBack && !typeAhead.empty()) {
    typeAhead.pop_back();
    drawTitle();
    event.clear();
    return;
  }
  // Any key whose low byte is 32 or more, except 7Fh, is taken as a type-ahead letter.
  if (c >= 32 && c != 0x7F) {
    typeAheadChar(c);
    event.clear();
    return;
  }
  // Any other key ends the type-ahead, and the title goes back to the path.
  if (!typeAhead.empty()) {
    typeAhead.clear();
    drawTitle();
  }
  if (key == kbEnter) {
    enterOrChoose(event);
    return;
  }
  if (key == kbAltC || key == kbCtrlC) {
    askPath();
    event.clear();
    return;
  }
  TListViewer::handleEvent(event);
}

}  // namespace tui
