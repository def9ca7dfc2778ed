#include "editor/msgbase/jam/jam_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

constexpr int kLockTries = 16;
constexpr long kLockPauseNs = 100L * 1000 * 1000;

// One try; 1 done, 0 held by another, -1 locks unavailable here.
int tryLock(int fd, std::uint32_t pos, std::uint32_t len, bool on) {
  struct flock fl {};
  fl.l_type = on ? F_WRLCK : F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = pos;
  fl.l_len = len;
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0 && errno == EINVAL) {
    fl.l_pid = 0;
    do {
      rc = ::fcntl(fd, F_SETLK, &fl);
    } while (rc < 0 && errno == EINTR);
  }
  if (rc == 0) return 1;
  if (errno == ENOLCK || errno == EOPNOTSUPP) return -1;
  return 0;
}

}  // namespace

JamFile JamFile::open(const std::string& path, int flags) {
  JamFile f;
  f.fd_ = msgfs::openFile(path, flags, 0644);
  return f;
}

std::ptrdiff_t JamFile::readAt(std::int64_t offset, std::span<std::uint8_t> buf) const {
  if (offset < 0) return -1;
  return msgfs::readAt(fd(), static_cast<std::uint64_t>(offset), buf);
}

bool JamFile::readExactAt(std::int64_t offset, std::span<std::uint8_t> buf) const {
  return readAt(offset, buf) == static_cast<std::ptrdiff_t>(buf.size());
}

bool JamFile::writeAt(std::int64_t offset, std::span<const std::uint8_t> data) const {
  return offset >= 0 && msgfs::writeAt(fd(), static_cast<std::uint64_t>(offset), data);
}

std::int64_t JamFile::size() const {
  struct stat st {};
  if (::fstat(fd(), &st) != 0) return -1;
  return st.st_size;
}

bool JamFile::truncate(std::int64_t length) const {
  int rc;
  do {
    rc = ::ftruncate(fd(), length);
  } while (rc < 0 && errno == EINTR);
  return rc == 0;
}

bool JamFile::lockRegion(std::uint32_t pos, std::uint32_t len, bool on) const {
  if (len == 0) return true;
  for (int i = 0; i < kLockTries; ++i) {
    if (i > 0) {
      timespec pause{0, kLockPauseNs};
      while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
      }
    }
    const int rc = tryLock(fd(), pos, len, on);
    if (rc != 0) return true;
  }
  return false;
}
