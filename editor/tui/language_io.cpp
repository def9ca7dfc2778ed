#include "editor/tui/language_io.h"

#include "common/pathres.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace lngio {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd openWritable(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return {};
  struct stat st {};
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
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

namespace {

// mkdir -p, splitting at '/'.
bool makeDirectories(const std::string& dir) {
  struct stat st {};
  if (dir.empty() || (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return !dir.empty();
  for (std::size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    const std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool copyNewFile(const std::string& source, const std::string& dir, const std::string& name) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat st {};
  if (!in || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!makeDirectories(dir)) return false;

  std::string tmp = dir + "/." + name + ".XXXXXX";
  Fd out(::mkostemp(tmp.data(), O_CLOEXEC));
  if (!out) return false;
  bool ok = ::fchmod(out.get(), 0644) == 0;
  std::vector<char> buf(65536);
  off_t at = 0;
  while (ok) {
    const ssize_t got = readSome(in.get(), buf.data(), buf.size());
    if (got == 0) break;
    ok = got > 0 && writeAt(out.get(), buf.data(), static_cast<std::size_t>(got), at);
    at += got;
  }
  ok = ok && ::fsync(out.get()) == 0;
  out = Fd();
  const std::string target = dir + "/" + name;
  // Never replace a file another start may have put there meanwhile.
  if (ok && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    // File systems without the flag: a hard link fails just the same when
    // the target exists.
    ok = (errno == EINVAL || errno == ENOSYS) && ::link(tmp.c_str(), target.c_str()) == 0;
    ::unlink(tmp.c_str());
  } else if (!ok) {
    ::unlink(tmp.c_str());
  }
  return ok;
}

}  // namespace lngio
