// Squish attribute bits and their mapping to the record's attribute bits.
//
// Stored bit   Meaning                     Record
//   0x00000001 private                     PVT
//   0x00000002 crash                       CRA
//   0x00000004 read                        RCV
//   0x00000008 sent                        SNT
//   0x00000010 file attached               FIL
//   0x00000020 in transit                  FWD
//   0x00000040 orphan                      ORP
//   0x00000080 kill when sent              K/S
//   0x00000100 local                       LOC
//   0x00000200 hold                        HLD
//   0x00000800 file request                FRQ
//   0x00001000 return receipt requested    RRQ
//   0x00002000 is return receipt           RRC
//   0x00004000 audit request               ARQ
//   0x00008000 update request              URQ
//   0x00010000 scanned                     scanned (0x10000000)
//   0x00020000 the unique id field is valid (always written)
//   0x40000000 locked                      LOK
// Read marks: any of 0x400, 0x80000, 0x80000000 means timesRead 1; we write
// 0x80000 and 0x80000000 for a message read at least once.
#pragma once

#include <cstdint>

namespace squish {

inline constexpr std::uint32_t kAttrPrivate = 0x1;
inline constexpr std::uint32_t kAttrRead = 0x4;
inline constexpr std::uint32_t kAttrSent = 0x8;
inline constexpr std::uint32_t kAttrLocal = 0x100;
inline constexpr std::uint32_t kAttrUidValid = 0x20000;
inline constexpr std::uint32_t kAttrLocked = 0x40000000;
inline constexpr std::uint32_t kAttrSeenMarks = 0x400 | 0x80000 | 0x80000000u;
inline constexpr std::uint32_t kAttrSeenWrite = 0x80000 | 0x80000000u;

// Record attribute bits of a stored attribute word, UNS derived from it.
std::uint32_t attrFromStored(std::uint32_t stored);
// timesRead of a stored attribute word: 1 when marked read, else 0.
std::uint16_t timesReadFromStored(std::uint32_t stored);
// Stored attribute word of record bits and timesRead; bits Squish cannot
// store are dropped. The unique-id bit is left to the writer.
std::uint32_t attrToStored(std::uint32_t attr, std::uint16_t timesRead);

}  // namespace squish
