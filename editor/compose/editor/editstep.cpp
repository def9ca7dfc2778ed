/*
 * Runs one step of message editing: the internal TextEditor or an external program, optionally
 * followed by a menu for saving, cancelling, going to the header or origin, or switching editor.
 * editStepContext gathers area settings and program configuration into an EditStepContext, and
 * textEditingStep uses it for the whole loop. The external path writes the text to a work file,
 * starts the program and reads the file back when its stamp changed. The screen is saved on entry
 * and restored on leaving, so the caller's screen comes back whatever the result.
 */
#include "editor/compose/editor/editstep.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "common/fileio.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/compose/reflow.h"
#include "editor/config/settings.h"
#include "editor/config/utf8mail.h"
#include "editor/msgbase/list/headerbox.h"
#include "editor/nodelist/lookup.h"
#include "editor/tui/frame.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/screen.h"
#include "editor/tui/spawn.h"
#include "editor/tui/terminal.h"
#include "editor/tui/textformat.h"

namespace {

constexpr int kTextStatus = 137;
constexpr int kTextInternal = 142;
constexpr int kTextExternal = 144;
constexpr int kTextSave = 154;
constexpr int kTextCancel = 156;
constexpr int kTextHeader = 285;
constexpr int kTextOrigin = 315;
constexpr std::uint16_t kKeyF2 = 0x3C00;

// Menu commands that are not results of the step.
constexpr std::int32_t kMenuCancel = 1000;
constexpr std::int32_t kMenuInternal = 100;
constexpr std::int32_t kMenuExternal = 101;

// With this display option bit set, no header box is shown and the editor starts at row 0.
constexpr std::uint8_t kFullScreen = 0x40;

// A file is counted as changed when it appears or disappears, or when its size or modification
// time differs.
struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  struct timespec mtime {};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp stampOf(const std::string& path) {
  FileStamp s;
  struct stat st {};
  // A file that cannot be stat'ed stamps as not existing.
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

// Returns the command of the chosen item: the step results pass through unchanged, and the kMenu
// values are handled by the caller.
std::int32_t afterEditMenu(bool composeMenu, bool hasExternal) {
  std::vector<tui::TMenuItem> items;
  items.push_back({text(kTextSave), "F2", kStepSave, kKeyF2, false, 0});
  items.push_back({text(kTextCancel), "", kMenuCancel, 0, false, 0});
  if (composeMenu) {
    items.push_back({text(kTextHeader), "", kStepHeader, 0, false, 0});
    items.push_back({text(kTextOrigin), "", kStepOrigin, 0, false, 0});
  }
  items.push_back(tui::menuSeparator());
  items.push_back({text(kTextInternal), "", kMenuInternal, 0, false, 0});
  if (hasExternal) items.push_back({text(kTextExternal), "", kMenuExternal, 0, false, 0});
  tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), "", tui::kCentreX | tui::kCentreY, std::move(items));
  return menu.run();
}

}  // namespace

EditStepContext editStepContext(const AreaRecord& area) {
  EditStepContext c;
  // Without area settings, the EditorArea defaults stay in place.
  if (const AreaSettings* s = area.settings) {
    c.area.width = s->lineWidth;
    c.area.textStart = s->textStartColumn;
    c.area.displayOptions = s->displayOptions;
    c.area.insertFileName = s->insertFileName;
    c.area.blockFileName = s->blockFileName;
    c.area.insertBegin = s->insertBeginText;
    c.area.insertEnd = s->insertEndText;
  }
  c.area.tag = area.tag;
  c.area.format = area.format();
  c.areaRecord = &area;
  c.editorProgram = config().editorProgram;
  c.editorParameters = config().editorParameters;
  c.workFile = config().messageFile;
  return c;
}

std::string externalEditorText(const LineList& text, bool utf8) {
  std::string out;
  for (const LINE& l : text) {
    // Control lines are left out of the work file, and anything after a line's first line end is
    // dropped.
    if (!l.text.empty() && l.text[0] == '\x01') continue;
    std::string_view t = l.text;
    const std::size_t nl = t.find('\n');
    if (nl != std::string_view::npos) t = t.substr(0, nl + 1);
    if (utf8)
      out += internalToUtf8(t);
    else
      out += t;
  }
  return out;
}

std::string fromExternalEditor(std::string_view bytes) { return utf8ToInternal(bytes); }

