// Fatal errors of the B-tree index files.
//
// Every file-system failure of an index file ends the program: the index is
// the one thing that cannot be half trusted. The handler decides how the
// program says so; the default one is the nodelist compiler's console form.
#pragma once

#include <cstdint>
#include <string>

namespace bp_err {

// Error codes, each with its fixed message text.
enum : int {
  kOpenClose = 0,  // "Cannot open/close index."
  kRead = 1,       // "Error while reading index."
  kWrite = 2,      // "Error while writing index."
  kRevision = 3,   // "Invalid revision, rebuild index."
};

// Reports a fatal error. A handler must not return; if it does, the default
// handler runs after it.
using Handler = void (*)(int code, std::int32_t offset);

// The message text of a code ("Unknown index error." for codes out of range).
const char* message(int code);
// "FATAL ERROR! <message> - Record Number <offset>", or without the record
// part when offset is 0: the form the editor shows in a message box.
std::string text(int code, std::int32_t offset);
// Installs the program's handler; nullptr restores the default.
void set_handler(Handler handler);
// The default handler: prints "\nFATAL ERROR!\n", the message (with
// " - Record Number <offset>" when offset is not 0) and "\n\n" to standard
// output, then exits with code 255.
[[noreturn]] void default_handler(int code, std::int32_t offset);
// Reports error `code` with the file offset involved (0 when unknown) through
// the installed handler. Never returns.
[[noreturn]] void error(int code, std::int32_t offset);

}  // namespace bp_err
