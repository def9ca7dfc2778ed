// MsgBase: the one interface through which the editor reaches a message
// area, whatever its on-disk format.
//
// Calling order: open(), then any number of rounds of selectMsg(pos), one or
// more of readMsg / rewriteHeader / removeMsg / protectMsg, and releaseMsg(),
// then close(). Writing a new message needs only open(). scanArea() is used
// alone on a closed object. getLastRead, setLastRead and msgCount need open().
//
// Results: operations return true (1) on success and false (0) on failure;
// a failure also sets lastError to one of the msgerr codes below, which
// callers report with the error text of that code. Nothing is shown by the
// kit and no exception crosses this interface.
//
// Positions are 1-based places in the area's list (0 = none); message numbers
// are the format's own numbers (file number, message number or unique id).
// After writeMsg(0) the new message is the last position of the area.
//
// Concurrency: tossers and other editors change the same files while we run.
// Formats that lock do so around each change with lockBase(true/false).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/msgbase/msgrecord.h"

struct AreaRecord;  // the area the base was opened for; only openMsgBase knows it

// Error codes of MsgBase::lastError. The error text of code c is language
// text 10 + c.
namespace msgerr {
inline constexpr int kNone = 0;
inline constexpr int kRead = 2;       // a file could not be opened or read, or a record is missing
inline constexpr int kMemory = 3;     // out of memory, or the path is missing
inline constexpr int kWrite = 4;      // a file could not be written
inline constexpr int kBase = 5;       // base directory or files missing or inconsistent
inline constexpr int kRange = 6;      // position outside 1..count (Squish: frame offset below 256)
inline constexpr int kLock = 8;       // the exclusive base lock could not be taken
inline constexpr int kBusy = 9;       // Squish: base or message busy
inline constexpr int kFreeFrame = 11; // Squish: a free frame where a message was expected
inline constexpr int kLength = 12;    // Squish: message longer than its frame, or corrupt length
}  // namespace msgerr

// Flags of MsgBase::readMsg. Callers use 1, 2, 4, 8, 9 and 10.
namespace readflag {
inline constexpr int kHeader = 1;   // header only
inline constexpr int kText = 2;     // header and text (JAM: control subfields become lines)
inline constexpr int kKey = 4;      // exactly 4: only record.toKey is filled
inline constexpr int kChain = 8;    // JAM: follow the reply chain; exactly 8: JAM links only
}  // namespace readflag

// True when a readMsg with these flags reads the header without the text.
inline bool readsHeaderOnly(int flags) {
  return (flags & readflag::kHeader) != 0 || flags == readflag::kChain;
}

// Area kinds (high nibble of the area's type byte).
namespace areakind {
inline constexpr int kEcho = 1;
inline constexpr int kNet = 2;
inline constexpr int kLocal = 3;
inline constexpr int kEmail = 4;
inline constexpr int kNews = 5;
}  // namespace areakind

// Base formats (low nibble of the area's type byte).
namespace baseformat {
inline constexpr int kFido = 1;
inline constexpr int kHudson = 2;
inline constexpr int kJam = 3;
inline constexpr int kSquish = 4;
}  // namespace baseformat

class MsgBase {
 public:
  MsgBase() = default;
  MsgBase(const MsgBase&) = delete;
  MsgBase& operator=(const MsgBase&) = delete;

  // The virtual operations, in their fixed order.
  virtual ~MsgBase();
  // Takes (true) or drops (false) the exclusive base lock. The default does
  // nothing and returns false; formats that lock override it. Taking a lock
  // that is already held returns false.
  virtual bool lockBase(bool on);
  // Opens, reads the lastread position and count into the outputs, closes.
  // Returns the result of open(); close() is always called. Used alone on a
  // closed object (area list counters).
  virtual bool scanArea(std::int32_t& lastread, std::int32_t& count);
  // Opens the base and builds the position table.
  virtual bool open() = 0;
  // Closes every file of the base.
  virtual void close() = 0;
  // Stores the area kind (areakind::).
  virtual void setAreaKind(int kind);
  // Position of a message number; 0 when the number is 0 or not in the area.
  virtual std::int32_t numberToPos(std::uint32_t number) = 0;
  // Number at a position; 0 outside 1..count.
  virtual std::uint32_t posToNumber(std::int32_t pos) = 0;
  // Makes pos current; fails with msgerr::kRange outside 1..count. Selecting
  // the protected message first unprotects it.
  virtual bool selectMsg(std::int32_t pos) = 0;
  // Releases what selectMsg took; false when nothing was held.
  virtual bool releaseMsg() = 0;
  // Squish only; every other format returns 0.
  virtual int readRaw(int mode) = 0;
  // Reserved slot; returns 0 in every format.
  virtual int reserved() = 0;
  // Reads the current message into record (readflag:: bits).
  virtual bool readMsg(int flags) = 0;
  // Writes record as a new message (0) or over the current message (1).
  virtual bool writeMsg(int mode) = 0;
  // Marks the current message so that mail processors leave it alone while
  // it is edited, remembering the flags it changed.
  virtual bool protectMsg() = 0;
  // Restores the flags protectMsg changed; true and nothing done when no
  // message is protected.
  virtual bool unprotectMsg() = 0;
  // Writes the record's header over the current message's, text untouched.
  virtual bool rewriteHeader() = 0;
  // Deletes the current message.
  virtual bool removeMsg() = 0;
  // Number of messages in the area.
  virtual std::int32_t msgCount() = 0;
  // This user's lastread position (0 = nothing read).
  virtual std::int32_t getLastRead() = 0;
  // Stores posToNumber(pos) as this user's lastread entry.
  virtual bool setLastRead(std::int32_t pos) = 0;

  // The error code of the last failed operation (msgerr::).
  int error() const { return lastError; }

  const AreaRecord* area = nullptr;  // not owned; set by openMsgBase
  MsgRecord record;                  // filled by reads, read by writes
  std::uint32_t lastreadKey = 0;     // user number, or the JAM user key
  std::int32_t current = 0;          // 1-based current position, 0 = none
  bool baseLocked = false;           // true while this object holds the base lock
  int areaKind = 0;                  // areakind::
  std::int32_t protectedIndex = -1;  // 0-based index of the protected message, -1 = none
  std::uint8_t savedFlags = 0;       // two stored flags protectMsg changed (bits 0, 1)
  int lastError = msgerr::kNone;
  std::string path;  // directory (*.MSG, Hudson) or base name (JAM, Squish)

 protected:
  // Sets lastError and returns false, for `return fail(msgerr::kRead);`.
  bool fail(int code) {
    lastError = code;
    return false;
  }
};

// Key of a recipient name for personal-mail scans and Squish index entries:
// h = h*16 + c (A-Z as a-z); fold the top nibble down; keep 31 bits.
std::uint32_t nameHash(std::string_view name);
