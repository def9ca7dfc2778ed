/*
 * Reads a user list as fixed-length records addressed by number, so each position is a record
 * index and stepping to the next or previous entry is plain arithmetic. open measures the record
 * length from the first line, record reads one record up to its line end, and entryOfLine splits
 * it into name and address. locate either scans all records for an address or binary-searches the
 * name order with a case-blind prefix comparison.
 */
#include "editor/nodelist/userlist/userlist.h"

#include <fcntl.h>

#include <algorithm>

#include "common/strutil.h"

namespace nodelist {

namespace {

// The beginning of line against text, without regard to case, over the
// length of text: <0 when the line sorts before it.
int comparePrefix(std::string_view line, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A line shorter than the text counts as 0 bytes past its end, so it sorts before: line "Pub"
    // against text "Publ" gives 0 minus 'L', below zero.
    const int l = i < line.size() ? static_cast<std::uint8_t>(toUpperAscii(line[i])) : 0;
    const int t = static_cast<std::uint8_t>(toUpperAscii(text[i]));
    if (l != t) return l - t;
  }
  return 0;
}

std::string_view trimmed(std::string_view s) { return trimRight(skipSpaces(s)); }

}  // namespace

std::unique_ptr<UserList> UserList::open(const std::string& path) {
  const char* kind = nullptr;
  std::unique_ptr<UserList> ul(new UserList());
  ul->file_ = openRegularFile(path, kind);
  if (!ul->file_) return nullptr;
  const std::int64_t size = ul->file_.size();
  std::string head(static_cast<std::size_t>(kUserRecordMax + 2), '\0');
  const std::ptrdiff_t got =
      ul->file_.readAt(0, {reinterpret_cast<std::uint8_t*>(head.data()), head.size()});
  if (got <= 0) return nullptr;
  head.resize(static_cast<std::size_t>(got));
  const std::size_t lf = head.find('\n');
  // A line end found beyond kUserRecordMax is still rejected by the range check that follows.
  if (lf == std::string::npos) return nullptr;  // no line end within the longest record
  // The length includes the line end: a first line of 46 characters plus CR LF gives 48, and a
  // 4800-byte file then holds 100 records; a trailing partial record is not counted by the
  // division below.
  ul->recordLength_ = static_cast<std::int64_t>(lf + 1);
  if (ul->recordLength_ < kUserRecordMin || ul->recordLength_ > kUserRecordMax) return nullptr;
  ul->records_ = size / ul->recordLength_;
  return ul;
}

NodePos UserList::at(std::int64_t n) {
  NodePos p;
  p.a = n;
  return p;
}

std::string UserList::record(std::int64_t n) {
  if (n < 0 || n >= records_) return {};
  std::string line(static_cast<std::size_t>(recordLength_), '\0');
  const std::ptrdiff_t got =
      file_.readAt(n * recordLength_, {reinterpret_cast<std::uint8_t*>(line.data()), line.size()});
  line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  // Cuts at the first CR or LF; when neither is present both finds give npos and the read size
  // stands.
  line.resize(std::min({line.size(), line.find('\r'), line.find('\n')}));
  return line;
}

NodeEntry UserList::entryOfLine(std::string_view line) {
  NodeEntry e;
  e.setNotAvailable();
  std::string_view rest = trimmed(line);
  // The last blank-separated word is the address candidate; a line that is only an address leaves
  // an empty name, and when the last word is no valid address the whole trimmed line becomes the
  // name.
  const std::size_t blank = rest.find_last_of(" \t");
  const std::string_view lastWord = blank == std::string_view::npos ? rest : rest.substr(blank + 1);
  if (validaddr(lastWord)) {
    setaka(e.address, lastWord);
    rest = trimmed(rest.substr(0, blank == std::string_view::npos ? 0 : blank));
  }
  e.name = cut(rest, kSysopMax);
  return e;
}

std::optional<NodePos> UserList::locate(std::string_view text, bool byAddress) {
  if (byAddress) {
    aka wanted;
    setaka(wanted, text);
    // Reads every record in turn, since the file is in name order; when none matches, control
    // falls on to the name search below with the same text.
    for (std::int64_t n = 0; n < records_; ++n)
      if (entryOfLine(record(n)).address == wanted) return at(n);
  }
  // The first record whose beginning does not sort before the text: the
  // first match when there is one.
  std::int64_t lo = 0, hi = records_;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    // Lower-bound search: with records "ADAMS", "BAKER", "BROWN" and text "b", lo ends at 1, the
    // first record starting with B.
    if (comparePrefix(record(mid), text) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Every record sorts before the text, so there is no position to show.
  if (lo >= records_) return std::nullopt;
  return at(lo);
}

std::optional<NodePos> UserList::first(bool) { return records_ > 0 ? std::optional(at(0)) : std::nullopt; }
std::optional<NodePos> UserList::last(bool) { return records_ > 0 ? std::optional(at(records_ - 1)) : std::nullopt; }

std::optional<NodePos> UserList::next(const NodePos& p) {
  if (p.a < 0 || p.a + 1 >= records_) return std::nullopt;
  return at(p.a + 1);
}

std::optional<NodePos> UserList::prev(const NodePos& p) {
  // Record 0 has no predecessor; a position past the end also gets none.
  if (p.a <= 0 || p.a > records_) return std::nullopt;
  return at(p.a - 1);
}

NodeEntry UserList::entry(const NodePos& p) { return entryOfLine(record(p.a)); }

}  // namespace nodelist
