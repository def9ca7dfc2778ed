#include "editor/compose/reader/attachsize.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/pathres.h"

namespace {

bool climbsUp(std::string_view name) {
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t j = i;
    while (j < name.size() && name[j] != '/' && name[j] != '\\') ++j;
    if (name.substr(i, j - i) == "..") return true;
    i = j + 1;
  }
  return false;
}

// True when path lies in a file system of the kernel's own: its files claim
// sizes (or are regular) without being files anyone attached.
bool inKernelTree(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return true;
  const std::string_view r(real.get());
  for (std::string_view root : {"/proc", "/sys"})
    if (r == root || (r.starts_with(root) && r[root.size()] == '/')) return true;
  return false;
}

// Size of the regular file name, or 0 when it is missing or anything else.
std::uintmax_t regularFileSize(std::string_view name) {
  if (climbsUp(name)) return 0;
  const std::string path = resolvePath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || inKernelTree(path)) return 0;
  return static_cast<std::uintmax_t>(st.st_size);
}

}  // namespace

AttachedFiles attachedFiles(std::string_view subject) {
  AttachedFiles out;
  std::uintmax_t bytes = 0;
  std::size_t i = 0;
  while (i < subject.size()) {
    while (i < subject.size() && subject[i] == ' ') ++i;
    std::size_t j = i;
    while (j < subject.size() && subject[j] != ' ') ++j;
    if (j > i) {
      ++out.files;
      bytes += regularFileSize(subject.substr(i, j - i));
    }
    i = j;
  }
  out.kib = static_cast<std::uint32_t>(std::min<std::uintmax_t>(bytes / 1024, 0xFFFFFFFFu));
  return out;
}
