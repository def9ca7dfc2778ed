// File names and command lines for external tools, and opening the files
// they name: placeholders filled from the current message, the question
// asked when a file to write exists, and the reports of files that cannot
// be opened.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/fileio.h"
#include "common/fileops.h"

// The values of the placeholders. Names, addresses and the subject come
// from messages other people wrote: they are cleaned before use (below).
struct PlaceholderValues {
  std::string file;      // [file]: the message work file, already written
  std::string oname;     // [oname]
  std::string dname;     // [dname]
  std::string oaddr;     // [oaddr]
  std::string daddr;     // [daddr]
  std::string subj;      // [subj]
  std::string areatag;   // [areatag]
  std::string areadir;   // [areadir]
  // Asks for the text of [param]; none when the prompt was cancelled (the
  // placeholder then stays). Null: the placeholder stays.
  std::function<std::optional<std::string>()> askParam;
};

// A value from a message made harmless for a command line: every byte below
// 20h and every character a POSIX shell interprets is left out; for a file
// name also '/', '\\' and ':' and a leading '-' or '.'.
std::string cleanMessageValue(std::string_view value, bool fileName);

// Replaces every placeholder of text (its name found without regard to
// case); the values from messages are cleaned for a file name or a command
// line as fileName says. [param] is asked once.
std::string replacePlaceholders(std::string_view text, const PlaceholderValues& values, bool fileName);

// Answers of the existing-file menu.
enum class ExistingFile { kCancel, kAppend, kOverwrite };
// The menu titled with language text 165: append (166), overwrite (168),
// cancel (170, and Esc).
ExistingFile existingFileMenu();

// A text file a tool command writes. A file that is overwritten is written
// beside the old one and takes its place only in finish(), so a full disk or
// a crash part-way leaves the old file whole; an appended or a new file,
// and a device, pipe or link that is overwritten, are written in place.
class ToolFileWriter {
 public:
  enum class How { kCreate, kAppend, kOverwrite };
  ToolFileWriter() = default;
  // Opens path (found case-insensitively) as how says.
  ToolFileWriter(const std::string& path, How how);
  ToolFileWriter(ToolFileWriter&&) noexcept = default;
  ToolFileWriter& operator=(ToolFileWriter&&) noexcept = default;
  ~ToolFileWriter();

  bool isOpen() const { return replace_ ? replace_->isOpen() : direct_.isOpen(); }
  explicit operator bool() const { return isOpen(); }
  // Writes all of text; false on failure.
  bool write(std::string_view text);
  // Ends the writing: an overwriting file takes the old one's place. False
  // when a write or this failed; an old file is then left as it was.
  bool finish();

 private:
  File direct_;
  std::unique_ptr<ReplaceFile> replace_;
  bool failed_ = false;
};

// Opens name for writing text: an existing file goes through the existing-
// file menu (cancel: no file, no message); a file that cannot be opened is
// reported with reportCannotWrite.
ToolFileWriter openForWriting(const std::string& name);
// Language text 172 with the name: a file could not be written.
void reportCannotWrite(const std::string& name);
// Opens name for reading; failure shows language text 23 with the name.
File openForReading(const std::string& name);
