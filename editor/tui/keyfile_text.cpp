// Keyword hash, tokenizer, comment cutter and line splitter of the key file.
#include "editor/tui/keyfile_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tui::detail {
namespace {

// Builds the usual MSB-first lookup table: each entry is the byte placed in the high byte and
// shifted eight times, XORing 1021h whenever the top bit falls out; being constexpr, it exists
// before the program runs.
constexpr std::array<std::uint16_t, 256> makeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i << 8;
    for (int b = 0; b < 8; ++b) r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
    t[i] = static_cast<std::uint16_t>(r);
  }
  return t;
}
constexpr auto kCrc16 = makeCrc16Table();

constexpr std::size_t kMaxFile = 16u << 20;

bool isSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

}  // namespace

// Only a..z are upper-cased; bytes of 80h and above are hashed as they are, and an empty word
// gives FFFFh.
std::uint16_t keyHash(std::string_view word) {
  std::uint16_t r = 0xFFFF;
  for (char ch : word) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
    r = static_cast<std::uint16_t>((r << 8) ^ kCrc16[((r >> 8) ^ c) & 0xFF]);
  }
  return r;
}

// A comma sets commaMode: "a, b c" gives "a" and then " b c", with blanks kept because the skip is
// turned off. A quote or '(' still opens its own kind of token in that mode.
std::vector<KeyToken> splitKeyTokens(std::string_view line, std::size_t maxTokens) {
  std::vector<KeyToken> out;
  std::size_t i = 0;
  bool commaMode = false;
  while (out.size() < maxTokens) {
    if (!commaMode)
      while (i < line.size() && isSeparator(line[i])) ++i;
    if (i >= line.size()) break;
    KeyToken t;
    char end = 0;
    if (line[i] == '"') {
      t.quoted = true;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // Only a backslash before a quote is dropped; any other backslash stays in the text.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') ++i;
        t.text += line[i];
      }
    } else if (line[i] == '(') {
      // Parentheses do not nest, the token is not marked quoted, and an unclosed one runs to the
      // end of the line.
      for (++i; i < line.size() && line[i] != ')'; ++i) t.text += line[i];
    } else {
      for (; i < line.size() && (commaMode ? line[i] != ',' : !isSeparator(line[i])); ++i) t.text += line[i];
      if (i < line.size()) end = line[i];
      out.push_back(std::move(t));
      commaMode = end == ',';
      if (i < line.size()) ++i;
      continue;
    }
    // After a quoted or parenthesised token commaMode is off, so a following comma is skipped as a
    // separator.
    if (i < line.size()) ++i;  // the closing quote or parenthesis
    out.push_back(std::move(t));
    commaMode = false;
  }
  return out;
}

// The comment markers count only at the very first character: "  ; x" is not a comment line but is
// cut to its two blanks.
std::optional<std::string_view> cutComment(std::string_view line) {
  if (line.starts_with('%') || line.starts_with(';') || line.starts_with("//")) return std::nullopt;
  bool inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') inQuotes = !inQuotes;
    else if (line[i] == ';' && !inQuotes) return line.substr(0, i);
  }
  return line;
}

// "a\r\nb" gives "a" and "b"; "a\n\n" gives "a" and ""; a final line break adds no empty line, and
// nothing after 1Ah is read.
std::vector<std::string> textLines(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  bool pending = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x1a') break;
    if (c == '\n' || c == '\r') {
      out.push_back(std::move(cur));
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    cur += c;
    pending = true;
  }
  if (pending) out.push_back(std::move(cur));
  return out;
}

// An existing exact spelling is returned at once; otherwise the first directory entry in readdir
// order that matches ignoring ASCII case is used. "/x" searches "/", and a missing directory or no
// match returns the path unchanged.
std::string resolveFileName(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return path;
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return path;
  std::string found = path;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i) {
      char a = n[i], b = name[i];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
      same = a == b;
    }
    if (same) {
      found = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + std::string(n);
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(resolveFileName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads in 64 KiB chunks and retries on EINTR. out is cleared only after the open succeeds, so a
// failed open leaves it unchanged, while a later read failure or the 16 MiB limit leaves partial
// data in it.
bool readTextFile(const std::string& path, std::string& out) {
  const int fd = ::open(resolveFileName(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > kMaxFile) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace tui::detail
