// Attribute words of JAM message headers and their mapping to the record's
// attribute bits.
#pragma once

#include <cstdint>

namespace jam {

// Stored attribute bits of the published layout.
inline constexpr std::uint32_t kAttrLocal = 0x1;
inline constexpr std::uint32_t kAttrInTransit = 0x2;
inline constexpr std::uint32_t kAttrPrivate = 0x4;
inline constexpr std::uint32_t kAttrRead = 0x8;
inline constexpr std::uint32_t kAttrSent = 0x10;
inline constexpr std::uint32_t kAttrKillSent = 0x20;
inline constexpr std::uint32_t kAttrArchiveSent = 0x40;
inline constexpr std::uint32_t kAttrHold = 0x80;
inline constexpr std::uint32_t kAttrCrash = 0x100;
inline constexpr std::uint32_t kAttrImmediate = 0x200;
inline constexpr std::uint32_t kAttrDirect = 0x400;
inline constexpr std::uint32_t kAttrGate = 0x800;
inline constexpr std::uint32_t kAttrFileRequest = 0x1000;
inline constexpr std::uint32_t kAttrFileAttach = 0x2000;
inline constexpr std::uint32_t kAttrTruncFile = 0x4000;
inline constexpr std::uint32_t kAttrKillFile = 0x8000;
inline constexpr std::uint32_t kAttrReceiptReq = 0x10000;
inline constexpr std::uint32_t kAttrConfirmReq = 0x20000;  // read and written as RRC
inline constexpr std::uint32_t kAttrOrphan = 0x40000;
inline constexpr std::uint32_t kAttrTypeLocal = 0x800000;
inline constexpr std::uint32_t kAttrTypeEcho = 0x1000000;
inline constexpr std::uint32_t kAttrTypeNet = 0x2000000;
inline constexpr std::uint32_t kAttrLocked = 0x40000000;
inline constexpr std::uint32_t kAttrDeleted = 0x80000000;

// Record attribute bits for a stored attribute word; "UNS" is derived when
// the message is local and neither read, sent nor deleted.
std::uint32_t attrToRecord(std::uint32_t stored);

// Stored attribute word for record bits, starting from 0 (stored bits that
// the record has no name for are not kept), with the message type bit of
// `areaKind` (1 echomail, 2 netmail, 3 local; other kinds add none).
std::uint32_t attrFromRecord(std::uint32_t attr, int areaKind);

}  // namespace jam
