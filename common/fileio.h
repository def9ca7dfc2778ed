// An open file descriptor with the platform rules every module follows:
// descriptors are close-on-exec, EINTR is retried, and a write either
// writes everything or fails (a short write is a failure, errno tells why:
// ENOSPC, EIO, ...). Failures leave errno as the system call set it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class File {
 public:
  File() = default;
  // Takes ownership of an open descriptor.
  explicit File(int fd) noexcept : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens path as given (no case resolution) with O_CLOEXEC added.
  static File openRaw(const std::string& path, int flags, unsigned mode = 0666);
  // Resolves path case-insensitively, then opens it with O_CLOEXEC added.
  static File open(std::string_view path, int flags, unsigned mode = 0666);

  bool isOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return isOpen(); }
  int fd() const { return fd_; }
  // Gives up ownership and returns the descriptor.
  int release() noexcept;
  // Closes the descriptor; false when close reported an error.
  bool close();

  // Reads up to buf.size() bytes at the current position; fewer only at the
  // end of the file. Returns the count, or -1 on error.
  std::ptrdiff_t read(std::span<std::uint8_t> buf);
  // Reads exactly buf.size() bytes; false on error or early end of file.
  bool readExact(std::span<std::uint8_t> buf);
  // Writes all of data at the current position; false on any failure.
  bool write(std::span<const std::uint8_t> data);
  bool write(std::string_view data);

  // Like read/readExact/write, at a given offset; the position is unchanged.
  std::ptrdiff_t readAt(std::int64_t offset, std::span<std::uint8_t> buf);
  bool readExactAt(std::int64_t offset, std::span<std::uint8_t> buf);
  bool writeAt(std::int64_t offset, std::span<const std::uint8_t> data);

  // Moves the position (SEEK_SET, SEEK_CUR, SEEK_END); new position or -1.
  std::int64_t seek(std::int64_t offset, int whence = 0);
  // The current position, or -1.
  std::int64_t tell() const;
  // The file's length in bytes, or -1.
  std::int64_t size() const;
  // Cuts or extends the file to length bytes.
  bool truncate(std::int64_t length);
  // Flushes the file's data and metadata to the disk.
  bool sync();

 private:
  int fd_ = -1;
};

// Opens path (case resolved) for reading when it names a regular file. A
// FIFO does not block the open, and a device (which may never end), pipe,
// socket or directory is refused: the File is then closed and notRegular
// names what it is ("a device", ...). After a failed open notRegular is
// null and errno tells why.
File openRegularFile(std::string_view path, const char*& notRegular);

// Reads the whole file at path (case resolved); false on any failure.
bool readWholeFile(std::string_view path, std::string& out);
