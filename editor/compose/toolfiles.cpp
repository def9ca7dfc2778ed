/*
 * Builds tool file names and command lines from templates and opens the files they name.
 * replacePlaceholders copies the text in one pass and swaps each bracketed placeholder for its
 * value, running the values taken from messages through cleanMessageValue first. openForWriting
 * checks whether the resolved name exists, asks through existingFileMenu, and passes the answer to
 * a ToolFileWriter; that writer goes either straight into a File or through a ReplaceFile, and
 * callers write and then call finish. The reading and writing failures are shown as language
 * texts.
 */
#include "editor/compose/toolfiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/tui/frame.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/textformat.h"

namespace {

constexpr int kTextCannotOpen = 23;
constexpr int kTextExistsTitle = 165;
constexpr int kTextAppend = 166;
constexpr int kTextOverwrite = 168;
constexpr int kTextCancel = 170;
constexpr int kTextCannotWrite = 172;

// Besides every byte below 20h, these are dropped: the subject "a;rm x" becomes "arm x" (the
// blank, 20h, stays).
constexpr std::string_view kShellCharacters = "<>|&;\"'`$()\\*?[]{}~!#%";

}  // namespace

std::string cleanMessageValue(std::string_view value, bool fileName) {
  std::string out;
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || kShellCharacters.find(c) != std::string_view::npos) continue;
    if (fileName && (c == '/' || c == '\\' || c == ':')) continue;
    out.push_back(c);
  }
  // Stripping runs after filtering, so "../-x" first loses '/' to "..-x" and then its leading dots
  // and dash to "x".
  if (fileName) {
    while (!out.empty() && (out[0] == '-' || out[0] == '.')) out.erase(0, 1);
  }
  return out;
}

std::string replacePlaceholders(std::string_view text, const PlaceholderValues& v, bool fileName) {
  struct Entry {
    std::string_view name;
    const std::string* value;
    bool fromMessage;
  };
  const Entry entries[] = {
      {"[file]", &v.file, false},   {"[oname]", &v.oname, true},     {"[dname]", &v.dname, true},
      {"[oaddr]", &v.oaddr, true},  {"[daddr]", &v.daddr, true},     {"[subj]", &v.subj, true},
      {"[areatag]", &v.areatag, false}, {"[areadir]", &v.areadir, false},
  };
  // asked makes askParam run at most once for all [param] occurrences; after a cancel, every later
  // [param] also stays as written.
  std::optional<std::string> param;
  bool asked = false;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    bool done = false;
    // Placeholders are only tried at '['; the table is searched in order, and [param] only when no
    // table name fits.
    if (rest[0] == '[') {
      for (const Entry& e : entries) {
        if (!istartsWith(rest, e.name)) continue;
        out += e.fromMessage ? cleanMessageValue(*e.value, fileName) : *e.value;
        i += e.name.size();
        done = true;
        break;
      }
      if (!done && istartsWith(rest, "[param]")) {
        if (!asked && v.askParam) param = v.askParam();
        asked = true;
        if (param) {
          out += *param;
        } else {
          // Keeps the placeholder exactly as the text spelled it, e.g. "[PARAM]".
          out += rest.substr(0, 7);
        }
        i += 7;
        done = true;
      }
    }
    // No placeholder starts here, such as an unknown "[x]": one character is copied and the scan
    // moves on.
    if (!done) out.push_back(text[i++]);
  }
  return out;
}

ExistingFile existingFileMenu() {
  std::vector<tui::TMenuItem> items = {
      {text(kTextAppend), "", 1, 0, false, 0},
      {text(kTextOverwrite), "", 2, 0, false, 0},
      {text(kTextCancel), "", 3, 0, false, 0},
  };
  tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), text(kTextExistsTitle), tui::kCentreX | tui::kCentreY,
                     std::move(items));
  // run gives the chosen item's value 1 to 3; anything else, Esc included, counts as cancel.
  switch (menu.run()) {
    case 1: return ExistingFile::kAppend;
    case 2: return ExistingFile::kOverwrite;
    default: return ExistingFile::kCancel;
  }
}

ToolFileWriter::ToolFileWriter(const std::string& path, How how) {
  const std::string resolved = resolvePath(path);
  // Append passes no O_CREAT, so the file must already exist or the writer stays closed.
  if (how == How::kAppend) {
    direct_ = File::openRaw(resolved, O_WRONLY | O_APPEND);
    return;
  }
  // Only a plain file is replaced: a link would lose its target, and a
  // device or pipe is no file to put beside.
  struct stat st{};
  // A missing file (lstat fails) or a non-regular one falls through to the direct open below.
  if (how == How::kOverwrite && ::lstat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    replace_ = std::make_unique<ReplaceFile>(resolved);
    // A directory that takes no new file still lets the file be written.
    if (replace_->isOpen()) return;
    // Dropping the replace file makes isOpen, write and finish use direct_.
    replace_.reset();
  }
  direct_ = File::openRaw(resolved, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

ToolFileWriter::~ToolFileWriter() = default;

bool ToolFileWriter::write(std::string_view text) {
  File& f = replace_ ? replace_->file() : direct_;
  // After the first failed write, later writes are skipped and each returns false, so finish can
  // refuse.
  if (!failed_ && !f.write(text)) failed_ = true;
  return !failed_;
}

bool ToolFileWriter::finish() {
  if (!isOpen() || failed_) return false;
  // A failed or never-opened writer never reaches commit, so an overwritten file keeps its old
  // content.
  return replace_ ? replace_->commit() : direct_.close();
}

ToolFileWriter openForWriting(const std::string& name) {
  const std::string path = resolvePath(name);
  struct stat st{};
  ToolFileWriter::How how = ToolFileWriter::How::kCreate;
  // stat follows links, so a link to an existing file also brings up the menu; a name that does
  // not exist is created.
  if (::stat(path.c_str(), &st) == 0) {
    switch (existingFileMenu()) {
      // A default writer is closed and shows no message.
      case ExistingFile::kCancel: return {};
      case ExistingFile::kAppend: how = ToolFileWriter::How::kAppend; break;
      case ExistingFile::kOverwrite: how = ToolFileWriter::How::kOverwrite; break;
    }
  }
  ToolFileWriter f(path, how);
  if (!f) reportCannotWrite(name);
  return f;
}

void reportCannotWrite(const std::string& name) { tui::messageBox(formatText(text(kTextCannotWrite), {name})); }

File openForReading(const std::string& name) {
  const char* notRegular = nullptr;
  // The reason a file is not regular is not used; every failure shows the same text.
  File f = openRegularFile(name, notRegular);
  if (!f) tui::messageBox(formatText(text(kTextCannotOpen), {name}));
  return f;
}
