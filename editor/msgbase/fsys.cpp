#include "editor/msgbase/fsys.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace msgfs {

namespace {

bool ieq(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

// The spelling of `name` inside `dir` on disk: the exact name when it
// exists, else the first case-insensitive match, else name unchanged.
std::string matchIn(const std::string& dir, const std::string& name) {
  const std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
  struct stat st;
  if (name == "." || name == ".." || ::lstat(full.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (ieq(name, e->d_name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// A new file gets its lower-case name (only the last component changes).
std::string lowerLastName(std::string p) {
  std::size_t i = p.find_last_of("/\\");
  for (i = (i == std::string::npos ? 0 : i + 1); i < p.size(); ++i)
    if (p[i] >= 'A' && p[i] <= 'Z') p[i] = static_cast<char>(p[i] - 'A' + 'a');
  return p;
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) reset(o.release());
  return *this;
}

int Fd::release() { return std::exchange(fd_, -1); }

void Fd::reset(int fd) {
  const int old = std::exchange(fd_, fd);
  if (old >= 0) ::close(old);
}

std::string resolve(const std::string& path) {
  // The exact spelling wins, and is by far the common case: one lstat.
  struct stat st;
  if (path.find('\\') == std::string::npos && ::lstat(path.c_str(), &st) == 0) return path;
  std::string out;
  std::size_t i = 0;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    out = "/";
    i = 1;
  }
  while (i <= path.size()) {
    std::size_t j = i;
    while (j < path.size() && path[j] != '/' && path[j] != '\\') ++j;
    const std::string comp = path.substr(i, j - i);
    if (!comp.empty()) {
      const std::string found = matchIn(out, comp);
      if (!out.empty() && out != "/") out += '/';
      out += found;
    }
    i = j + 1;
  }
  return out.empty() ? path : out;
}

Fd openFile(const std::string& path, int flags, mode_t mode) {
  std::string p = resolve(path);
  if ((flags & O_CREAT) && !exists(p)) p = lowerLastName(p);
  int fd;
  do {
    fd = ::open(p.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return Fd(fd);
}

long readAt(int fd, std::uint64_t off, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(off + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool writeAt(int fd, std::uint64_t off, std::span<const std::uint8_t> in) {
  std::size_t done = 0;
  while (done < in.size()) {
    const ssize_t n = ::pwrite(fd, in.data() + done, in.size() - done, static_cast<off_t>(off + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool isReadOnly(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && (st.st_mode & 0222) == 0;
}

bool fileMode(const std::string& path, mode_t& mode) {
  struct stat st;
  if (::stat(resolve(path).c_str(), &st) != 0) return false;
  mode = st.st_mode & 07777;
  return true;
}

bool setReadOnly(const std::string& path, bool on, mode_t restoreMode) {
  mode_t mode;
  if (!fileMode(path, mode)) return false;
  if (on)
    mode &= ~static_cast<mode_t>(0222);
  else
    mode = (restoreMode & 0222) ? restoreMode : (mode | 0200);
  return ::chmod(resolve(path).c_str(), mode) == 0;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(resolve(path).c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (isDirectory(path)) return true;
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    const std::string part = resolve(path.substr(0, i));
    if (isDirectory(part)) continue;
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return isDirectory(path);
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  const std::string a = resolve(from);
  const std::string b = resolve(to);
  if (::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != ENOSYS && errno != EINVAL) return false;
  // No renameat2 on this file system: a hard link fails when the target exists.
  if (::link(a.c_str(), b.c_str()) != 0) return false;
  return ::unlink(a.c_str()) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(resolve(path).c_str()) == 0; }

bool listFiles(const std::string& dir, const std::string& suffix, std::vector<DirEntry>& out) {
  const std::string d = resolve(dir);
  DIR* h = ::opendir(d.c_str());
  if (!h) return false;
  while (dirent* e = ::readdir(h)) {
    const std::string name = e->d_name;
    if (name.size() < suffix.size()) continue;
    if (!ieq(name.substr(name.size() - suffix.size()), suffix.c_str())) continue;
    struct stat st;
    if (::stat((d + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({name, static_cast<std::uint64_t>(st.st_size)});
  }
  ::closedir(h);
  return true;
}

}  // namespace msgfs
