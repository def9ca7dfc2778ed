// Shared opening and byte-range locks with the retry rule.
#include "common/filutil.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/pathres.h"

std::int32_t noshare = 0;

std::int32_t initshare() {
  noshare = 0;
  return noshare;
}

namespace {

// F_OFD_SETLK until the kernel turns it down once, then classic locks for
// the rest of the run (locks and unlocks must use the same kind).
int lockCommand = F_OFD_SETLK;

enum class TryResult { kDone, kBusy, kFailed };

TryResult tryRegion(int handle, short type, std::uint32_t pos, std::uint32_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(pos);
  fl.l_len = static_cast<off_t>(len);
  fl.l_pid = 0;  // required for OFD locks
  for (;;) {
    if (::fcntl(handle, lockCommand, &fl) == 0) return TryResult::kDone;
    switch (errno) {
      case EINTR:
        continue;
      case EINVAL:
        if (lockCommand == F_OFD_SETLK) {
          lockCommand = F_SETLK;
          continue;
        }
        return TryResult::kFailed;
      case EBADF:
        // A write lock needs a descriptor open for writing; one open only
        // for reading takes a read lock, which still waits for writers.
        if (fl.l_type == F_WRLCK) {
          fl.l_type = F_RDLCK;
          continue;
        }
        return TryResult::kFailed;
      case ENOLCK:
      case EOPNOTSUPP:
        return TryResult::kDone;  // no locking on this file system
      case EACCES:
      case EAGAIN:
        return TryResult::kBusy;
      default:
        return TryResult::kFailed;
    }
  }
}

bool region(int handle, short type, std::uint32_t pos, std::uint32_t len) {
  if (noshare == 1 || len == 0) return true;
  for (int attempt = 1;; ++attempt) {
    const TryResult r = tryRegion(handle, type, pos, len);
    if (r == TryResult::kDone) return true;
    if (r == TryResult::kFailed || attempt == kLockTries) return false;
    tdelay(kLockPauseMs);
  }
}

}  // namespace

bool slock(int handle, std::uint32_t pos, std::uint32_t len) {
  return region(handle, F_WRLCK, pos, len);
}

bool sunlock(int handle, std::uint32_t pos, std::uint32_t len) {
  return region(handle, F_UNLCK, pos, len);
}

bool fslock(const File& f, std::uint32_t pos, std::uint32_t len) {
  return slock(f.fd(), pos, len);
}

bool fsunlock(const File& f, std::uint32_t pos, std::uint32_t len) {
  return sunlock(f.fd(), pos, len);
}

std::int64_t flength(const File& f) { return f.size(); }

File fshopen(std::string_view filename, std::string_view type, int /*deny*/) {
  int flags;
  if (type.empty()) {
    errno = EINVAL;
    return File();
  }
  const bool plus = type.find('+') != std::string_view::npos;
  switch (type[0]) {
    case 'r':
      flags = plus ? O_RDWR : O_RDONLY;
      break;
    case 'w':
      flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      errno = EINVAL;
      return File();
  }
  if (type.find('x') != std::string_view::npos && (flags & O_CREAT)) flags |= O_EXCL;
  return File::open(filename, flags);
}

bool _file_exist(std::string_view filename) {
  struct stat st;
  const std::string path = resolvePath(filename);
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
