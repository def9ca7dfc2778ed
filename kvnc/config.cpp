/*
 * Reads the configuration line by line, cuts each line at its first ';' and splits it into at most
 * four words, and fills a _config from them. NODELIST lines append a NodelistDef whose file is
 * found by resolve_nodelist, where a wildcard picks the numbered file closest to the day of the
 * year. NODEPATH sets the output directory, and INCLUDE and EXCLUDE add address patterns. Faults
 * are printed and counted without stopping the read; -1 stands for a file that cannot be opened or
 * read through.
 */
#include "kvnc/config.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "common/dirutil.h"
#include "common/fileio.h"
#include "common/filutil.h"
#include "common/pathres.h"
#include "common/strutil.h"
#include "common/textfile.h"

namespace {

constexpr std::size_t kLineMax = 255;
// Only the first character of a line is tested, so an indented '#' is read as a word and reported
// as an unknown keyword.
constexpr std::string_view kCommentChars = "#%*+-/:;<>|";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Up to four words of a configuration line.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // Words past the fourth are dropped without a fault, so "NODELIST a Boss 2 x" ignores x.
  while (words.size() < 4) {
    while (i < line.size() && is_space(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// atoi stops at the first non-digit, so "2x" gives 2, and the result is narrowed to 16 bits.
std::int16_t to_int16(std::string_view s) {
  return static_cast<std::int16_t>(std::atoi(std::string(s).c_str()));
}

// Every kept name or path is cut to kNamePathMax (249) characters.
std::string bounded(std::string_view s) { return std::string(s.substr(0, kNamePathMax)); }

}  // namespace

std::string resolve_nodelist(std::string_view name, int yday) {
  const std::string path = slashPath(name);
  if (path.find_first_of("*?") == std::string::npos)
    return bounded(_file_exist(path) ? resolvePath(path) : path);
  const std::size_t slash = path.rfind('/');
  const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  // The directory keeps its trailing '/', so the chosen name joins it as is.
  const std::string dir = slash == std::string::npos ? "" : resolvePath(path.substr(0, slash + 1));
  std::string best;
  int best_distance = 0;
  for (const DirEntry& e : scanDir(dir.empty() ? "." : dir, pattern)) {
    if (!e.isFile) continue;
    const std::size_t dot = e.name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string_view ext = std::string_view(e.name).substr(dot + 1);
    // The extension must be one to five digits; "NODELIST.txt" and "NODELIST" are never chosen.
    if (!all_digits(ext) || ext.size() > 5) continue;
    const int number = std::atoi(std::string(ext).c_str());
    // An extension such as ".000" is skipped.
    if (number == 0) continue;
    const int distance = std::abs(number - yday);
    // With yday 120, NODELIST.115 and NODELIST.122 give distances 5 and 2, so .122 wins; the
    // strict '<' keeps the first of equal distances in scan order.
    if (best.empty() || distance < best_distance) {
      best = e.name;
      best_distance = distance;
    }
  }
  // An empty result is what compile_one reports as "no file matches".
  return best.empty() ? "" : bounded(dir + best);
}

int read_config(std::string_view path, _config& cfg, int yday, std::FILE* out) {
  // A device or a pipe named as the configuration would be read for ever
  // (or block the open); only a regular file is a configuration.
  const char* notRegular = nullptr;
  File file = openRegularFile(path, notRegular);
  // notRegular is set only for a file that exists but is not regular; other open failures are
  // caught by isOpen below.
  if (notRegular != nullptr) {
    std::fprintf(out, "Error opening configuration %.*s: not a regular file.\n", static_cast<int>(path.size()),
                 path.data());
    return -1;
  }
  TextReader in(std::move(file), kLineMax);
  if (!in.isOpen()) {
    std::fprintf(out, "Error opening configuration %.*s.\n", static_cast<int>(path.size()),
                 path.data());
    return -1;
  }
  int faults = 0;
  int lineno = 0;
  std::string line;
  // The format takes the word for its %s and the current line number for its %i.
  auto fault = [&](const char* format, std::string_view word) {
    std::fprintf(out, format, std::string(word).c_str(), lineno);
    ++faults;
  };
  while (in.readLine(line)) {
    ++lineno;
    if (line.empty() || kCommentChars.find(line[0]) != std::string_view::npos) continue;
    std::string_view text = line;
    // "NODELIST x.lst ; today's" gives the words NODELIST and x.lst.
    text = text.substr(0, text.find(';'));
    const std::vector<std::string_view> w = words_of(text);
    if (w.empty()) continue;
    if (iequals(w[0], "NODELIST")) {
      // Each NODELIST line past the thirtieth counts as a fault of its own.
      if (cfg.count >= kMaxNodelists) {
        std::fprintf(out, "Too many nodelists.\n");
        ++faults;
        continue;
      }
      if (w.size() < 2) {
        fault("Syntax error '%s', line %i.\n", w[0]);
        continue;
      }
      NodelistDef def;
      def.name = bounded(w[1]);
      def.file = resolve_nodelist(w[1], yday);
      // Points24 also sets zone 2 and Boss sets only the type; a fourth word overrides the zone,
      // so "NODELIST p.lst Points24 3" gives zone 3.
      if (w.size() >= 3) {
        if (iequals(w[2], "Points24")) {
          def.type = kPoints24;
          def.zone = 2;
        } else if (iequals(w[2], "Boss")) {
          def.type = kBossPointlist;
        } else if (all_digits(w[2])) {
          def.zone = to_int16(w[2]);
        } else {
          fault("Syntax error '%s', line %i.\n", w[2]);
          // The definition is dropped, so a faulty NODELIST line adds no list.
          continue;
        }
      }
      if (w.size() >= 4) def.zone = to_int16(w[3]);
      cfg.nodelist[static_cast<std::size_t>(cfg.count++)] = def;
    } else if (iequals(w[0], "NODEPATH") || iequals(w[0], "INCLUDE") ||
               iequals(w[0], "EXCLUDE")) {
      if (w.size() < 2) {
        fault("Syntax error '%s', line %i.\n", w[0]);
      } else if (iequals(w[0], "NODEPATH")) {
        // A later NODEPATH replaces an earlier one.
        cfg.base = bounded(slashPath(w[1]));
      } else {
        (iequals(w[0], "INCLUDE") ? cfg.include : cfg.exclude).insertText(w[1]);
      }
    } else {
      fault("Unknown keyword '%s', line %i.\n", w[0]);
    }
  }
  // A file that opens but cannot be read (a directory, a disk fault) must
  // not pass for an empty configuration: that would replace the indexes
  // with empty ones.
  if (in.failed()) {
    std::fprintf(out, "Error reading configuration %.*s.\n", static_cast<int>(path.size()), path.data());
    return -1;
  }
  // main treats any non-zero count as a failed configuration.
  return faults;
}
