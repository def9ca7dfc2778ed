// The thread of a message: its root and every message below it, in
// depth-first order, each with the tree prefix the list draws before it.
//
// Reply links come from other programs and may be wrong: a parent that is
// no longer in the area (its number has no position) makes the message the
// root, and a link back to a message already met ends the root search and
// is skipped in the walk, so a loop of links always ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/msgbase/msgbase.h"

// Deepest level the walk goes to below the root.
inline constexpr int kMaxThreadDepth = 64;

// Tree characters of the prefix.
inline constexpr char kTreeBranch = '\xC3';  // a later sibling follows
inline constexpr char kTreeLine = '\xB3';    // an ancestor's later sibling follows
inline constexpr char kTreeLast = '\xC0';    // the last child

// The reply links of one message, as positions of the area.
struct ThreadLinks {
  std::int32_t parent = 0;             // 0 = none (or not in the area)
  std::vector<std::int32_t> replies;   // in link order; 0 entries left out
};

// Where the thread builder reads links. The window reads them from the
// base; tests use a constructed tree.
class ThreadSource {
 public:
  virtual ~ThreadSource() = default;
  // Links of the message at pos; false when it cannot be read.
  virtual bool links(std::int32_t pos, ThreadLinks& out) = 0;
};

// Reads links from an open base: selectMsg, readMsg with the chain flag,
// releaseMsg. The JAM sibling entry (nextReplyIndex) is not a child and is
// left out; numbers without a position are dropped.
class BaseThreadSource : public ThreadSource {
 public:
  explicit BaseThreadSource(MsgBase& base) : base_(base) {}
  bool links(std::int32_t pos, ThreadLinks& out) override;
  // The base's error code after a failed read.
  int error() const { return base_.error(); }

 private:
  MsgBase& base_;
};

struct ThreadEntry {
  std::int32_t position = 0;
  int depth = 0;
  std::string prefix;  // depth characters of kTreeBranch / kTreeLine / kTreeLast / blank
};

struct ThreadResult {
  bool ok = false;          // false: the root search failed on a read
  std::int32_t failedPos = 0;  // the position that could not be read
  std::vector<ThreadEntry> entries;
};

// The thread of the message at pos. stop is asked before each message of
// the walk (the Escape test); when it says yes, the walk ends with what it
// has. A message of the walk that cannot be read is listed without children.
ThreadResult buildThread(ThreadSource& source, std::int32_t pos, const std::function<bool()>& stop = {});

// Fills the prefixes of entries from their depths: for each level k of an
// entry, kTreeBranch (last level) or kTreeLine (above it) when a later entry
// of depth k follows before any shallower one, else kTreeLast or a blank.
void setTreePrefixes(std::vector<ThreadEntry>& entries);

// Index of the entry of pos, or entries.size() when there is none.
std::size_t threadIndexOf(const std::vector<ThreadEntry>& entries, std::int32_t pos);
