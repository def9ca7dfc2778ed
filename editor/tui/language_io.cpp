/*
 * POSIX helpers the language file code relies on. Fd owns a descriptor and closes it on
 * destruction or on being assigned over; openWritable hands out such an Fd, and readSome, readAt
 * and writeAt work on its raw descriptor with EINTR retries. findPlainFile, currentDirectory and
 * copyNewFile serve the search for the file and the copying of a pristine one into place.
 */
#include "editor/tui/language_io.h"

#include "common/dirutil.h"
#include "common/fileio.h"
#include "common/fileops.h"
#include "common/pathres.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <span>
#include <vector>

namespace lngio {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    // Closes the descriptor it holds before taking the other's; the self-assignment test keeps it
    // from closing the descriptor it is about to keep.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd openWritable(const std::string& path) {
  // O_NOCTTY keeps a terminal device from becoming the controlling terminal and O_CLOEXEC keeps
  // the descriptor out of child programs; anything but a plain file is rejected after fstat.
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return {};
  struct stat st {};
  // Returning an empty Fd lets the destructor close the descriptor. Mode 0222 covers the write
  // bits of owner, group and others; with none of them set the file counts as read-only.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return {};
  return fd;
}

ssize_t readSome(int fd, void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(fd, buf, n);
  while (got < 0 && errno == EINTR);
  return got;
}

bool readAt(int fd, void* buf, std::size_t n, off_t offset) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, offset);
    // An interrupted call is retried at the same offset; end of file counts as failure, since
    // exactly n bytes are required.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

bool writeAt(int fd, const void* buf, std::size_t n, off_t offset) {
  const auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    const ssize_t put = ::pwrite(fd, p, n, offset);
    if (put < 0 && errno == EINTR) continue;
    // A zero-byte write is treated as failure so the loop cannot spin forever.
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
    offset += put;
  }
  return true;
}

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string findPlainFile(const std::string& dir, const std::string& name) {
  // "." stays implicit so that callers get the relative name back.
  const std::string found = resolvePath(dir == "." ? "./" + name : joinPath(dir, name));
  return isPlainFile(found) ? found : std::string();
}

std::string currentDirectory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // The buffer doubles from 4096 bytes while getcwd reports ERANGE, the largest size tried being
    // 2 MiB; any other error, or running past that, gives ".".
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool copyNewFile(const std::string& source, const std::string& dir, const std::string& name) {
  File in = File::openRaw(source, O_RDONLY | O_NOCTTY);
  struct stat st {};
  if (!in || ::fstat(in.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The source is checked before the directory is created, so a missing source creates nothing.
  if (!_dir_create(dir)) return false;
  // Written whole under a hidden name, then given its name without ever
  // replacing a file another start may have put there meanwhile.
  StagedFile out(dir, stagedPrefixFor(name), 0644);
  if (!out.isOpen()) return false;
  std::vector<std::uint8_t> buf(65536);
  for (;;) {
    const std::ptrdiff_t got = in.read(buf);
    if (got < 0) return false;
    if (got == 0) break;
    // Only the got bytes actually read are written, so the final short read is not padded.
    if (!out.file().write(std::span(buf).first(static_cast<std::size_t>(got)))) return false;
  }
  return out.placeNew(joinPath(dir, name));
}

}  // namespace lngio
