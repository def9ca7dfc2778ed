/*
 * Thin wrappers over the common/ file helpers for the message bases; most of them pass the path
 * through resolve first, so names match in any case. Fd owns one descriptor. The helpers that take
 * a raw descriptor borrow it in a File and release it again before returning.
 */
#include "editor/msgbase/fsys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/dirutil.h"
#include "common/fileio.h"
#include "common/fileops.h"
#include "common/pathres.h"
#include "common/strutil.h"

namespace msgfs {

Fd& Fd::operator=(Fd&& o) noexcept {
  // Moving onto itself does nothing. Otherwise the other object's descriptor is taken over and the
  // old one is closed.
  if (this != &o) reset(o.release());
  return *this;
}

int Fd::release() { return std::exchange(fd_, -1); }

void Fd::reset(int fd) {
  const int old = std::exchange(fd_, fd);
  // The new value is stored before the old descriptor is closed; negative values are never closed.
  if (old >= 0) ::close(old);
}

std::string resolve(const std::string& path) {
  // The exact spelling wins, and is by far the common case: one lstat.
  struct stat st;
  // A backslash always goes through the full case-insensitive resolution, since it has to be
  // treated as a separator.
  if (path.find('\\') == std::string::npos && ::lstat(path.c_str(), &st) == 0) return path;
  return resolvePath(path);
}

Fd openFile(const std::string& path, int flags, mode_t mode) {
  return Fd(File::open(resolve(path), flags, mode).release());
}

long readAt(int fd, std::uint64_t off, std::span<std::uint8_t> out) {
  File f(fd);
  const std::ptrdiff_t n = f.readAt(static_cast<std::int64_t>(off), out);
  // Releasing before f goes away leaves the descriptor with its caller.
  f.release();
  return static_cast<long>(n);
}

bool writeAt(int fd, std::uint64_t off, std::span<const std::uint8_t> in) {
  File f(fd);
  const bool ok = f.writeAt(static_cast<std::int64_t>(off), in);
  f.release();
  return ok;
}

bool isReadOnly(int fd) {
  File f(fd);
  const bool ro = ::isReadOnly(f);
  f.release();
  return ro;
}

bool fileMode(const std::string& path, mode_t& mode) {
  struct stat st;
  if (::stat(resolve(path).c_str(), &st) != 0) return false;
  // Only the permission and special bits are returned, without the file type.
  mode = st.st_mode & 07777;
  return true;
}

bool setReadOnly(const std::string& path, bool on) { return ::setReadOnly(resolve(path), on); }

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(resolve(path).c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) { return _dir_exist(path); }

bool makeDirs(const std::string& path) { return _dir_create(path); }

bool renameNoReplace(const std::string& from, const std::string& to) {
  return ::renameNoReplace(from, to);
}

bool removeFile(const std::string& path) { return ::removeFile(resolve(path)); }

bool createWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string target = resolve(path);
  // The file is staged in the target's own directory, under a hidden name built from its file
  // name.
  StagedFile staged(dirPart(target), stagedPrefixFor(fileNamePart(target)), creationMode(0644));
  return staged.isOpen() && staged.file().write(bytes) && staged.placeNew(target);
}

bool listFiles(const std::string& dir, const std::string& suffix, std::vector<DirEntry>& out) {
  if (!_dir_exist(dir)) return false;
  // Entries are appended without clearing out, and directories that match the suffix are skipped.
  for (const auto& e : scanDir(dir, "*" + suffix)) {
    if (e.isDir) continue;
    out.push_back({e.name, static_cast<std::uint64_t>(e.size)});
  }
  return true;
}

}  // namespace msgfs
