/*
 * Builds what a file list shows and takes apart the paths typed for it. readFileEntries resolves
 * the directory and scans every name, applying the pattern to plain files only, so directories
 * always appear. It then sorts them ahead of files with fileEntryBefore. splitFilePath turns typed
 * text into a directory and a pattern, which FilePath::text joins back. enterDirectory and
 * findByPrefix serve Enter and type-ahead on that list.
 */
#include "editor/tui/filedir.h"

#include <algorithm>

#include "common/dirutil.h"
#include "common/pathres.h"
#include "common/strutil.h"

namespace tui {

bool fileEntryBefore(const FileEntry& a, const FileEntry& b) {
  // When exactly one of the two is a directory, that one comes first.
  if (a.isDir != b.isDir) return a.isDir;
  return a.name < b.name;  // std::string compares bytes as unsigned char
}

std::vector<FileEntry> readFileEntries(std::string_view dir, std::string_view pattern) {
  std::vector<FileEntry> out;
  // An empty directory means the root.
  const std::string resolved = resolvePath(dir.empty() ? std::string_view("/") : dir);
  if (!_dir_exist(resolved)) return out;
  const bool all = pattern.empty() || pattern == "*.*" || pattern == "*";
  // The parent entry is added everywhere except at the root, with mtime 0.
  if (resolved != "/") out.push_back({"..\\", 0, true});
  // Scanning with "*.*" keeps sub-directories out of the pattern's reach.
  for (DirEntry& e : scanDir(resolved, "*.*")) {
    if (e.isDir)
      out.push_back({e.name + "\\", e.mtime, true});
    else if (all || strimatch(e.name, pattern))
      out.push_back({std::move(e.name), e.mtime, false});
  }
  std::stable_sort(out.begin(), out.end(), fileEntryBefore);
  return out;
}

std::string FilePath::text() const { return joinPath(dir, pattern); }

FilePath splitFilePath(std::string_view text, std::string_view cwd) {
  std::string path = slashPath(text);
  // Only a non-empty text without wildcards is tried as a directory. "docs" naming an existing
  // directory becomes "docs/", so its pattern is empty and then "*.*".
  if (path.find_first_of("*?") == std::string::npos && !path.empty()) {
    const auto whole = absolutePath(path, cwd);
    if (whole && _dir_exist(*whole)) path += '/';
  }
  const std::size_t slash = path.rfind('/');
  const std::string dirText = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  FilePath out;
  out.pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (out.pattern.empty()) out.pattern = "*.*";
  const auto abs = absolutePath(dirText.empty() ? std::string_view(".") : std::string_view(dirText), cwd);
  if (abs) {
    out.dir = resolvePath(*abs);
    // An empty directory text stands for cwd and is never reported missing.
    out.missing = !dirText.empty() && !_dir_exist(out.dir);
  } else {
    // Above the root or a DOS drive: kept as typed, and it shows nothing.
    out.dir = dirText.empty() ? std::string(cwd) : dirText;
    out.missing = true;
  }
  return out;
}

std::string enterDirectory(std::string_view dir, std::string_view name) {
  std::string_view level = name;
  // The trailing '\\' is dropped so "..\\" joins as "..".
  if (!level.empty() && level.back() == '\\') level.remove_suffix(1);
  const auto next = absolutePath(joinPath(dir, level), "/");
  // When no absolute path comes out, the list stays in dir.
  return next ? resolvePath(*next) : std::string(dir);
}

std::int32_t findByPrefix(const std::vector<FileEntry>& entries, std::string_view prefix) {
  // The first match in list order wins, so a directory beats a file with the same prefix.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (istartsWith(entries[i].name, prefix)) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace tui
