// Positioned file access for the Squish base files.
#include "editor/msgbase/squish/squish_file.h"

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "common/filutil.h"
#include "editor/msgbase/fsys.h"

namespace squish {

// Self-move does nothing. Otherwise our own descriptor is closed first, and the source is set to
// -1 so that its destructor leaves the moved descriptor open.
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
  // Offsets above INT64_MAX are refused, so the signed offset passed on cannot turn negative.
  if (fd_ < 0 || ofs > std::uint64_t(INT64_MAX)) return -1;
  return msgfs::readAt(fd_, ofs, out);
}

bool SqFile::readAt(std::uint64_t ofs, std::span<std::uint8_t> out) const {
  // An error returns -1, which never equals a span size, so errors and short reads both give
  // false.
  return readSome(ofs, out) == std::int64_t(out.size());
}

bool SqFile::writeAt(std::uint64_t ofs, std::span<const std::uint8_t> in) {
  return fd_ >= 0 && ofs <= std::uint64_t(INT64_MAX) && msgfs::writeAt(fd_, ofs, in);
}

std::int64_t SqFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return std::int64_t(st.st_size);
}

bool SqFile::truncate(std::uint64_t len) {
  if (fd_ < 0) return false;
  int rc;
  // ftruncate is retried when a signal interrupts it. Any other failure returns false.
  do rc = ::ftruncate(fd_, off_t(len));
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Squish locks byte 0 of the data file; a region past 4 GiB is never asked for.
bool SqFile::lockRegion(std::uint64_t pos, std::uint64_t len) {
  // Both values are checked against UINT32_MAX before they are narrowed to 32 bits, so an
  // out-of-range value fails instead of being cut.
  return fd_ >= 0 && pos <= UINT32_MAX && len <= UINT32_MAX && slock(fd_, std::uint32_t(pos), std::uint32_t(len));
}

bool SqFile::unlockRegion(std::uint64_t pos, std::uint64_t len) {
  return fd_ >= 0 && pos <= UINT32_MAX && len <= UINT32_MAX && sunlock(fd_, std::uint32_t(pos), std::uint32_t(len));
}

}  // namespace squish
