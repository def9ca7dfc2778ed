// The files a file-attach subject names, counted for the reader's status
// row. Subjects come from other people's messages: a tosser writes the full
// path of a received file there, so absolute names are looked up, but only
// regular files are ever counted (never a device, a FIFO, or anything under
// /proc or /sys), and a name with a ".." level is not looked up at all.
#pragma once

#include <cstdint>
#include <string_view>

struct AttachedFiles {
  unsigned files = 0;       // names in the subject, found or not
  std::uint32_t kib = 0;    // total size of the regular files among them
};

AttachedFiles attachedFiles(std::string_view subject);
