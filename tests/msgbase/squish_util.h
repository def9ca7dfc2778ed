// Helpers of the Squish base tests: filling a record to write, and reading a
// base's files back for byte-level checks and damage.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/squish/squish.h"
#include "editor/msgbase/squish/squish_basehdr.h"
#include "editor/msgbase/squish/squish_chain.h"
#include "editor/msgbase/squish/squish_frame.h"
#include "editor/msgbase/squish/squish_index.h"
#include "tests/msgbase/testutil.h"

namespace sqtest {

// Fills b.record for a new message: names, subject, optional control lines
// and body lines (each given without its line end).
inline void fill(MsgBase& b, const std::string& from, const std::string& to, const std::string& subject,
                 const std::vector<std::string>& body, const std::vector<std::string>& control = {}) {
  MsgRecord& r = b.record;
  r.clear();
  setField(r.from, from);
  setField(r.to, to);
  setField(r.subject, subject);
  for (const std::string& c : control) r.controlLines.append("\x01" + c + "\n");
  for (const std::string& l : body) r.bodyLines.append(l + "\n");
}

// Appends a new message with the given subject and body; false on failure.
inline bool post(MsgBase& b, const std::string& subject, const std::vector<std::string>& body = {"text"}) {
  fill(b, "Sender", "Receiver", subject, body);
  return b.writeMsg(0);
}

// The lines of the current message after readMsg(2), line ends removed.
inline std::vector<std::string> readLines(MsgBase& b) {
  std::vector<std::string> out;
  if (!b.readMsg(2)) return {"<read failed: " + std::to_string(b.lastError) + ">"};
  for (const LINE& l : b.record.bodyLines) {
    std::string t = l.text;
    if (!t.empty() && t.back() == '\n') t.pop_back();
    out.push_back(t);
  }
  return out;
}

// The unique ids of a base in position order.
inline std::vector<std::uint32_t> ids(MsgBase& b) {
  std::vector<std::uint32_t> v;
  for (std::int32_t p = 1; p <= b.msgCount(); ++p) v.push_back(b.posToNumber(p));
  return v;
}

// The base header of a data file on disk.
inline squish::BaseHeader headerOf(const std::string& sqd) {
  const std::string raw = kvtest::readBytes(sqd);
  squish::BaseHeader h;
  h.decode(std::span(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
  return h;
}

// Changes bytes of a file in place.
inline void patch(const std::string& path, std::size_t at, const std::vector<std::uint8_t>& bytes) {
  std::string raw = kvtest::readBytes(path);
  if (raw.size() < at + bytes.size()) raw.resize(at + bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) raw[at + i] = static_cast<char>(bytes[i]);
  kvtest::writeBytes(path, raw);
}

inline std::vector<std::uint8_t> u32(std::uint32_t v) {
  std::vector<std::uint8_t> b(4);
  le::put32(b.data(), v);
  return b;
}

inline std::vector<std::uint8_t> u16(std::uint16_t v) {
  std::vector<std::uint8_t> b(2);
  le::put16(b.data(), v);
  return b;
}

// Frame offset of index entry pos (1-based) on disk.
inline std::uint32_t frameOf(const std::string& sqi, int pos) {
  const std::string raw = kvtest::readBytes(sqi);
  return le::get32(reinterpret_cast<const std::uint8_t*>(raw.data()) + 12 * (pos - 1));
}

// The whole base named by its base path is consistent on disk.
inline ::testing::AssertionResult consistent(const std::string& base) {
  squish::SqFile d(::open((base + ".sqd").c_str(), O_RDONLY | O_CLOEXEC));
  squish::SqFile i(::open((base + ".sqi").c_str(), O_RDONLY | O_CLOEXEC));
  squish::CheckResult r = squish::checkBase(d, i);
  if (r.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "code " << r.code << ": " << r.problem;
}

}  // namespace sqtest
