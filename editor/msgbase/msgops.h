// Deleting, copying and moving messages through MsgBase alone: the parts of
// those operations that need no screen, so the windows, kvmsg and the tests
// share them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "editor/msgbase/msgbase.h"

// Takes the message at pos out of its reply chain before it is deleted
// (*.MSG and Hudson; other formats are left as they are): its parent's
// replies[0] becomes its reply and its reply's replyTo its parent. A side
// whose number no longer names a message is left alone. False when the
// message could not be read or a rewrite failed (lastError says why).
bool unlinkFromChain(MsgBase& base, int format, std::int32_t pos);

// Takes the message at pos out of its chain and removes it. When the removal
// fails the message is put back into its chain, so it is neither lost nor
// skipped by the thread walks.
bool deleteMessage(MsgBase& base, int format, std::int32_t pos);

// What deleting a set of messages did.
struct DeleteResult {
  std::int32_t removed = 0;
  std::int32_t failures = 0;      // messages that could not be removed
  int lastError = msgerr::kNone;  // the error of the last failure
  std::int32_t current = 0;       // the position the area is to show next
  bool stopped = false;           // the stop test ended the loop early
};

// Called before each message: index (from 1) and total; returns true to stop.
using OpProgress = std::function<bool(std::int32_t done, std::int32_t total)>;

// Deletes the messages with the given numbers, in order, each taken out of
// its chain first; numbers no longer in the area are passed over. The
// current position afterwards: when the message at currentPos was removed,
// the position after the last one processed (where its follower now is,
// within the area); otherwise that message's new position.
DeleteResult deleteMessages(MsgBase& base, int format, std::span<const std::uint32_t> numbers,
                            std::int32_t currentPos, const OpProgress& progress = {});

// Which step of a copy failed.
enum class CopyStep { kNone, kRead, kWrite };

// Reads the message with the given number from source (with its text) and
// writes it as a new message into target (which may be the same object):
// its reply links cleared and, when areaTag is not empty, the control line
// "\x01AREA:<tag>" in front of its control lines. On success the copy is in
// target.record (its number set) for the steps after a local write; on
// failure the step says which base's lastError tells why.
CopyStep copyMessage(MsgBase& source, MsgBase& target, std::uint32_t number, std::string_view areaTag);

// What copying or moving a set of messages did.
struct TransferResult {
  std::int32_t copied = 0;
  CopyStep failedStep = CopyStep::kNone;  // the step that ended the loop early
  int lastError = msgerr::kNone;          // its base error, or that of a failed removal
  std::int32_t removeFailures = 0;        // moves whose source could not be removed
  bool stopped = false;                   // the stop test ended the loop early
};

// Copies (or moves) the messages with the given numbers, in order, from
// source into target; afterWrite runs after each successful write (with the
// copy in target.record). A move removes the source only after its copy was
// written. A read or write failure ends the loop.
TransferResult transferMessages(MsgBase& source, int sourceFormat, MsgBase& target,
                                std::span<const std::uint32_t> numbers, bool move, std::string_view areaTag,
                                const std::function<void(MsgBase&)>& afterWrite,
                                const OpProgress& progress = {});
