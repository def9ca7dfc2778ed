// Rebuilding the reply links of a whole area.
//
// Two passes over the open base. Pass 1 reads every message and remembers
// the key it threads by, its links (cleared first, as the options say) and
// whether its subject is to lose a reply prefix. Pass 2 links the messages
// and writes each header whose subject or links change:
//   *.MSG, Hudson  subject threading: the messages whose subjects agree
//                  once a "Re:"/"Re^n:" prefix is stripped form one chain in
//                  position order (replies[0] to the next, replyTo to the
//                  previous).
//   JAM            MSGID threading by the header CRC fields: every message
//                  whose REPLY CRC equals a message's MSGID CRC gets that
//                  message as its parent; the first such reply is the
//                  parent's first reply, each further one the next reply of
//                  the one before it.
//   Squish         MSGID threading by the MSGID and REPLY control lines: up
//                  to 10 replies collected per parent, the first 9 stored.
// A later message with the same MSGID overrides the links an earlier one
// set, as rereading the base message by message would.
//
// Links are computed in memory from maps of keys to positions and each
// changed header is written once, so the time grows with the message count,
// not its square. A message that cannot be read takes part in nothing and
// keeps its stored links; a message is never made its own reply.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/msgbase/msgbase.h"

struct RelinkOptions {
  bool clearLinks = true;      // clear every stored link first
  bool stripPrefixes = false;  // *.MSG, Hudson, Squish: store subjects without "Re:"
};

// Called before each message of a pass: pass 1 or 2, position, count.
using RelinkProgress = std::function<void(int pass, std::int32_t pos, std::int32_t count)>;

struct RelinkResult {
  std::int32_t unreadable = 0;     // messages skipped because they could not be read
  std::int32_t rewritten = 0;      // headers written back
  std::int32_t writeFailures = 0;  // headers that could not be written back
  int lastError = msgerr::kNone;   // error code of the last failure, if any
  bool ok() const { return unreadable == 0 && writeFailures == 0; }
};

// Rebuilds the reply links of the open base of the given format
// (baseformat::). Leaves no message selected.
RelinkResult relinkReplies(MsgBase& base, int format, const RelinkOptions& options,
                           const RelinkProgress& progress = {});
