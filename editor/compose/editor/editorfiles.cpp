// The internal editor's block commands and its commands that read and
// write files.
#include <sys/stat.h>

#include <algorithm>

#include "common/pathres.h"
#include "common/strutil.h"
#include "common/tlist.h"
#include "editor/compose/editor/texteditor.h"
#include "editor/compose/neutralise.h"
#include "editor/compose/quote.h"
#include "editor/compose/reflow.h"
#include "editor/compose/toolfiles.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/tui/filelist.h"
#include "editor/tui/frame.h"
#include "editor/tui/group.h"
#include "editor/tui/scrollbar.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/keybind.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"

namespace {

constexpr int kTextParam = 175;
constexpr int kTextInsertPrompt = 163;
constexpr int kTextBlockPrompt = 164;
constexpr int kTextImportPrompt = 259;
constexpr int kTextInsertTitle = 356;
constexpr int kTextInsertPlain = 357;
constexpr int kTextInsertQuoted = 359;
constexpr int kTextInsertUu = 361;
constexpr int kTextInsertBase64 = 363;
constexpr int kTextInsertCancel = 365;
constexpr std::int32_t kPromptLength = 250;
constexpr std::size_t kImportPart = 249;
constexpr std::size_t kInsertLine = 2044;

// File names asked in the editor, offered again by its prompts.
TSTRLIST& fileNameHistory() {
  // It is static, so the history is shared by every prompt and lasts across calls and editors.
  static TSTRLIST history(16, 8);
  return history;
}

// The lines of a text file's bytes for inserting, each with prefix in front
// and a line end: a line ends at LF, CR LF or CR, a 1Ah byte ends the text,
// and a line longer than 2044 characters goes on in the next line.
LineList fileLineList(const std::string& bytes, std::string_view prefix) {
  LineList out;
  const auto add = [&](std::string_view line) {
    do {
      // A long line is split into 2044-character pieces, each with the prefix. For example, 5000
      // characters become lines of 2044, 2044 and 912.
      out.append(std::string(prefix) + std::string(line.substr(0, kInsertLine)) + "\n");
      line.remove_prefix(std::min(line.size(), kInsertLine));
    } while (!line.empty());
  };
  std::size_t start = 0;
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A 1Ah byte ends the text; the partial line before it is still added after the loop.
    if (c == '\x1a') break;
    if (c != '\r' && c != '\n') continue;
    add(std::string_view(bytes).substr(start, i - start));
    // CR LF counts as one line end and not as two.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end is added. A text ending in a line end adds no empty line.
  if (start < i) add(std::string_view(bytes).substr(start, i - start));
  return out;
}

// The placeholders: the message's values, the area tag, and [param] asked.
PlaceholderValues editorPlaceholders(const EditorArea& area, const PlaceholderValues& message) {
  PlaceholderValues v = message;
  // Only an empty message value is replaced by the editor area's tag.
  if (v.areatag.empty()) v.areatag = area.tag;
  // The user is asked only when a [param] placeholder is actually replaced, and each call asks
  // again.
  v.askParam = []() -> std::optional<std::string> {
    std::string value;
    if (!tui::inputBox(text(kTextParam), value, kPromptLength, nullptr, 0)) return std::nullopt;
    return value;
  };
  return v;
}

// Asks for a file name with the file-name history; false when cancelled.
bool askFileName(int prompt, std::string& name) {
  return tui::inputBox(text(prompt), name, kPromptLength, &fileNameHistory(), 0);
}

bool isDirectory(const std::string& name) {
  struct stat st{};
  return ::stat(resolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The bytes of a file taken into the text, read through the one opening
// that checked it; none (reported) when it cannot be opened.
std::optional<std::string> readFileText(const std::string& name) {
  File f = openForReading(name);
  if (!f) return std::nullopt;
  std::string bytes;
  std::uint8_t buf[4096];
  // Reading stops when read returns 0 or a negative value; the bytes read so far are returned
  // either way.
  for (std::ptrdiff_t n; (n = f.read(buf)) > 0;)
    bytes.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  return bytes;
}

std::string baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::optional<std::string> pickFileFromList(const std::string& path) {
  tui::TGroup dialog(tui::TRect(0, 0, 53, 18), tui::kCentreX | tui::kCentreY, 48, 49, 52);
  auto* bar = dialog.add<tui::TScrollBar>(tui::TRect(50, 3, 50, 15));
  auto* list = dialog.add<tui::TFileList>(tui::TRect(2, 2, 50, 16), path, bar);
  dialog.selectFirst();
  dialog.draw();
  for (;;) {
    // Dialog results other than a chosen file or cancel leave the dialog open.
    const std::int32_t r = dialog.execute();
    if (r == CmdFileChosen) return list->chosen;
    if (r == CmdCancel) return std::nullopt;
  }
}

bool TextEditor::importText(const std::string& path, LineList& out) {
  const std::optional<std::string> bytes = readFileText(path);
  if (!bytes) return false;
  out = importBytes(*bytes);
  return true;
}

LineList TextEditor::importBytes(std::string_view bytes) {
  // Read in parts of at most 249 characters: a part without a line end is
  // added to the line being built, so a line of any length arrives whole.
  LineList lines;
  std::string cur;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::string_view part = bytes.substr(pos, kImportPart);
    // The line end is searched only within this part. With 600 characters and no line end, parts
    // of 249, 249 and 102 are appended to cur.
    const std::size_t end = part.find_first_of("\r\n\x1a");
    if (end == std::string_view::npos) {
      cur.append(part);
      pos += part.size();
      continue;
    }
    cur.append(part.substr(0, end));
    // The text before 1Ah is kept in cur and added as the last line, without a line end.
    if (part[end] == '\x1a') break;
    pos += end + 1;
    // This checks the whole byte string, so an LF that falls just past the 249-character part
    // still pairs with its CR.
    if (part[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    cur.push_back('\n');
    lines.append(std::move(cur));
    cur.clear();
  }
  // cur is always added. Empty input therefore gives one empty line, and callers can rely on
  // head() not being null.
  lines.append(std::move(cur));
  // A last empty line goes, unless it is the only one.
  LINE* last = lines.head();
  while (last->next != nullptr) last = last->next;
  // For example, "a\n" gives "a\n" plus an empty line, and the empty line is removed here.
  if (last->text.empty() && last != lines.head()) lines.erase(last);
  return lines;
}

// ---- Block

void TextEditor::clearMarks() {
  for (LINE* l = head(); l != nullptr; l = l->next) l->block = 0;
}

bool TextEditor::findBlock(LINE*& first, LINE*& last) const {
  // Only the first run of marked lines from the head counts; later runs are ignored.
  first = head();
  while (first != nullptr && first->block == 0) first = first->next;
  if (first == nullptr) return false;
  last = first;
  while (last->next != nullptr && last->next->block != 0) last = last->next;
  return true;
}

void TextEditor::markBlock() {
  // Marking on an already marked line clears every mark instead of adding one.
  if (current_->block != 0) {
    clearMarks();
    return;
  }
  LINE* up = current_->prev;
  while (up != nullptr && up->block == 0) up = up->prev;
  LINE* down = current_->next;
  while (down != nullptr && down->block == 0) down = down->next;
  // When no other line is marked, only the current line is marked.
  if (up == nullptr && down == nullptr) {
    current_->block = 1;
    return;
  }
  // To the nearest marked line, upwards or downwards.
  std::int32_t du = 0, dd = 0;
  // These count the steps from the current line to the nearest mark above and below.
  for (LINE* p = current_; p != up && p != nullptr; p = p->prev) ++du;
  for (LINE* p = current_; p != down && p != nullptr; p = p->next) ++dd;
  // A tie goes upwards. Every line from the current one up to, but not including, the existing
  // mark is marked, which makes one run.
  if (up != nullptr && (down == nullptr || du <= dd)) {
    for (LINE* p = current_; p != up; p = p->prev) p->block = 1;
  } else {
    for (LINE* p = current_; p != down; p = p->next) p->block = 1;
  }
}

void TextEditor::cutBlock(bool keep) {
  LINE* first;
  LINE* last;
  if (!findBlock(first, last)) return;
  // After the cut, the cursor goes to the line before the block, or to the line after it when the
  // block began at the head.
  LINE* stay = first->prev != nullptr ? first->prev : last->next;
  // Unlink the run [first, last] as one chain.
  LINE* before = first->prev;
  LINE* after = last->next;
  if (before != nullptr) {
    before->next = after;
  }
  if (after != nullptr) after->prev = before;
  first->prev = nullptr;
  last->next = nullptr;
  // When the block began at the head, the list's owner is moved to the rest of the text. release
  // gives up the old head, which the cut list takes next.
  if (before == nullptr) {
    (void)text_->release();
    text_->reset(after);
  }
  // cut owns the unlinked run. Without keep, the run is freed when cut goes out of scope, which
  // makes this a plain delete.
  LineList cut(first);
  if (keep) clipboard() = std::move(cut);
  // The text always keeps at least one line.
  if (head() == nullptr) {
    text_->append("");
    stay = head();
  }
  clearMarks();
  // The clipboard's marks are cleared too, so the cut lines keep no block flag.
  for (LINE* l = clipboard().head(); l != nullptr; l = l->next) l->block = 0;
  moveTo(stay, 1);
}

void TextEditor::paste() {
  for (const LINE* l = clipboard().head(); l != nullptr; l = l->next) {
    // Each copy is linked before the current line in turn, so the clipboard's order is kept and
    // the cursor stays on the same line, now below the pasted ones.
    LINE* copy = new LINE(l->text);
    copy->quote = l->quote;
    linkBefore(current_, copy);
  }
  moveTo(current_, column_);
}

void TextEditor::writeBlock() {
  LINE* first;
  LINE* last;
  if (!findBlock(first, last)) return;
  std::string name = area_.blockFileName;
  for (;;) {
    if (!askFileName(kTextBlockPrompt, name)) return;
    // An empty name, a wildcard or a directory opens the file list. The chosen file then becomes
    // the default in the next prompt rather than being written at once.
    const bool pattern = name.empty() || name.find_first_of("*?") != std::string::npos || isDirectory(name);
    if (!pattern) break;
    std::string path = name.empty() ? "*" : name;
    if (isDirectory(path)) path = joinPath(path, "*");
    // The pickFile hook, when one is set, takes the place of the built-in dialog.
    const std::optional<std::string> chosen = pickFile ? pickFile(path) : pickFileFromList(path);
    if (chosen) name = *chosen;
  }
  name = replacePlaceholders(name, editorPlaceholders(area_, toolValues), true);
  ToolFileWriter f = openForWriting(name);
  if (!f) return;
  for (LINE* l = first;; l = l->next) {
    std::string t = l->text;
    // A quote line with no hard line end gets one, so its text stays on a line of its own in the
    // file.
    if (l->quote != 0 && !hasHardEnd(t)) t.push_back('\n');
    // Writing stops at the first failure or after the last marked line.
    if (!f.write(t) || l == last) break;
  }
  if (!f.finish()) reportCannotWrite(name);
}

// ---- Files into the text

void TextEditor::insertLines(LineList lines) {
  const NeutraliseTexts texts = configuredNeutraliseTexts();
  LINE* after = current_;
  while (!lines.empty()) {
    LINE* node = lines.head();
    std::unique_ptr<LINE> owned;
    {
      // The head is detached and the list moved on, so the node has one owner when the text takes
      // it.
      LINE* next = node->next;
      if (next != nullptr) next->prev = nullptr;
      node->next = nullptr;
      (void)lines.release();
      lines.reset(next);
    }
    neutraliseLine(node->text, texts);
    // Quote flag and mark are set anew from the inserted text.
    node->quote = isQuoteLine(node->text) ? 1 : 0;
    node->block = 0;
    // The next inserted line goes after whatever insert returns.
    after = after->insert(node);
    if (node->text.size() > static_cast<std::size_t>(area_.width)) {
      // A line wider than the area is reflowed. after then skips to the end of the paragraph so
      // that the next line follows the reflowed lines.
      reflowParagraph(node, area_.width);
      while (after->next != nullptr && !hasHardEnd(after->text)) after = after->next;
    }
  }
  moveTo(current_, column_);
}

void TextEditor::insertFile() {
  std::optional<std::string> param = tui::keyBindings().nextArgument();
  // An argument from the key binding inserts the file as it is: no menu, no prefix and no begin or
  // end lines.
  if (param) {
    const std::string name = replacePlaceholders(*param, editorPlaceholders(area_, toolValues), true);
    if (const std::optional<std::string> bytes = readFileText(name)) insertLines(fileLineList(*bytes, ""));
    return;
  }
  std::int32_t choice = 0;
  {
    std::vector<tui::TMenuItem> items = {
        {text(kTextInsertPlain), "", 1, 0, false, 0},  {text(kTextInsertQuoted), "", 2, 0, false, 0},
        {text(kTextInsertUu), "", 3, 0, false, 0},     {text(kTextInsertBase64), "", 4, 0, false, 0},
        {text(kTextInsertCancel), "", 5, 0, false, 0},
    };
    tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextInsertTitle), tui::kCentreX | tui::kCentreY,
                       std::move(items));
    choice = menu.run();
  }
  // Menu items 3 and 4 (uuencode and base64) only report that they are not available.
  if (choice == 3 || choice == 4) {
    notAvailableYet();
    return;
  }
  // Cancel (5), or leaving the menu without a choice, does nothing.
  if (choice != 1 && choice != 2) return;
  std::string name = area_.insertFileName;
  if (!askFileName(kTextInsertPrompt, name)) return;
  name = replacePlaceholders(name, editorPlaceholders(area_, toolValues), true);
  const std::optional<std::string> bytes = readFileText(name);
  if (!bytes) return;
  const auto headerLine = [&](std::string t) {
    // "@filename" is replaced first; otherwise the "@file" inside it would be replaced with the
    // full name.
    replaceExact(t, "@filename", baseName(name));
    replaceExact(t, "@file", name);
    if (!hasHardEnd(t)) t.push_back('\n');
    return t;
  };
  LineList lines;
  lines.append(headerLine(area_.insertBegin));
  // A quoted insert puts " > " in front of every line of the file.
  for (const LINE& l : fileLineList(*bytes, choice == 2 ? " > " : "")) lines.append(l.text);
  lines.append(headerLine(area_.insertEnd));
  insertLines(std::move(lines));
}

void TextEditor::importFile() {
  std::optional<std::string> name = tui::keyBindings().nextArgument();
  if (!name) {
    std::string asked;
    if (!askFileName(kTextImportPrompt, asked)) return;
    name = asked;
  }
  const std::string path = replacePlaceholders(*name, editorPlaceholders(area_, toolValues), true);
  LineList lines;
  if (!importText(path, lines)) return;
  // The whole text is replaced. The cursor stays at the same line index when the new text is that
  // long, and goes to the head otherwise.
  const std::int32_t index = lineIndex_;
  text_->reset(lines.release());
  for (LINE* l = head(); l != nullptr; l = l->next) l->quote = isQuoteLine(l->text) ? 1 : 0;
  LINE* target = lineAt(index);
  if (indexOf(target) != index) target = head();
  topIndex_ = 0;
  moveTo(target, 1);
}
