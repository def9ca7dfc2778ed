// The few file operations the language file needs, on POSIX descriptors.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace lngio {

// An owned file descriptor, closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();

  int get() const { return fd_; }
  int release() { int fd = fd_; fd_ = -1; return fd; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Opens a plain file for reading and writing. Fails for anything but a
// plain file, and for a file without write permission bits: that is what
// read-only means here, even to root, who could open it anyway.
Fd openWritable(const std::string& path);

// One read() retried on EINTR; bytes read, 0 at the end, -1 on error.
ssize_t readSome(int fd, void* buf, std::size_t n);

// Reads or writes exactly n bytes at an offset; false on a short transfer.
bool readAt(int fd, void* buf, std::size_t n, off_t offset);
bool writeAt(int fd, const void* buf, std::size_t n, off_t offset);

// True when path names an existing plain file.
bool isPlainFile(const std::string& path);

// The path of the plain file called name in dir, found without regard to
// ASCII case (files copied from DOS are often in capitals); the exact
// spelling wins. Empty when there is none.
std::string findPlainFile(const std::string& dir, const std::string& name);

// The absolute current directory ("." if it cannot be read).
std::string currentDirectory();

// Copies source to dir/name as a new writable file: dir is created when
// missing, the data goes through a temporary file that is synced and then
// renamed without replacing anything. False on any failure (and when
// dir/name already exists).
bool copyNewFile(const std::string& source, const std::string& dir, const std::string& name);

}  // namespace lngio
