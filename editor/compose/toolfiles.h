// File names and command lines for external tools, and opening the files
// they name: placeholders filled from the current message, the question
// asked when a file to write exists, and the reports of files that cannot
// be opened.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/fileio.h"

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

// Opens name for writing text: an existing file goes through the existing-
// file menu (cancel: no file, no message); a file that cannot be opened is
// reported with language text 172 and the name.
File openForWriting(const std::string& name);
// Opens name for reading; failure shows language text 23 with the name.
File openForReading(const std::string& name);
