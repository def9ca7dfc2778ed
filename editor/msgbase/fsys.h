// The few file-system services the *.MSG base needs, on top of common/:
// case-insensitive names, close-on-exec descriptors, EINTR retried, short
// writes as failures, read-only as "no write permission bits", renames that
// never replace, directory creation at both separators.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace msgfs {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The existing spelling of path, found component by component without regard
// to ASCII case (the exact spelling wins). Components that do not exist are
// kept as given. '\\' separates levels like '/'.
std::string resolve(const std::string& path);
// Opens (deny none) with O_CLOEXEC after resolving the name's case; a file
// created without any existing match gets the lower-case form of its name.
Fd openFile(const std::string& path, int flags, mode_t mode = 0644);
// Reads up to out.size() bytes at off; returns the count, or -1 on error.
long readAt(int fd, std::uint64_t off, std::span<std::uint8_t> out);
// Writes all bytes at off; false on error or short write.
bool writeAt(int fd, std::uint64_t off, std::span<const std::uint8_t> in);
// True when the open file has no write permission bit.
bool isReadOnly(int fd);
// Sets (clears every write bit) or clears (restores the mode the file had
// when it was set, else adds the owner's write bit) the read-only attribute.
bool setReadOnly(const std::string& path, bool on);
// Mode bits of an existing file; false when it cannot be examined.
bool fileMode(const std::string& path, mode_t& mode);
// True when a file or directory of that name exists (any case).
bool exists(const std::string& path);
// True when path is an existing directory (any case).
bool isDirectory(const std::string& path);
// Creates every missing level of a directory path.
bool makeDirs(const std::string& path);
// Renames without replacing an existing target; false when the target
// exists or the rename fails.
bool renameNoReplace(const std::string& from, const std::string& to);
// Deletes a file (any case).
bool removeFile(const std::string& path);
// Creates path holding exactly bytes, in one step: the file is written under
// a hidden name beside it and linked in, so no other program ever sees it
// empty or part-written. False when that fails; errno EEXIST when a file of
// that name (in any case) already exists, which is then left alone.
bool createWhole(const std::string& path, std::span<const std::uint8_t> bytes);

// How long an opener waits for a base that another program is creating at
// the same moment (files made, header not yet written) before it takes the
// base as damaged, and the pause between looks.
inline constexpr std::uint32_t kCreatingWaitMs = 2000;
inline constexpr std::uint32_t kCreatingPauseMs = 5;

// One entry of a directory listing.
struct DirEntry {
  std::string name;
  std::uint64_t size = 0;
};
// Regular files of dir whose names end with suffix (ASCII case ignored).
bool listFiles(const std::string& dir, const std::string& suffix, std::vector<DirEntry>& out);

}  // namespace msgfs
