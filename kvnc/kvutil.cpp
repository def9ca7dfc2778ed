/*
 * Wildcard matching with optional ASCII case folding, '\' to '/' path conversion, a sorted
 * directory listing filtered by that matching, and a DOS-style line reader. strmatch works
 * recursively, one pattern element at a time; scan_files matches names ignoring case and keeps
 * only regular files. LineReader counts every byte it consumes, so a caller can locate each line
 * in the file.
 */
#include "kvnc/kvutil.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace kvutil {
namespace {

char up(char c, bool icase) { return icase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// True when c is among the characters of a set that starts at p (behind
// '['); end is where the set closes (or the pattern's end).
bool in_set(std::string_view p, std::size_t& end, char c, bool icase) {
  // A set holds literal characters only: "[a-c]" matches 'a', '-' or 'c'. An unclosed set runs to
  // the end of the pattern.
  end = p.find(']');
  if (end == std::string_view::npos) end = p.size();
  for (std::size_t i = 0; i < end; ++i)
    if (up(p[i], icase) == up(c, icase)) return true;
  return false;
}

std::string_view after_set(std::string_view p, std::size_t end) {
  // After an unclosed set nothing of the pattern is left, so the text must end there.
  return end < p.size() ? p.substr(end + 1) : std::string_view();
}

}  // namespace

std::string slash_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i], true) != up(b[i], true)) return false;
  return true;
}

bool strmatch(std::string_view t, std::string_view p, bool icase) {
  if (p.empty()) return t.empty();
  if (p[0] == '*') {
    if (p.size() == 1) return true;
    const char next = p[1];
    // For "*.tmp" against "a.tmp", only position 1 matches '.', and "tmp" is then matched against
    // "tmp".
    for (std::size_t i = 0; i <= t.size(); ++i) {
      if (next == '[') {
        std::size_t end;
        if (i < t.size() && in_set(p.substr(2), end, t[i], icase) &&
            strmatch(t.substr(i + 1), after_set(p.substr(2), end), icase))
          return true;
      } else if (i < t.size() && (up(next, icase) == up(t[i], icase) || next == '?')) {
        if (strmatch(t.substr(i + 1), p.substr(2), icase)) return true;
      }
    }
    return false;
  }
  // Every element other than '*' needs one character of text.
  if (t.empty()) return false;
  if (p[0] == '[') {
    std::size_t end;
    if (!in_set(p.substr(1), end, t[0], icase)) return false;
    return strmatch(t.substr(1), after_set(p.substr(1), end), icase);
  }
  if (p[0] == '?' || up(p[0], icase) == up(t[0], icase)) return strmatch(t.substr(1), p.substr(1), icase);
  return false;
}

std::vector<std::string> scan_files(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || !strmatch(name, pattern, true)) continue;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is listed; entries that stat fails
    // on are skipped.
    if (::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  // The sort is by byte value, so upper-case names come before lower-case ones.
  std::sort(names.begin(), names.end());
  return names;
}

LineReader::LineReader(const std::string& path, std::size_t max_line) : max_line_(max_line) {
  f_ = std::fopen(path.c_str(), "rbe");
  if (f_ == nullptr) return;
  struct stat st;
  // size_ stays 0 when fstat fails.
  if (::fstat(::fileno(f_), &st) == 0) size_ = st.st_size;
}

LineReader::~LineReader() {
  if (f_ != nullptr) std::fclose(f_);
}

int LineReader::get() {
  int c;
  // -2 marks an empty pending_, since -1 is EOF.
  if (pending_ != -2) {
    c = pending_;
    pending_ = -2;
  } else {
    c = std::getc(f_);
  }
  // A 1Ah byte is not counted in the offset, and ended_ makes every later read_line return false.
  if (c == 0x1A) {
    ended_ = true;
    return -1;
  }
  if (c != EOF) ++offset_;
  return c;
}

bool LineReader::read_line(std::string& line) {
  line.clear();
  if (f_ == nullptr || ended_) return false;
  line_offset_ = offset_;
  int c = get();
  // A file "a\n" gives one line "a" and then false, with no empty line after it.
  if (c == EOF) {
    ended_ = true;
    return false;
  }
  for (; c != EOF && c != '\n' && c != '\r'; c = get())
    if (line.size() < max_line_) line.push_back(static_cast<char>(c));
  if (c == '\r') {
    // This read goes past get(), so a following LF is counted here. Any other byte is saved for
    // the next line, and if it is 1Ah, get() ends the text there.
    const int n = std::getc(f_);
    if (n == '\n')
      ++offset_;
    else if (n != EOF)
      pending_ = n;
  }
  return true;
}

}  // namespace kvutil
