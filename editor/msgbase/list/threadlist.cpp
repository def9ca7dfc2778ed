/*
 * Builds the thread of a message. links() reads one message's parent and replies as area
 * positions. buildThread climbs parents to the root, then Walk visits the replies depth-first, and
 * setTreePrefixes turns the depths into tree characters. The path set of the climb and Walk's seen
 * set make any loop of links end. A stop callback can cut the walk short, keeping the entries met
 * so far.
 */
#include "editor/msgbase/list/threadlist.h"

#include <unordered_set>

bool BaseThreadSource::links(std::int32_t pos, ThreadLinks& out) {
  // out is reset first, so a failed select or read leaves no links from an earlier call.
  out = ThreadLinks{};
  if (!base_.selectMsg(pos)) return false;
  const bool ok = base_.readMsg(readflag::kChain);
  if (ok) {
    const MsgRecord& r = base_.record;
    if (r.replyTo != 0) out.parent = base_.numberToPos(r.replyTo);
    const int sibling = r.nextReplyIndex;  // entry k is replies[k - 1]
    for (int i = 0; i < MsgRecord::kMaxReplies; ++i) {
      if (r.replies[i] == 0) break;
      // sibling is 1-based, so sibling 3 skips replies[2], the sibling entry.
      if (i + 1 == sibling) continue;
      if (const std::int32_t p = base_.numberToPos(r.replies[i]); p > 0) out.replies.push_back(p);
    }
  }
  const int code = base_.error();
  base_.releaseMsg();
  if (!ok) base_.lastError = code;  // the release must not hide why the read failed
  return ok;
}

namespace {

struct Walk {
  ThreadSource& source;
  const std::function<bool()>& stop;
  std::vector<ThreadEntry> entries;
  std::unordered_set<std::int32_t> seen;
  bool stopped = false;

  void visit(std::int32_t pos, int depth) {
    if (stopped) return;
    if (stop && stop()) {
      stopped = true;
      return;
    }
    seen.insert(pos);
    entries.push_back(ThreadEntry{pos, depth, {}});
    // An entry at kMaxThreadDepth is listed, but its links are not read, so the walk never goes
    // deeper.
    if (depth >= kMaxThreadDepth) return;
    ThreadLinks links;
    if (!source.links(pos, links)) return;
    for (const std::int32_t child : links.replies) {
      // A child already listed, through a loop or a duplicate link, is skipped.
      if (seen.count(child) != 0) continue;
      visit(child, depth + 1);
      if (stopped) return;
    }
  }
};

}  // namespace

ThreadResult buildThread(ThreadSource& source, std::int32_t pos, const std::function<bool()>& stop) {
  ThreadResult result;
  // Up through the parents until one has none, is not in the area, or was
  // met already (a loop of links).
  std::unordered_set<std::int32_t> path;
  std::int32_t root = pos;
  for (;;) {
    path.insert(root);
    ThreadLinks links;
    if (!source.links(root, links)) {
      result.failedPos = root;
      return result;
    }
    if (links.parent <= 0 || path.count(links.parent) != 0) break;
    root = links.parent;
  }
  Walk walk{source, stop, {}, {}, false};
  walk.visit(root, 0);
  result.entries = std::move(walk.entries);
  setTreePrefixes(result.entries);
  result.ok = true;
  return result;
}

void setTreePrefixes(std::vector<ThreadEntry>& entries) {
  // From the end: later[k] says whether an entry of depth k follows before
  // any entry shallower than k.
  std::vector<bool> later(kMaxThreadDepth + 2, false);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // The depth is clamped to 0..kMaxThreadDepth, so later can be indexed at d and d + 1.
    const int d = it->depth < 0 ? 0 : (it->depth > kMaxThreadDepth ? kMaxThreadDepth : it->depth);
    std::string prefix(static_cast<std::size_t>(d), ' ');
    for (int k = 1; k <= d; ++k) {
      const bool more = later[static_cast<std::size_t>(k)];
      char& c = prefix[static_cast<std::size_t>(k - 1)];
      if (k == d) c = more ? kTreeBranch : kTreeLast;
      else c = more ? kTreeLine : ' ';
    }
    it->prefix = std::move(prefix);
    // Depth d now counts as followed, and deeper levels are cleared. Reading depths 0,1,1 from the
    // end, the last 1 gets kTreeLast and the first 1 finds later[1] set and gets kTreeBranch.
    later[static_cast<std::size_t>(d)] = true;
    for (std::size_t k = static_cast<std::size_t>(d) + 1; k < later.size(); ++k) later[k] = false;
  }
}

std::size_t threadIndexOf(const std::vector<ThreadEntry>& entries, std::int32_t pos) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].position == pos) return i;
  return entries.size();
}
