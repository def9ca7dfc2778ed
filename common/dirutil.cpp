// Directory tests, creation and case-insensitive scans.
#include "common/dirutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "common/pathres.h"
#include "common/strutil.h"

namespace {

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
  if (s.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  // Resolved once: existing levels as spelled on disk, new ones lower-case.
  const std::string resolved = resolvePath(s);
  if (isDirectory(resolved)) return true;
  // Each level is made inside the one before it, through a descriptor, so
  // a deep path costs work in proportion to its length.
  const bool absolute = resolved.front() == '/';
  int dir = absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
  if (dir == -1) return false;
  bool ok = true;
  std::size_t i = 0;
  while (ok && i < resolved.size()) {
    while (i < resolved.size() && resolved[i] == '/') ++i;
    const std::size_t start = i;
    while (i < resolved.size() && resolved[i] != '/') ++i;
    if (i == start) break;
    const std::string level = resolved.substr(start, i - start);
    // Another program making the level at the same moment is no failure.
    if (::mkdirat(dir, level.c_str(), 0777) != 0 && errno != EEXIST) ok = false;
    const int next = ok ? ::openat(dir, level.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) ::close(dir);
    dir = next;
    ok = ok && dir >= 0;
  }
  if (dir >= 0) ::close(dir);
  return ok;
}

std::vector<DirEntry> scanDir(std::string_view dir, std::string_view pattern) {
  std::vector<DirEntry> out;
  std::string d = resolvePath(dir);
  if (d.empty()) d.push_back('.');  // (assigning "." trips a false -Wrestrict in g++ 12 at -O3)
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
