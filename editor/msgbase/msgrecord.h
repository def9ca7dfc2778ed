// The in-memory message record that every message base fills on reading and
// takes its content from on writing, and the attribute bits it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/addrmisc.h"
#include "editor/msgbase/line.h"

// Attribute bits of MsgRecord::attr. Each format maps its own stored flags to
// these on reading and back on writing, dropping what it cannot store.
namespace attr {
inline constexpr std::uint32_t kPvt = 0x1;        // private
inline constexpr std::uint32_t kLoc = 0x2;        // local
inline constexpr std::uint32_t kCra = 0x4;        // crash
inline constexpr std::uint32_t kSnt = 0x8;        // sent
inline constexpr std::uint32_t kKs = 0x10;        // kill when sent
inline constexpr std::uint32_t kRcv = 0x20;       // received
inline constexpr std::uint32_t kHld = 0x40;       // hold for pickup
inline constexpr std::uint32_t kDir = 0x80;       // direct
inline constexpr std::uint32_t kImm = 0x100;      // immediate
inline constexpr std::uint32_t kAs = 0x200;       // archive when sent
inline constexpr std::uint32_t kXma = 0x400;      // xmail
inline constexpr std::uint32_t kHub = 0x800;      // hub routing
inline constexpr std::uint32_t kZon = 0x1000;     // zone gate
inline constexpr std::uint32_t kFil = 0x2000;     // file attached
inline constexpr std::uint32_t kFrq = 0x4000;     // file request
inline constexpr std::uint32_t kTfs = 0x8000;     // truncate file when sent
inline constexpr std::uint32_t kKfs = 0x10000;    // kill file when sent
inline constexpr std::uint32_t kArq = 0x20000;    // audit request
inline constexpr std::uint32_t kRrq = 0x40000;    // return receipt requested
inline constexpr std::uint32_t kRrc = 0x80000;    // is a return receipt
inline constexpr std::uint32_t kCfm = 0x100000;   // confirmation receipt requested
inline constexpr std::uint32_t kFwd = 0x200000;   // in transit (forward)
inline constexpr std::uint32_t kOrp = 0x400000;   // orphan
inline constexpr std::uint32_t kUrq = 0x800000;   // file update request
inline constexpr std::uint32_t kTrs = 0x1000000;  // in transit (JAM flag)
inline constexpr std::uint32_t kLok = 0x2000000;  // locked / read-only file
inline constexpr std::uint32_t kUns = 0x4000000;  // unsent; derived on read, never stored
inline constexpr std::uint32_t kDel = 0x8000000;  // deleted (Hudson, JAM)
inline constexpr std::uint32_t kScn = 0x10000000; // scanned (Squish only; not in the name table)
}  // namespace attr

// One entry of the attribute name table.
struct AttrName {
  const char* name;
  std::uint32_t mask;
};

// The attribute names in the order the program shows and parses them.
inline constexpr AttrName kAttrNames[] = {
    {"PVT", attr::kPvt}, {"CRA", attr::kCra}, {"RCV", attr::kRcv}, {"SNT", attr::kSnt},
    {"FIL", attr::kFil}, {"FWD", attr::kFwd}, {"ORP", attr::kOrp}, {"K/S", attr::kKs},
    {"LOC", attr::kLoc}, {"HLD", attr::kHld}, {"DIR", attr::kDir}, {"FRQ", attr::kFrq},
    {"RRQ", attr::kRrq}, {"RRC", attr::kRrc}, {"CFM", attr::kCfm}, {"ARQ", attr::kArq},
    {"URQ", attr::kUrq}, {"TRS", attr::kTrs}, {"LOK", attr::kLok}, {"KFS", attr::kKfs},
    {"TFS", attr::kTfs}, {"A/S", attr::kAs}, {"IMM", attr::kImm}, {"UNS", attr::kUns},
    {"DEL", attr::kDel}, {"XMA", attr::kXma}, {"HUB", attr::kHub}, {"ZON", attr::kZon},
};

// Copies at most N-1 bytes of src into a fixed text field and ends it with a
// NUL; the rest of the field is zeroed.
template <std::size_t N>
void setField(char (&dst)[N], std::string_view src) {
  const std::size_t n = src.size() < N - 1 ? src.size() : N - 1;
  for (std::size_t i = 0; i < N; ++i) dst[i] = i < n ? src[i] : '\0';
}

// Length of a fixed text field up to its first NUL (never past the array).
template <std::size_t N>
std::string_view fieldView(const char (&f)[N]) {
  std::size_t n = 0;
  while (n < N && f[n]) ++n;
  return std::string_view(f, n);
}

// The message record: one per MsgBase, filled by every read, read by every
// write. Text fields are NUL-terminated fixed arrays; dates are broken-down
// times whose tm_year the readers store modulo 100 (see msgdate.h).
struct MsgRecord {
  static constexpr int kMaxReplies = 64;

  char from[36] = {};      // sender name, at most 35 characters
  char to[36] = {};        // recipient name
  char subject[72] = {};   // subject, at most 71 characters
  address orig = {};       // sender address
  address dest = {};       // recipient address
  std::tm written = {};    // date written, tm_mon 0-11
  std::tm arrived = {};    // date arrived or processed
  std::int32_t arrivedValid = 0;  // 1 when arrived came from the base (JAM, Squish)
  std::uint32_t attr = 0;         // attr:: bits
  std::uint16_t timesRead = 0;
  std::uint16_t cost = 0;
  std::uint32_t replyTo = 0;                   // number of the parent, 0 = none
  std::uint32_t replies[kMaxReplies] = {};     // numbers of replies; ends at the first 0
  std::int32_t nextReplyIndex = 0;             // JAM: index of the sibling link, 0 = none
  std::uint32_t number = 0;        // the message's own number in its base
  std::int32_t position = 0;       // 1-based position in the area's list
  std::uint32_t toKey = 0;         // recipient key; only readMsg(4) fills it
  std::int32_t textLength = 0;     // text bytes read, for display
  std::uint32_t msgIdCrc = 0;      // JAM only
  std::uint32_t replyCrc = 0;      // JAM only
  LineList controlLines;   // written ahead of the text (filled by compose)
  LineList extraLines;     // written after the control lines, before the body
  LineList bodyLines;      // the body; after a read every line, control lines included
  std::string rawText;     // Squish readRaw only
  std::string rawControl;  // Squish readRaw only
  char msgId[100] = {};    // MSGID text
  char replyId[100] = {};  // REPLY text: the MSGID of the message replied to
  char charset[16] = {};   // from "CHRS:" or "CHARSET:"
  char inetFrom[100] = {};
  char replyTo2[100] = {};   // REPLYTO line, or an internet "Sender:"
  char replyAddr[100] = {};  // REPLYADDR line, or an internet "Reply-To:"
  char inetMsgId[100] = {};
  std::vector<std::string> headerList;  // internet header lines (reader's import)
  std::int32_t readStatus = 0;  // 0, or the error code of the last failed read

  // Clears what compose fills before it builds a new message: names,
  // subject, addresses, dates, attributes, counters, reply links, number,
  // position, key, length, the three lists, the raw texts and readStatus.
  // The MSGID, REPLY, charset and internet texts are kept.
  void clear();
  // Zeroes the whole record, as every read does first.
  void reset();
};
