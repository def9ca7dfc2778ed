// No-replace renames, whole-file replacement and the read-only attribute.
#include "common/fileops.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "common/pathres.h"
#include "common/strutil.h"

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Modes of files this program made read-only, to be given back.
std::map<std::string, mode_t>& rememberedModes() {
  static std::map<std::string, mode_t> modes;
  return modes;
}

void syncDirectory(const std::string& dir) {
  File d = File::openRaw(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
  if (d) d.sync();
}

}  // namespace

bool renameNoReplace(std::string_view from, std::string_view to) {
  const std::string src = resolvePath(from);
  const std::string dst = resolvePath(to);
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: a hard link fails on an
  // existing target just the same.
  if (::link(src.c_str(), dst.c_str()) == 0) {
    ::unlink(src.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool removeFile(std::string_view path) {
  return ::unlink(resolvePath(path).c_str()) == 0;
}

bool isReadOnly(std::string_view path) {
  struct stat st;
  return ::stat(resolvePath(path).c_str(), &st) == 0 && (st.st_mode & kWriteBits) == 0;
}

bool isReadOnly(const File& f) {
  struct stat st;
  return ::fstat(f.fd(), &st) == 0 && (st.st_mode & kWriteBits) == 0;
}

bool setReadOnly(std::string_view path, bool readOnly) {
  const std::string p = resolvePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  const mode_t mode = st.st_mode & 07777;
  auto& modes = rememberedModes();
  if (readOnly) {
    if ((mode & kWriteBits) == 0) return true;
    modes[p] = mode;
    return ::chmod(p.c_str(), mode & ~kWriteBits) == 0;
  }
  if ((mode & kWriteBits) != 0) return true;
  mode_t restored = mode | S_IWUSR;
  if (auto it = modes.find(p); it != modes.end()) {
    restored = it->second;
    modes.erase(it);
  }
  return ::chmod(p.c_str(), restored) == 0;
}

ReplaceFile::ReplaceFile(std::string_view path) : target_(resolvePath(path)) {
  if (target_.empty()) return;
  const std::string dir = dirPart(target_);
  std::string pattern = joinPath(dir, ".");
  pattern += fileNamePart(target_);
  pattern += ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return;
  file_ = File(fd);
  temp_ = pattern;
  struct stat st;
  mode_t mode;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
}

ReplaceFile::~ReplaceFile() {
  if (!committed_ && !temp_.empty()) {
    file_.close();
    ::unlink(temp_.c_str());
  }
}

bool ReplaceFile::commit() {
  if (!file_.isOpen() || committed_) return false;
  if (!file_.sync() || !file_.close()) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  committed_ = true;
  syncDirectory(dirPart(target_));
  return true;
}

bool writeWholeFile(std::string_view path, std::string_view data) {
  ReplaceFile out(path);
  return out.isOpen() && out.file().write(data) && out.commit();
}
