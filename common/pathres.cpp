// Case-insensitive path resolution and path text helpers.
#include "common/pathres.h"

#include <dirent.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include <memory>
#include <unordered_map>
#include <vector>

#include "common/strutil.h"

namespace {

std::vector<std::string_view> splitLevels(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == '/') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != '/') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool entryExists(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool entryExistsAt(int dirFd, const std::string& name) {
  return ::faccessat(dirFd, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// A directory descriptor for walking a path one level at a time, so that
// every level is looked up in the level before it: the work grows with the
// path's length, never with its square.
class DirFd {
 public:
  explicit DirFd(bool absolute) : fd_(absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD) {}
  ~DirFd() { reset(); }
  DirFd(const DirFd&) = delete;
  DirFd& operator=(const DirFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ == AT_FDCWD || fd_ >= 0; }
  // Steps into the directory name of the current one; invalid when it is
  // missing or not a directory.
  void enter(const std::string& name) {
    const int next = valid() ? ::openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    reset();
    fd_ = next;
  }

 private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// Listings of the directories looked into last: a *.MSG area copied from
// DOS holds thousands of upper-case names, and reading it would otherwise
// scan the whole directory once per message. Only hits are taken from a
// listing, and only after checking that the entry still exists; a name not
// in the listing always leads to a fresh scan, so a file another program
// has just created is never missed.
class Listings {
 public:
  // The entry of the directory dirFd (whose path is dir) whose name equals
  // name ignoring case; the smallest such name byte-wise when there are
  // several, so the choice never depends on the order of the directory.
  // Empty when there is none.
  std::string find(int dirFd, const std::string& dir, std::string_view name) {
    const std::string key = upperAscii(name);
    if (auto it = byDir_.find(dir); it != byDir_.end()) {
      if (auto e = it->second.find(key); e != it->second.end() && entryExistsAt(dirFd, e->second))
        return e->second;
    }
    if (byDir_.size() >= kMaxDirs) byDir_.clear();
    auto& names = byDir_[dir];
    names = scan(dirFd);
    const auto e = names.find(key);
    return e == names.end() ? std::string() : e->second;
  }

 private:
  using Names = std::unordered_map<std::string, std::string>;  // upper-cased -> on disk

  static Names scan(int dirFd) {
    Names names;
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(fd), ::closedir);
    if (!d) {
      ::close(fd);
      return names;
    }
    while (const dirent* e = ::readdir(d.get())) {
      const std::string_view n(e->d_name);
      auto [it, added] = names.try_emplace(upperAscii(n), n);
      if (!added && n < it->second) it->second.assign(n);
    }
    return names;
  }

  static constexpr std::size_t kMaxDirs = 16;
  std::unordered_map<std::string, Names> byDir_;
};

std::string findIgnoringCase(int dirFd, const std::string& dir, std::string_view name) {
  static Listings listings;
  return listings.find(dirFd, dir, name);
}

}  // namespace

std::string slashPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool hasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty()) return std::string(name);
  if (!isSlash(out.back())) out += '/';
  while (!name.empty() && isSlash(name.front())) name.remove_prefix(1);
  out += name;
  return out;
}

std::string dirPart(std::string_view path) {
  std::size_t at = path.size();
  while (at > 0 && !isSlash(path[at - 1])) --at;
  if (at == 0) return {};
  std::string out = slashPath(path.substr(0, at));
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string resolvePath(std::string_view path) {
  const std::string s = slashPath(path);
  if (s.empty()) return s;
  // The common case: spelled as on disk. A path the system could never
  // open is not worth walking either; opening it fails with ENAMETOOLONG.
  if (s.size() >= PATH_MAX || entryExists(s)) return s;

  const bool absolute = s.front() == '/';
  const bool trailing = s.size() > 1 && s.back() == '/';
  std::string out = absolute ? "/" : "";
  DirFd dir(absolute);
  bool missing = false;
  for (std::string_view level : splitLevels(s)) {
    std::string next(level);
    if (missing || !dir.valid()) {
      missing = true;
      next = lowerAscii(level);
    } else if (level != "." && level != ".." && !entryExistsAt(dir.get(), next)) {
      std::string found = findIgnoringCase(dir.get(), out, level);
      if (found.empty()) {
        missing = true;
        next = lowerAscii(level);
      } else {
        next = std::move(found);
      }
    }
    if (!missing) dir.enter(next);
    out += next;
    out += '/';
  }
  if (out.size() > 1 && !trailing) out.pop_back();
  return out;
}

std::optional<std::string> absolutePath(std::string_view path) {
  std::string cwd(256, '\0');
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE || cwd.size() > (1u << 20)) return std::nullopt;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::char_traits<char>::length(cwd.c_str()));
  return absolutePath(path, cwd);
}

std::optional<std::string> absolutePath(std::string_view path, std::string_view cwd) {
  if (hasDriveLetter(path)) return std::nullopt;
  std::string full = slashPath(path);
  if (full.empty() || full.front() != '/') full = joinPath(slashPath(cwd), full);
  std::vector<std::string_view> kept;
  for (std::string_view level : splitLevels(full)) {
    if (level == ".") continue;
    if (level == "..") {
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(level);
  }
  std::string out;
  for (std::string_view level : kept) {
    out += '/';
    out += level;
  }
  return out.empty() ? std::string("/") : out;
}
