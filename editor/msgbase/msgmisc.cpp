#include "editor/msgbase/msgmisc.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/msgbase/msgrecord.h"
#include "editor/msgbase/textutil.h"

bool isItMine(const char* name, const address* addr, std::span<const UserIdentity> identities,
              std::span<const address> akas) {
  for (const auto& id : identities) {
    if (name && kit::iequal(name, id.name)) return true;
    if (addr && addrcomp(*addr, id.addr)) return true;
  }
  if (addr && addr->this_aka.zone != 0) {
    for (const auto& a : akas)
      if (addrcomp(*addr, a)) return true;
  }
  return false;
}

std::string MsgIdSerial::text(std::uint32_t serial) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08" PRIx32, serial);
  return buf;
}

MsgIdSerial& msgIdSerial() {
  static MsgIdSerial serial;
  return serial;
}

namespace {

constexpr std::size_t kPiece = 79;

// The file cut into pieces the way a reader of 79 characters at a time sees
// it: a piece ends after a line feed or after 79 characters. A 1Ah byte ends
// the file.
std::vector<std::string> pieces(const std::string& bytes) {
  std::vector<std::string> out;
  std::string cur;
  for (const char c : bytes) {
    if (c == '\x1a') break;
    cur.push_back(c);
    if (c == '\n' || cur.size() == kPiece) out.push_back(std::move(cur)), cur.clear();
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace

std::string randomLine(const std::string& path, std::int32_t& cachedCount,
                       const std::function<std::uint32_t()>& rnd) {
  static std::string lastPick;
  std::ifstream f(path, std::ios::binary);
  if (!f) return lastPick;
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = pieces(bytes);
  if (cachedCount <= 0) cachedCount = static_cast<std::int32_t>(lines.size());
  if (cachedCount <= 0 || lines.empty()) {
    // Nothing to pick from: never divide by a count of zero.
    lastPick.clear();
    return lastPick;
  }
  const std::uint32_t r = (rnd ? rnd() : static_cast<std::uint32_t>(std::rand())) %
                          static_cast<std::uint32_t>(cachedCount);
  // Line r counting from 1, or the last line for r = 0; a cached count
  // larger than the file (it changed) also gives the last line.
  const std::size_t pick = (r == 0 || r > lines.size()) ? lines.size() - 1 : r - 1;
  lastPick = std::string(kit::trimRight(lines[pick]));
  return lastPick;
}
