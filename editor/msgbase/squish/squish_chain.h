// Walking the two frame chains of a Squish data file, and the consistency
// check of a whole base.
//
// Every step is bounded: a frame offset must lie between the base header
// and the end of the used file, a frame must carry the frame id, each frame
// must point back at the one before it, and a walk never takes more steps
// than frames can fit in the file. A damaged chain therefore ends a walk
// with an error code; it never loops or reads outside the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/msgbase/squish/squish_basehdr.h"
#include "editor/msgbase/squish/squish_file.h"
#include "editor/msgbase/squish/squish_frame.h"

namespace squish {

// Reads the frame header at ofs. Returns 0, 6 when ofs lies inside the base
// header, 2 when it lies at or past the end offset, the read is short or the
// frame id is wrong.
int readFrame(const SqFile& sqd, const BaseHeader& bh, std::uint32_t ofs, FrameHeader& out);

// The most frames a data file with this header can hold: the step limit of
// every walk.
std::uint64_t maxFrames(const BaseHeader& bh);

// Which chain a walk follows and what its frames must look like.
enum class Chain { kMessages, kFree };

// Walks the chain from its first frame in the base header, appending the
// frame offsets to out. Message frames must be of type 0 or 3 and have sound
// lengths; free frames of type 1. Returns 0 or an error code (2 for a broken
// link, a loop or a wrong last-frame offset; 6 for an offset inside the base
// header; 11 for a free frame in the message chain; 12 for a corrupt length).
int walkChain(const SqFile& sqd, const BaseHeader& bh, Chain which, std::vector<std::uint32_t>& out);

// Result of checking a whole base.
struct CheckResult {
  int code = 0;          // 0 when the base is consistent
  std::string problem;   // what is wrong, for test failures and diagnostics
  bool ok() const { return code == 0; }
};

// Checks a base completely: the header, both chains, the message count, the
// index (one entry per message frame in chain order, ascending unique ids,
// each matching its message header) and, frame by frame from the base header
// to the end offset, that every frame belongs to exactly one chain.
CheckResult checkBase(const SqFile& sqd, const SqFile& sqi);

}  // namespace squish
