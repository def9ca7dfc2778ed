// File descriptors with EINTR retry, all-or-nothing writes and O_CLOEXEC.
#include "common/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/pathres.h"

// The old descriptor is closed before the other one is taken, so it is not leaked; the self-check
// stops a self-move from closing the one descriptor both sides name.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

File::~File() { close(); }

// O_CLOEXEC is always added, so child programs never inherit the descriptor. An open broken by a
// signal is retried. On failure the File holds -1 and tests false, with errno left as open set it.
File File::openRaw(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return File(fd);
}

File File::open(std::string_view path, int flags, unsigned mode) {
  return openRaw(resolvePath(path), flags, mode);
}

int File::release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// A File that is already closed, or was never opened, counts as closed successfully.
bool File::close() {
  if (fd_ < 0) return true;
  // On Linux the descriptor is gone even when close reports EINTR, so it
  // must not be closed again.
  const int rc = ::close(fd_);
  // fd_ becomes -1 before the result is judged, so a second close and the destructor do nothing.
  fd_ = -1;
  return rc == 0 || errno == EINTR;
}

// One read may return fewer bytes than asked, so the loop goes on until the span is full or read
// returns 0 at end of file. For example, a 100-byte span with 60 bytes left returns 60. An error
// other than EINTR returns -1 even if some bytes were already read.
std::ptrdiff_t File::read(std::span<std::uint8_t> buf) {
  std::size_t done = 0;
  while (done < buf.size()) {
    const ssize_t n = ::read(fd_, buf.data() + done, buf.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool File::readExact(std::span<std::uint8_t> buf) {
  return read(buf) == static_cast<std::ptrdiff_t>(buf.size());
}

// Each short write continues at the first unwritten byte. A write that returns 0 would loop
// forever, so it becomes a failure with errno EIO.
bool File::write(std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::write(std::string_view data) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

// The offset moves forward by the bytes already read: at offset 1000, after 300 bytes the next
// pread starts at 1300. pread never moves the file position.
std::ptrdiff_t File::readAt(std::int64_t offset, std::span<std::uint8_t> buf) {
  std::size_t done = 0;
  while (done < buf.size()) {
    const ssize_t n = ::pread(fd_, buf.data() + done, buf.size() - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool File::readExactAt(std::int64_t offset, std::span<std::uint8_t> buf) {
  return readAt(offset, buf) == static_cast<std::ptrdiff_t>(buf.size());
}

bool File::writeAt(std::int64_t offset, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The default whence of 0 is SEEK_SET.
std::int64_t File::seek(std::int64_t offset, int whence) {
  return ::lseek(fd_, static_cast<off_t>(offset), whence);
}

std::int64_t File::tell() const { return ::lseek(fd_, 0, SEEK_CUR); }

std::int64_t File::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::truncate(std::int64_t length) {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool File::sync() { return ::fsync(fd_) == 0; }

namespace {

const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

}  // namespace

// O_NONBLOCK keeps the open from waiting for a writer when path is a FIFO. fstat looks at the
// descriptor actually opened, so the check and the file cannot differ.
File openRegularFile(std::string_view path, const char*& notRegular) {
  notRegular = nullptr;
  File f = File::open(path, O_RDONLY | O_NONBLOCK);
  struct stat st;
  if (!f || ::fstat(f.fd(), &st) != 0) return File();
  if (!S_ISREG(st.st_mode)) {
    notRegular = fileKind(st.st_mode);
    return File();
  }
  ::fcntl(f.fd(), F_SETFL, ::fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK);
  return f;
}

// out is cleared only after the open succeeds, so a failed open leaves it untouched. A read error
// partway through leaves out holding the bytes read so far. The 64 KiB stack buffer is refilled
// until read returns 0.
bool readWholeFile(std::string_view path, std::string& out) {
  File f = File::open(path, O_RDONLY);
  if (!f) return false;
  out.clear();
  std::uint8_t buf[65536];
  for (;;) {
    const std::ptrdiff_t n = f.read(buf);
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  }
}
