// Directory tests, creation and scans. Names are found case-insensitively;
// both '/' and '\\' separate levels.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// True when path (found case-insensitively) is a directory.
bool _dir_exist(std::string_view path);
// Makes every missing directory of path, level by level (new levels get
// lower-case names); true when the whole path then is a directory. Stops
// at the first level that cannot be made; levels made before stay. An empty
// path or one with a DOS drive letter gives false.
bool _dir_create(std::string_view path);

struct DirEntry {
  std::string name;       // as spelled on disk
  bool isDir = false;
  bool isFile = false;    // a plain file (links followed)
  std::int64_t size = 0;  // bytes, for plain files
  std::time_t mtime = 0;  // last modification, seconds since 1970
};

// The entries of a directory whose names match pattern ignoring case
// ("*.*" matches every name, as on DOS), sorted by name; "." and ".." are
// left out. Empty when the directory cannot be read.
std::vector<DirEntry> scanDir(std::string_view dir, std::string_view pattern);
