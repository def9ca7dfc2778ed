/*
 * Wraps one descriptor of a JAM base file with opening, positional reads and writes, size,
 * truncation and region locks, each reporting failure through its return value.
 */
#include "editor/msgbase/jam/jam_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/filutil.h"

JamFile JamFile::open(const std::string& path, int flags) {
  JamFile f;
  f.fd_ = msgfs::openFile(path, flags, 0644);
  return f;
}

std::ptrdiff_t JamFile::readAt(std::int64_t offset, std::span<std::uint8_t> buf) const {
  // A negative offset is refused here, before it is cast to the unsigned offset the helper takes.
  if (offset < 0) return -1;
  return msgfs::readAt(fd(), static_cast<std::uint64_t>(offset), buf);
}

bool JamFile::readExactAt(std::int64_t offset, std::span<std::uint8_t> buf) const {
  // A short read at end of file counts as failure, just as -1 does.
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
  return on ? slock(fd(), pos, len) : sunlock(fd(), pos, len);
}
