// One open file of a Squish base: positioned reads and writes that either
// move every byte or fail, so a short read of a damaged file is an error and
// never a half-filled record.
#pragma once

#include <cstdint>
#include <span>

namespace squish {

class SqFile {
 public:
  SqFile() = default;
  explicit SqFile(int fd) : fd_(fd) {}
  ~SqFile() { close(); }
  SqFile(SqFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  SqFile& operator=(SqFile&& o) noexcept;
  SqFile(const SqFile&) = delete;
  SqFile& operator=(const SqFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Closes the descriptor (and with it our locks on the file).
  void close();

  // Reads exactly out.size() bytes at ofs; false on a short read or error.
  bool readAt(std::uint64_t ofs, std::span<std::uint8_t> out) const;
  // Reads up to out.size() bytes at ofs; the count read, or -1 on error.
  std::int64_t readSome(std::uint64_t ofs, std::span<std::uint8_t> out) const;
  // Writes all of in at ofs; false on any error, a short write included.
  bool writeAt(std::uint64_t ofs, std::span<const std::uint8_t> in);
  // Current size of the file, or -1 on error.
  std::int64_t size() const;
  // Cuts or extends the file to len bytes.
  bool truncate(std::uint64_t len);
  // Takes a write lock on len bytes at pos, tried 16 times 100 ms apart.
  // Succeeds at once where the file system has no locking at all.
  bool lockRegion(std::uint64_t pos, std::uint64_t len);
  // Drops a lock taken by lockRegion.
  bool unlockRegion(std::uint64_t pos, std::uint64_t len);

 private:
  int fd_ = -1;
};

}  // namespace squish
