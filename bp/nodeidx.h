// The index entry record of the compiled nodelist and the two orders of its
// indexes, shared by the nodelist compiler (which writes nodelist.kvi and
// userlist.kvi) and the editor's nodelist lookup (which reads them).
//
// nodeidxrec, 14 bytes, stored with every pair of bytes swapped so that each
// 16-bit value is big-endian:
//   0 zone, 2 net, 4 node, 6 point (s16 BE)
//   8 status: number of the nodelist (record number in nodelist.kvn) (u16 BE)
//   10 pos: file offset of the line's system-name field, low 16 bits BE, then
//      high 16 bits BE
// nodelist.kvi: key = the record, no data; order addr_comp.
// userlist.kvi: key = the sysop name turned around, data = the record;
// order user_comp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bp/bplus.h"

inline constexpr int kNodeIdxSize = 14;
// Bytes of the record that hold the address (the part the orders compare).
inline constexpr int kNodeIdxAddrSize = 8;
// Longest user key: with the 14-byte record it fills an entry's 255 bytes.
inline constexpr int kUserKeyMax = MAXKEY - kNodeIdxSize;  // 241

struct nodeidxrec {
  std::int16_t zone = 0;
  std::int16_t net = 0;
  std::int16_t node = 0;
  std::int16_t point = 0;
  std::uint16_t status = 0;  // nodelist number
  std::int32_t pos = 0;      // offset of the system-name field
};

// The stored (byte-pair swapped) form of a record.
std::array<std::uint8_t, kNodeIdxSize> encode_nodeidx(const nodeidxrec& r);
// A record from its stored form. REQUIRES: in holds kNodeIdxSize bytes.
nodeidxrec decode_nodeidx(std::span<const std::uint8_t> in);

// nodelist.kvi order: bytewise over the first 8 key bytes (the address;
// shorter keys over their length).
int addr_comp(const EntryView& a, const EntryView& b);
// userlist.kvi order: the names without regard to (ASCII) case over the
// length of the shorter one; when equal, the first 8 data bytes bytewise.
int user_comp(const EntryView& a, const EntryView& b);

// The sysop name turned around for the user index: the word after the last
// blank, ", ", then the words before it ("John Q Public" gives
// "Public, John Q"). A name without blank stays as it is. Blanks at either
// end are dropped first. The lookup turns a typed name the same way.
std::string turn_name(std::string_view name);
