// Shared set-up of the fuzz targets that work on files: one scratch
// directory per process under $TMPDIR (removed with what is in it when the
// process ends), whole-file writes and reads, the message the base targets
// write, and the patch list that turns a sound base into a damaged one.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/msgbase.h"

namespace fuzz {

namespace detail {
inline std::string& scratchPath() {
  static std::string path;
  return path;
}
inline void removeScratch() {
  std::error_code ec;
  if (!scratchPath().empty()) std::filesystem::remove_all(scratchPath(), ec);
}
}  // namespace detail

// The process's scratch directory, $TMPDIR/<tag>XXXXXX (or under /tmp), made
// on first use and removed when the process exits. Aborts when it cannot be
// made: a target that cannot write its files tests nothing.
inline const std::string& scratchDir(const char* tag) {
  static const std::string dir = [tag] {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/" + tag + "XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    detail::scratchPath() = tmpl;
    std::atexit(detail::removeScratch);
    return tmpl;
  }();
  return dir;
}

inline void writeFile(const std::string& path, const std::uint8_t* p, std::size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(p), std::streamsize(n));
}

inline std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The message the base targets write: a MSGID and `lines` lines of text.
inline void fillRecord(MsgBase& b, const char* subject, int lines) {
  b.record.clear();
  setField(b.record.from, "Fuzz");
  setField(b.record.to, "Target");
  setField(b.record.subject, subject);
  b.record.attr = attr::kLoc;
  b.record.controlLines.append("\x01MSGID: 1:2/3 4\n");
  for (int i = 0; i < lines; ++i) b.record.bodyLines.append("line of text " + std::to_string(i) + "\n");
}

// Reads every message of an open base in every way, then changes it: protect
// and unprotect, rewrite the header, replace the first message, remove the
// last, write a new one with newLines lines and move the lastread. Every call
// must end with a result; what it returns does not matter here.
inline void exerciseBase(MsgBase& b, int newLines) {
  const std::int32_t count = b.msgCount();
  for (std::int32_t pos = 1; pos <= count && pos <= 32; ++pos) {
    if (!b.selectMsg(pos)) continue;
    b.readMsg(4);
    b.readMsg(1);
    b.readMsg(2);
    b.readRaw(0);
    b.releaseMsg();
  }
  b.getLastRead();
  b.numberToPos(3);
  if (count > 0 && b.selectMsg(1)) {
    b.protectMsg();
    b.unprotectMsg();
    b.readMsg(10);
    b.rewriteHeader();
    fillRecord(b, "replaced", 7);
    b.writeMsg(1);
  }
  if (b.selectMsg(b.msgCount())) b.removeMsg();
  fillRecord(b, "new", newLines);
  b.writeMsg(0);
  b.setLastRead(b.msgCount());
}

// Applies the patches (16-bit offset, byte) of data[at..size) to bytes,
// offsets taken modulo its size; returns where the patch list ended.
inline std::size_t applyPatches(std::vector<std::uint8_t>& bytes, const std::uint8_t* data, std::size_t size,
                                std::size_t at) {
  if (bytes.empty()) return size;
  for (; at + 3 <= size; at += 3) bytes[le::get16(data + at) % bytes.size()] = data[at + 2];
  return at;
}

}  // namespace fuzz
