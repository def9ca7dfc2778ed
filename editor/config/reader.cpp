/*
 * Reads configuration text line by line and dispatches each keyword to its action. readConfig
 * resets the global settings, the area list and the group block, then calls readConfigFile; the
 * import action may call readConfigFile again for included files. The namespace-level counters and
 * the openFiles stack are shared across that recursion, so they can stop include circles and
 * runaway fans. Each line passes through processLine: comment test, comment cut, tab expansion,
 * keyword split, conditional handling and then findKeyword.
 */
#include "editor/config/reader.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "common/addrmisc.h"
#include "common/crc.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/config/arealist.h"
#include "editor/config/cfgline.h"
#include "editor/config/fault.h"
#include "editor/config/groups.h"
#include "editor/config/keywords.h"
#include "editor/config/linereader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/tui/cp437.h"

namespace {

// Nested readConfigFile calls currently running. filesRead counts every file opened in one
// reading. readConfig resets both.
int includeDepth = 0;
int filesRead = 0;
std::vector<std::string> openFiles;  // identities of the files being read

// Device and inode of a file, so that every spelling of it compares equal.
std::string fileIdentity(const std::string& path) {
  struct stat st{};
  // When stat fails, the path text itself is the identity, so two spellings of such a file do not
  // match each other.
  if (::stat(resolvePath(path).c_str(), &st) != 0) return path;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool isCommentLine(std::string_view line) {
  // The '\0' test is needed because strchr also finds the string's terminating NUL, which would
  // make a zero byte count as a comment.
  return !line.empty() && std::strchr("#%*+-/:;<>|", line[0]) != nullptr && line[0] != '\0';
}

// Tabs become blanks up to the next multiple of 8 columns.
std::string expandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      // A tab at column 5 adds 3 blanks to reach column 8; a tab at column 8 adds a full 8.
      out.append(8 - out.size() % 8, ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Tabs are already gone by this point, so only blanks and line-end bytes separate words.
bool isWordEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Hashes of the words that make a condition true.
bool conditionTrue(std::string_view word) {
  const std::uint16_t h = keywordHash(word);
  // A word matching either hash makes the condition true. Any other word, or none at all, makes it
  // false.
  return h == 0x7A95 || h == 0x8AC0;
}

// Applies a conditional keyword to the skip flag; false when keyword is
// not one of them.
bool conditional(std::string_view keyword, std::string_view args, bool& skip) {
  if (iequals(keyword, "IF") || iequals(keyword, "ELIF") || iequals(keyword, "ELSEIF")) {
    // ELIF and ELSEIF set the flag from their own word alone, without regard to earlier branches.
    // After a true IF, a true ELIF is therefore read as well.
    skip = !conditionTrue(firstWord(args));
  } else if (iequals(keyword, "ELSE") || iequals(keyword, "IGNORE")) {
    // IGNORE flips the flag exactly as ELSE does.
    skip = !skip;
  } else if (iequals(keyword, "ENDIF")) {
    skip = false;
  } else {
    return false;
  }
  return true;
}

void processLine(const std::string& file, unsigned number, std::string_view raw, bool utf8,
                 bool& skip) {
  if (isCommentLine(raw)) return;
  const std::string line = expandTabs(cutComment(raw));
  std::size_t start = 0;
  while (start < line.size() && isWordEnd(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !isWordEnd(line[end])) ++end;
  if (end == start) return;
  const std::string_view keyword(line.data() + start, end - start);
  std::string_view args(line.data() + end, line.size() - end);
  while (!args.empty() && isWordEnd(args.front())) args.remove_prefix(1);
  while (!args.empty() && isWordEnd(args.back())) args.remove_suffix(1);

  // Conditionals are handled before the skip test, so ELSE and ENDIF can still end a skipped
  // stretch.
  if (conditional(keyword, args, skip) || skip) return;
  const KeywordAction action = findKeyword(keyword);
  if (action == nullptr) {
    // An unknown keyword is reported with its file and line number. Reading then continues with
    // the next line.
    showFaultText(28, {file, keyword, number});
    return;
  }
  action(CfgLine{file, number, keyword, args, utf8});
}

}  // namespace

std::string CfgLine::text(std::string_view value) const {
  // utf8 was fixed once per file by ConfigLineReader::isUtf8.
  return utf8 ? tui::utf8ToCp437(value) : std::string(value);
}

void CfgLine::badValue(std::string_view value) const { showFaultText(24, {file, value, number}); }

void CfgLine::badFieldCount() const { showFaultText(25, {file, number}); }

bool readConfigFile(const std::string& path) {
  ConfigLineReader in(path);
  if (!in.isOpen()) {
    showFaultText(23, {path});
    return false;
  }
  // A file that includes itself, directly or through others, would be read
  // without end; so would a fan of includes without a bound.
  const std::string id = fileIdentity(path);
  bool circle = false;
  // Only files still open in the current include chain are compared. The same file included twice
  // one after the other is accepted.
  for (const std::string& open : openFiles) circle = circle || open == id;
  // The main file sees depth 0, so includes down to 16 levels below it are read and the 17th level
  // is refused.
  if (circle || includeDepth > kMaxIncludeDepth || filesRead >= kMaxFilesRead) {
    showFaultText(128, {path});
    return false;
  }
  ++filesRead;
  openFiles.push_back(id);
  // isUtf8 runs before the first next(), because it reads the file ahead and then rewinds it.
  const bool utf8 = in.isUtf8();
  int faults = 0;
  // setFaultCounter returns the enclosing file's counter, which is restored after this file. An
  // include's faults therefore never count toward its parent's limit.
  int* outer = setFaultCounter(&faults);
  ++includeDepth;
  bool skip = false;
  std::string raw;
  while (in.next(raw)) {
    // The limit is tested before each line, so the file is abandoned on the line after its 100th
    // fault.
    if (faults >= kMaxFileFaults) {
      showFaultText(129, {path});
      break;
    }
    processLine(path, in.lineNumber(), raw, utf8, skip);
  }
  --includeDepth;
  setFaultCounter(outer);
  // Popping the identity lets a later include elsewhere read this file again.
  openFiles.pop_back();
  return true;
}

bool readConfig(const std::string& path) {
  // Dropping the block first clears one left over from an earlier reading. The call after reading
  // drops one the file left open.
  discardGroupBlock();
  resetAreaList();
  resetConfig();
  // mainaka is reset along with the other globals.
  mainaka = aka{};
  includeDepth = 0;
  filesRead = 0;
  openFiles.clear();
  const bool ok = readConfigFile(path);
  discardGroupBlock();
  return ok;
}

std::string chooseMacroFile() {
  const auto exists = [](const std::string& p) {
    struct stat st{};
    return !p.empty() && ::stat(resolvePath(p).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  // A candidate must be an existing regular file; an empty macroFile is skipped. The
  // data-directory path is returned without any check.
  if (exists(config().macroFile)) return config().macroFile;
  if (exists("zephkeys.cfg")) return "zephkeys.cfg";
  return joinPath(config().dataDir, "zephkeys.cfg");
}
