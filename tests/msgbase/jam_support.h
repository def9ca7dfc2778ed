// Helpers for the JAM tests: a filled record, control lines, raw access to
// the four files for building foreign bases and damaging ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "common/le.h"
#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "tests/msgbase/testutil.h"

namespace jamtest {

// A date with a two-digit year as readers give it.
inline std::tm date(int year, int mon, int mday, int hour, int min, int sec) {
  std::tm t{};
  t.tm_year = year;
  t.tm_mon = mon;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  return t;
}

// Fills the record as compose would: header fields, control lines, body.
inline void fillRecord(MsgRecord& r, const std::string& from, const std::string& to,
                       const std::string& subject, const std::vector<std::string>& control,
                       const std::vector<std::string>& body) {
  r.clear();
  setField(r.from, from);
  setField(r.to, to);
  setField(r.subject, subject);
  setaddress(r.orig, "2:250/1.5");
  setaddress(r.dest, "2:250/2");
  r.written = date(124, 2, 9, 12, 30, 44);
  r.arrived = date(124, 2, 9, 12, 31, 0);
  for (const auto& c : control) r.controlLines.append(c);
  for (const auto& b : body) r.bodyLines.append(b);
}

// Writes one plain new message and returns its number (0 on failure).
inline std::uint32_t post(MsgBaseJam& b, const std::string& subject) {
  fillRecord(b.record, "Sender", "Recipient", subject, {}, {"Text of " + subject + "\n"});
  return b.writeMsg(0) ? b.record.number : 0;
}

inline std::uint32_t get32(const std::string& bytes, std::size_t at) {
  return le::get32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}
inline void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  le::put32(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, v);
}

}  // namespace jamtest
