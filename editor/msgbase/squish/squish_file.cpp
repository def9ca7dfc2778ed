// Positioned file access for the Squish base files.
#include "editor/msgbase/squish/squish_file.h"

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

namespace squish {

SqFile& SqFile::operator=(SqFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

void SqFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::int64_t SqFile::readSome(std::uint64_t ofs, std::span<std::uint8_t> out) const {
  if (fd_ < 0 || ofs > std::uint64_t(INT64_MAX)) return -1;
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, off_t(ofs + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += std::size_t(n);
  }
  return std::int64_t(got);
}

bool SqFile::readAt(std::uint64_t ofs, std::span<std::uint8_t> out) const {
  return readSome(ofs, out) == std::int64_t(out.size());
}

bool SqFile::writeAt(std::uint64_t ofs, std::span<const std::uint8_t> in) {
  if (fd_ < 0 || ofs > std::uint64_t(INT64_MAX)) return false;
  std::size_t done = 0;
  while (done < in.size()) {
    ssize_t n = ::pwrite(fd_, in.data() + done, in.size() - done, off_t(ofs + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

std::int64_t SqFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return std::int64_t(st.st_size);
}

bool SqFile::truncate(std::uint64_t len) {
  if (fd_ < 0) return false;
  int rc;
  do rc = ::ftruncate(fd_, off_t(len));
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

namespace {

// One attempt at a byte-range lock change. Open-file-description locks are
// used so that closing another descriptor of the same file in this process
// never drops ours; classic locks are the fallback where they are missing.
// Returns 0 done, 1 refused (held by someone else), -1 no locking here.
int trySetLock(int fd, short type, std::uint64_t pos, std::uint64_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(pos);
  fl.l_len = off_t(len);
  for (int cmd : {F_OFD_SETLK, F_SETLK}) {
    int rc;
    do rc = ::fcntl(fd, cmd, &fl);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return 0;
    if (errno == EINVAL && cmd == F_OFD_SETLK) continue;
    if (errno == ENOLCK || errno == EOPNOTSUPP) return -1;
    return 1;
  }
  return 1;
}

bool setLockRetrying(int fd, short type, std::uint64_t pos, std::uint64_t len) {
  if (fd < 0 || len == 0) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    int rc = trySetLock(fd, type, pos, len);
    if (rc <= 0) return true;  // done, or a file system without locks
    if (attempt < 15) {
      struct timespec ts {0, 100 * 1000 * 1000};
      while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
      }
    }
  }
  return false;
}

}  // namespace

bool SqFile::lockRegion(std::uint64_t pos, std::uint64_t len) { return setLockRetrying(fd_, F_WRLCK, pos, len); }

bool SqFile::unlockRegion(std::uint64_t pos, std::uint64_t len) { return setLockRetrying(fd_, F_UNLCK, pos, len); }

}  // namespace squish
