// No-replace renames, whole-file replacement and the read-only attribute.
#include "common/fileops.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <map>

#include "common/dirutil.h"
#include "common/pathres.h"
#include "common/strutil.h"

namespace {

// These are all three write bits; a file counts as read-only only when none of them is set.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Modes of files this program made read-only, to be given back.
std::map<std::string, mode_t>& rememberedModes() {
  // This is one map for the whole process, built on first use and keyed by resolved path. It lets
  // a later clear restore the exact earlier mode.
  static std::map<std::string, mode_t> modes;
  return modes;
}

// Syncing the directory makes a rename inside it durable. An empty dir means the current
// directory. Failures are ignored, since the rename has already happened.
void syncDirectory(const std::string& dir) {
  File d = File::openRaw(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
  if (d) d.sync();
}

}  // namespace

// RENAME_NOREPLACE is tried first. Only EINVAL or ENOSYS, meaning it is unsupported, lead to the
// fallbacks; any other error, EEXIST included, is final.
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
  // Other link failures, such as a file system without hard links, fall back to a check and a
  // plain rename. lstat is used so that even a dangling symbolic link at the target counts as
  // existing.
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

// Only the permission bits are used. Setting 0664 stores 0664 and chmods to 0444. A file that is
// already read-only is left as it is and nothing is stored. Clearing 0444 with nothing stored
// gives 0644, and a file already writable is left alone.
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

// The umask can only be read by setting it, so it is set to 0 and put back at once. For example,
// wanted 0666 under umask 022 gives 0644.
unsigned creationMode(unsigned wanted) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return wanted & ~mask & 07777;
}

// mkostemp fills in XXXXXX and creates the file exclusively. The fchmod afterwards gives the exact
// mode whatever the umask. On failure temp_ stays empty, so isOpen is false and the destructor
// unlinks nothing.
StagedFile::StagedFile(std::string_view dir, std::string_view prefix, unsigned mode) {
  std::string pattern = joinPath(resolvePath(dir), prefix);
  pattern += "XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return;
  file_ = File(fd);
  temp_ = std::move(pattern);
  ::fchmod(fd, mode);
}

StagedFile::~StagedFile() {
  // Callers look at errno after a failed placing, when this has run.
  const int saved = errno;
  if (!placed_ && !temp_.empty()) ::unlink(temp_.c_str());
  errno = saved;
}

// syncData also fails once the file is placed, so each StagedFile is put in place at most once.
bool StagedFile::syncData() { return file_.isOpen() && !placed_ && file_.sync(); }

bool StagedFile::placeNew(std::string_view target) {
  if (!syncData()) return false;
  if (!renameNoReplace(temp_, target)) return false;
  placed_ = true;
  return true;
}

bool StagedFile::placeOver(std::string_view target) {
  if (!syncData()) return false;
  const std::string dst = resolvePath(target);
  // Exchanging needs the target to exist, so a file deleted meanwhile stays
  // deleted; the old file then has the temporary name and is removed.
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, dst.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp_.c_str());
    placed_ = true;
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot exchange: the check and the rename are two steps.
  struct stat st;
  if (::lstat(dst.c_str(), &st) != 0) return false;
  if (::rename(temp_.c_str(), dst.c_str()) != 0) return false;
  placed_ = true;
  return true;
}

bool StagedFile::placeAlways(std::string_view target) {
  if (!syncData()) return false;
  if (::rename(temp_.c_str(), resolvePath(target).c_str()) != 0) return false;
  placed_ = true;
  return true;
}

std::string stagedPrefixFor(std::string_view name) {
  std::string prefix = ".";
  prefix += name;
  prefix += '.';
  return prefix;
}

// Files changed at or after now minus maxAgeSeconds are kept. With 600, only files untouched for
// over ten minutes go. scanDir matches the pattern ignoring case, so the length and
// letter-or-digit checks narrow the list to names mkostemp could have made.
void removeStaleStagedFiles(std::string_view dir, std::string_view prefix, long maxAgeSeconds) {
  const std::time_t before = std::time(nullptr) - maxAgeSeconds;
  std::string pattern(prefix);
  pattern += '*';
  const std::string d = resolvePath(dir);
  for (const DirEntry& e : scanDir(d, pattern)) {
    // Only names a StagedFile gives: the prefix and six letters or digits.
    if (!e.isFile || e.name.size() != prefix.size() + 6 || e.mtime >= before) continue;
    const std::string_view tail = std::string_view(e.name).substr(prefix.size());
    if (!std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isalnum(c); })) continue;
    ::unlink(joinPath(d, e.name).c_str());
  }
}

// The target's permission bits carry over to its replacement, and a new file gets 0666 under the
// umask. The temporary file sits in the target's directory so the final rename stays on one file
// system. An empty target leaves staged_ null and isOpen false.
ReplaceFile::ReplaceFile(std::string_view path) : target_(resolvePath(path)) {
  if (target_.empty()) return;
  struct stat st;
  const unsigned mode =
      ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : creationMode(0666);
  staged_ = std::make_unique<StagedFile>(dirPart(target_), stagedPrefixFor(fileNamePart(target_)), mode);
}

ReplaceFile::~ReplaceFile() = default;

// The order is: sync and rename, close, then sync the directory so the new name survives a crash.
// If placing fails, the StagedFile destructor removes the temporary file.
bool ReplaceFile::commit() {
  if (!isOpen() || !staged_->placeAlways(target_) || !staged_->file().close()) return false;
  syncDirectory(dirPart(target_));
  return true;
}

// If any step fails, the ReplaceFile destructor removes the temporary file and the old file stays
// as it was.
bool writeWholeFile(std::string_view path, std::string_view data) {
  ReplaceFile out(path);
  return out.isOpen() && out.file().write(data) && out.commit();
}
