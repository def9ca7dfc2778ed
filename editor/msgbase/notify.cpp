/*
 * Leaves the mark that tells a mail processor where a new message lies, by appending to a file
 * chosen from the message's format and area kind. notifyNewMail picks the file and the bytes;
 * append opens the file for appending, creating it if needed. For Squish and *.MSG, listed reads
 * the whole file first so each tag is written at most once. These functions keep no state of their
 * own between calls.
 */
#include "editor/msgbase/notify.h"

#include <fcntl.h>

#include <array>
#include <string_view>

#include "common/le.h"
#include "editor/msgbase/fsys.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/textutil.h"

namespace {

// An empty dir gives the bare name, so the file is looked for in the current directory.
std::string inDir(const std::string& dir, const char* name) {
  return dir.empty() ? std::string(name) : dir + "/" + name;
}

bool append(const std::string& file, std::string_view bytes) {
  msgfs::Fd fd = msgfs::openFile(file, O_WRONLY | O_CREAT | O_APPEND);
  if (!fd) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return msgfs::writeAt(fd.get(), 0, std::span(p, bytes.size()));  // O_APPEND: at the end
}

// True when the file holds a line equal to tag without regard to case.
bool listed(const std::string& file, const std::string& tag) {
  msgfs::Fd fd = msgfs::openFile(file, O_RDONLY);
  if (!fd) return false;
  std::string all;
  std::array<std::uint8_t, 4096> buf;
  // Reads 4096 bytes at a time until readAt returns 0 or less, so a read error just ends the loop
  // and the check runs on what was read.
  for (std::uint64_t off = 0;;) {
    const long n = msgfs::readAt(fd.get(), off, buf);
    if (n <= 0) break;
    all.append(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
    off += static_cast<std::uint64_t>(n);
  }
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    // Trailing blanks are dropped before the case-blind compare, so a line "ECHO  " matches the
    // tag "echo".
    if (kit::iequal(kit::trimRight(std::string_view(all).substr(start, end - start)), tag))
      return true;
    // A last line with no line feed is still checked, because end stops at the size and start then
    // moves past it.
    start = end + 1;
  }
  return false;
}

}  // namespace

bool notifyNewMail(const NewMail& m, const NotifySettings& where) {
  // Any other area kind counts as success, so callers need not filter by kind.
  if (m.kind != areakind::kEcho && m.kind != areakind::kNet) return true;
  const bool echo = m.kind == areakind::kEcho;
  switch (m.format) {
    case baseformat::kHudson: {
      std::array<std::uint8_t, 2> rec;
      // Only the low 16 bits of the record number are kept: 70000 is written as 4464.
      le::put16(rec.data(), static_cast<std::uint16_t>(m.hudsonRecord));
      return append(inDir(where.hudsonSysDir, echo ? "echomail.bbs" : "netmail.bbs"),
                    std::string_view(reinterpret_cast<const char*>(rec.data()), rec.size()));
    }
    case baseformat::kJam:
      return append(inDir(where.jamNotifyDir, echo ? "echomail.jam" : "netmail.jam"),
                    m.basePath + " " + std::to_string(m.number) + "\n");
    case baseformat::kSquish:
    case baseformat::kFido:
      // Netmail in these formats, an unset notification file or an empty tag write nothing and
      // count as success.
      if (!echo || where.squishNotifyFile.empty() || m.tag.empty()) return true;
      // A missing or unreadable file counts as not listed, so the tag is appended and the file is
      // created.
      if (listed(where.squishNotifyFile, m.tag)) return true;
      return append(where.squishNotifyFile, m.tag + "\n");
    default:
      return true;
  }
}
