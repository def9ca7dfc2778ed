/*
 * Holds the helpers every tosser importer shares: bounded file reading, splitting of
 * blank-separated words, and field, number and address-table readers. On short data these readers
 * give empty text, zero or the first configured address instead of reading past the record. The
 * final step hands an imported area, or the netmail area, to the area list. Callers read the whole
 * file once and then only slice it, so every later check is against that one buffer's size.
 */
#include "editor/config/import/importutil.h"

#include <fcntl.h>

#include <algorithm>
#include <utility>

#include "common/fileio.h"
#include "common/le.h"
#include "common/strutil.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/settings.h"
#include "editor/msgbase/msgbase.h"

namespace tosser {

namespace {
constexpr int kTextCannotRead = 132;
constexpr int kTextBadValue = 24;
// This is the highest board number accepted for a Hudson area.
constexpr int kMaxBoard = 200;
}  // namespace

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  out.clear();
  const char* notRegular = nullptr;
  File f = openRegularFile(path, notRegular);
  bool ok = f.isOpen();
  // Each read asks for no more than the bytes still allowed, so out never grows past maxBytes.
  std::uint8_t buf[65536];
  while (ok && out.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buf, maxBytes - out.size());
    const std::ptrdiff_t n = f.read(std::span<std::uint8_t>(buf, want));
    if (n < 0) ok = false;
    // A read error fails the whole file, while end of file (0) just stops with what was read.
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  // On failure out is emptied so that a caller never sees part of a file, and the message is given
  // here.
  if (!ok) {
    out.clear();
    cannotRead(path);
  }
  return ok;
}

std::vector<std::string> blankWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto blank = [&](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
  while (i < line.size()) {
    if (blank(i)) {
      ++i;
      continue;
    }
    // Only a quote at the start of a word opens a quoted word; a quote inside a word stays as a
    // character.
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line. i then goes one past the end, which ends the
      // loop.
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(i)) ++i;
    words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

void cannotRead(std::string_view path) { showFaultText(kTextCannotRead, {path}); }

std::string inDir(std::string_view dir, std::string_view name) {
  std::string p(dir);
  p += '/';
  p += name;
  return p;
}

std::string fieldText(Bytes data, std::size_t off, std::size_t size) {
  if (off >= data.size()) return {};
  const std::size_t avail = std::min(size, data.size() - off);
  const auto* begin = reinterpret_cast<const char*>(data.data() + off);
  std::string_view field(begin, avail);
  // When there is no NUL, find returns npos and substr takes the whole field.
  const std::size_t nul = field.find('\0');
  return std::string(field.substr(0, nul));
}

std::string prefixedText(Bytes data, std::size_t off, std::size_t size) {
  if (size == 0 || off >= data.size()) return {};
  // The length byte is capped at size - 1, the room after it, and at the data left after it. For
  // example, a byte of 200 in a 61-byte field gives 60 characters.
  std::size_t len = std::min<std::size_t>(data[off], size - 1);
  len = std::min(len, data.size() - off - 1);
  return std::string(reinterpret_cast<const char*>(data.data() + off + 1), len);
}

std::uint8_t byteAt(Bytes data, std::size_t off) { return off < data.size() ? data[off] : 0; }

std::uint16_t get16(Bytes data, std::size_t off) {
  // Checking off first keeps data.size() - off from wrapping for an offset past the end.
  return off <= data.size() && data.size() - off >= 2 ? le::get16(data.data() + off) : 0;
}

std::uint32_t get32(Bytes data, std::size_t off) {
  return off <= data.size() && data.size() - off >= 4 ? le::get32(data.data() + off) : 0;
}

aka akaAt(Bytes data, std::size_t off) {
  aka a;
  a.zone = static_cast<std::int16_t>(get16(data, off));
  a.net = static_cast<std::int16_t>(get16(data, off + 2));
  a.node = static_cast<std::int16_t>(get16(data, off + 4));
  a.point = static_cast<std::int16_t>(get16(data, off + 6));
  return a;
}

address firstAddress() {
  const auto& list = config().addresses;
  return list.empty() ? address{} : list.front();
}

address tableAddress(Bytes data, std::size_t off, std::size_t entrySize, std::size_t count, std::size_t index) {
  // The division counts only whole entries after off, so an entry cut off by the end of the data
  // is refused. With 20 bytes left and 8-byte entries, only indexes 0 and 1 are read.
  if (index >= count || off > data.size() || (data.size() - off) / entrySize <= index) return firstAddress();
  // Only the aka is filled, and the rest of the address stays value-initialised.
  address a{};
  a.this_aka = akaAt(data, off + index * entrySize);
  return a;
}

bool addImportedArea(AreaRecord area, const Source& from) {
  // A record without a tag (an empty slot, or damage) names no area.
  if (area.tag.empty()) return false;
  // A Hudson board outside 1 to 200 is refused before anything else about the area changes, and
  // the message names the file, the board and the record's place.
  if (area.format() == baseformat::kHudson && (area.board < 1 || area.board > kMaxBoard)) {
    showFaultText(kTextBadValue, {from.file, std::to_string(area.board), from.where});
    return false;
  }
  strrslash(area.path);
  // Origin text read from the tosser is marked with source 2; an empty text leaves the source
  // unchanged.
  if (!area.areaText.empty()) area.areaTextSource = 2;
  area.settings = &areaList().defaults;
  return addArea(std::move(area));
}

void addNetmailArea(std::string_view description, std::string_view path, const address& addr, int group,
                    bool numericGroup) {
  AreaRecord net;
  net.tag = "NETMAIL";
  net.description = description;
  net.path = path;
  net.type = static_cast<std::uint8_t>(areakind::kNet << 4 | baseformat::kFido);
  net.addr = addr;
  net.group = static_cast<std::int16_t>(group);
  if (numericGroup) net.flags |= areaflag::kNumericGroup;
  // Its tag is always set and its format is Fido, so neither check can refuse it. The result is
  // not used.
  addImportedArea(std::move(net), {});
}

}  // namespace tosser
