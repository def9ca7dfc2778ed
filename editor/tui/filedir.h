// What a file list shows: the entries of one directory, directories first,
// and the path that names the directory and the pattern of its files.
//
// Directory names carry a trailing '\\' in the list ("..\\" is the parent),
// as the users of the DOS program know them; paths are built with '/'.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// Most characters of a file list's path and of its type-ahead text.
constexpr std::size_t kMaxFileListPath = 250;
constexpr std::size_t kMaxTypeAhead = 40;

struct FileEntry {
  std::string name;  // as on disk; directories end in '\\'
  std::time_t mtime = 0;
  bool isDir = false;
};

// The list order: directories before files, then names compared byte-wise.
bool fileEntryBefore(const FileEntry& a, const FileEntry& b);

// The entries of dir in list order: every sub-directory (and "..\\" below the
// root), then the plain files whose names match pattern ignoring case ("*.*"
// matches all). Empty when the directory cannot be read.
std::vector<FileEntry> readFileEntries(std::string_view dir, std::string_view pattern);

// A file list path taken apart.
struct FilePath {
  std::string dir;        // absolute, as spelled on disk where it exists
  std::string pattern;    // "*.*" when none was given
  bool missing = false;   // a directory was named and does not exist
  // The path as the list keeps and shows it: directory and pattern.
  std::string text() const;
};

// Takes a path typed by the user apart against the current directory cwd: a
// name without wildcards that is an existing directory means all of its
// files; otherwise the last level is the pattern.
FilePath splitFilePath(std::string_view text, std::string_view cwd);

// The directory to show after Enter on the directory entry name in dir
// ("..\\" is the parent; the root stays the root).
std::string enterDirectory(std::string_view dir, std::string_view name);

// Index of the first entry whose name begins with prefix ignoring case, or -1.
std::int32_t findByPrefix(const std::vector<FileEntry>& entries, std::string_view prefix);

}  // namespace tui
