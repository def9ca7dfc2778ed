// Directory tests, creation and case-insensitive scans.
#include "common/dirutil.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/pathres.h"
#include "common/strutil.h"

namespace {

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level, given by its case-resolved name; another program making
// it at the same moment is no failure.
bool makeLevel(const std::string& path) {
  if (isDirectory(path)) return true;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && isDirectory(path);
}

}  // namespace

bool _dir_exist(std::string_view path) {
  if (path.empty()) return false;
  return isDirectory(resolvePath(path));
}

bool _dir_create(std::string_view path) {
  if (path.empty() || hasDriveLetter(path)) return false;
  std::string s = slashPath(path);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // Every separator after the first character ends a level to make.
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '/' || s[i - 1] == '/') continue;
    if (!makeLevel(resolvePath(std::string_view(s).substr(0, i)))) return false;
  }
  return makeLevel(resolvePath(s));
}

std::vector<DirEntry> scanDir(std::string_view dir, std::string_view pattern) {
  std::vector<DirEntry> out;
  std::string d = resolvePath(dir);
  if (d.empty()) d = ".";
  std::unique_ptr<DIR, int (*)(DIR*)> h(::opendir(d.c_str()), ::closedir);
  if (!h) return out;
  const bool all = pattern == "*.*" || pattern == "*";
  while (const dirent* e = ::readdir(h.get())) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!all && !strimatch(name, pattern)) continue;
    DirEntry entry;
    entry.name.assign(name);
    struct stat st;
    if (::stat(joinPath(d, name).c_str(), &st) == 0) {
      entry.isDir = S_ISDIR(st.st_mode);
      entry.isFile = S_ISREG(st.st_mode);
      entry.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
      entry.mtime = st.st_mtime;
    }
    out.push_back(std::move(entry));
  }
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}