bool runExternalEditor(LineList& text, std::int32_t startLine, bool editedBefore, const EditStepContext& ctx) {
  const std::string work = resolvePath(ctx.workFile);
  const bool utf8 = tui::localeIsUtf8();
  ::unlink(work.c_str());
  {
    File f = File::openRaw(work, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!f || !f.write(externalEditorText(text, utf8))) {
      tui::messageBox(formatText(::text(172), {ctx.workFile}));
      return false;
    }
  }
  // The stamp is taken after writing, so only the external program's changes count.
  const FileStamp before = stampOf(work);
  std::string args = ctx.editorParameters;
  replaceExact(args, "[file]", work);
  replaceExact(args, "[line]", std::to_string(startLine + 1));
  tui::spawn(ctx.editorProgram, args, tui::kSpawnDefault);
  const FileStamp after = stampOf(work);
  const bool changed = !(before == after);
  // After an earlier edit, the file is read back even when unchanged, so this run's text agrees
  // with the file.
  if (changed || editedBefore) {
    std::string bytes;
    if (readWholeFile(work, bytes)) {
      LineList lines = TextEditor::importBytes(utf8 ? fromExternalEditor(bytes) : bytes);
      // An empty read-back keeps the previous text.
      if (!lines.empty()) text = std::move(lines);
    }
  }
  // An untouched file counts as not saved, which cancels the step.
  return changed;
}

std::int32_t textEditingStep(LineList& text, std::int32_t startLine, bool external, bool menuAtOnce,
                             bool composeMenu, const EditStepContext& ctx) {
  // Every editor gets at least one line.
  if (text.empty()) text.append("");
  const bool hasExternal = !ctx.editorProgram.empty();
  bool useExternal = external && hasExternal;
  const bool full = (ctx.area.displayOptions & kFullScreen) != 0;
  std::unique_ptr<THeaderBox> header;
  // The whole screen is saved and restored at the end, whatever the result.
  std::vector<tui::Cell> under = tui::saveRect(0, 0, screenWidth, screenHeight);
  if (!full && ctx.areaRecord != nullptr) {
    header = std::make_unique<THeaderBox>(tui::TRect(0, 0, screenWidth - 1, 4));
    header->setMessage(ctx.record, ctx.base, *ctx.areaRecord);
  }
  const std::int32_t topRow = full ? 0 : 4;
  auto editor = std::make_unique<TextEditor>(tui::TRect(0, topRow, screenWidth - 1, screenHeight - 2), ctx.area,
                                             ctx.workFile);
  editor->showHelp = ctx.showHelp;
  editor->toolValues = ctx.toolValues;
  if (ctx.record != nullptr) {
    const MsgRecord* record = ctx.record;
    editor->personInfo = [record](bool sender) {
      nodelist::nodelistLookup(sender ? record->from : record->to);
    };
  }
  if (header) {
    // The hook holds header by reference; header is reset only after the editor.
    editor->drawAbove = [&header] {
      header->assign(0, 0, screenWidth - 1, 4);
      header->draw();
    };
  }
  if (ctx.status) ctx.status(::text(kTextStatus));
  std::int32_t result = kStepCancelled;
  bool edited = false;
  bool menuNow = menuAtOnce && ctx.afterEditMenu;
  std::int32_t line = startLine;
  for (;;) {
    if (!menuNow) {
      if (header) header->draw();
      bool saved;
      if (useExternal) {
        saved = runExternalEditor(text, line, edited, ctx);
      } else {
        // The line reached is kept, so the next round starts there.
        saved = editor->edit(text, line) == kEditSaved;
        line = editor->lineIndex();
      }
      edited = true;
      if (!saved) {
        result = kStepCancelled;
        break;
      }
      if (!ctx.afterEditMenu) {
        result = kStepSaved;
        break;
      }
    }
    menuNow = false;
    const std::int32_t choice = afterEditMenu(composeMenu, hasExternal);
    if (choice == kStepSave || choice == kStepHeader || choice == kStepOrigin) {
      result = choice;
      break;
    }
    if (choice == kMenuCancel) {
      result = kStepCancelled;
      break;
    }
    // Choosing an editor, or any other result such as Esc, goes back to editing.
    if (choice == kMenuInternal) useExternal = false;
    if (choice == kMenuExternal) useExternal = true;
    // Esc leaves the menu for the editor used last: nothing typed is lost.
  }
  editor.reset();
  header.reset();
  tui::restoreRect(0, 0, screenWidth, screenHeight, under);
  return result;
}
