// One file of a JAM base: a close-on-exec descriptor opened deny-none with
// its name found case-insensitively, positional reads and writes (EINTR
// retried, a short write is a failure), and the region lock that guards
// every change of a base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "editor/msgbase/fsys.h"

class JamFile {
 public:
  JamFile() = default;
  // Opens path (any case; created in lower case with O_CREAT when no name
  // matches); closed on failure with errno as open() left it.
  static JamFile open(const std::string& path, int flags);

  explicit operator bool() const { return static_cast<bool>(fd_); }
  int fd() const { return fd_.get(); }

  // Reads up to buf.size() bytes at offset, fewer only at the end of the
  // file; the count, or -1 on error.
  std::ptrdiff_t readAt(std::int64_t offset, std::span<std::uint8_t> buf) const;
  // Reads exactly buf.size() bytes; false on error or early end of file.
  bool readExactAt(std::int64_t offset, std::span<std::uint8_t> buf) const;
  // Writes all of data at offset; false on any failure.
  bool writeAt(std::int64_t offset, std::span<const std::uint8_t> data) const;
  // Length in bytes, or -1.
  std::int64_t size() const;
  // Cuts the file to length bytes.
  bool truncate(std::int64_t length) const;

  // Locks (on) or unlocks len bytes at pos. Locks are open-file-description
  // locks, which conflict with the classic fcntl locks of other FidoNet
  // programs and with our own second descriptor of the file; a held lock is
  // tried 16 times 100 ms apart. Where the file system has no locks at all,
  // it reports success, as a DOS machine without file sharing did.
  bool lockRegion(std::uint32_t pos, std::uint32_t len, bool on) const;

 private:
  msgfs::Fd fd_;
};
