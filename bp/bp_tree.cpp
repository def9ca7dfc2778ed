// Changes to the tree run as a small transaction: every block touched is
// copied into a Node, changed there (a Node may grow past a block for a
// moment, until it is split), and only written back once the whole change
// has been worked out. A fault found on the way (a damaged block, a tree
// that would grow past MAX_LEVELS) therefore stops the program before
// anything of the change reaches the file.
#include "bp/bp_tree.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "bp/bp_err.h"
#include "bp/bp_io.h"
#include "common/le.h"

namespace bp_tree {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A block being changed.
struct Node {
  RECPOS p0 = NULLREC;
  Bytes ent;                  // packed entries
  bool freed = false;
  RECPOS next_free = NULLREC;  // when freed
};

int esize(const Bytes& v, int off) { return bp_io::entry_size(v.data() + off); }
RECPOS idxptr(const Bytes& v, int off) { return le::gets32(v.data() + off); }
void set_idxptr(Bytes& v, int off, RECPOS p) {
  le::put32(v.data() + off, static_cast<std::uint32_t>(p));
}
int next_off(const Bytes& v, int off) { return off < 0 ? 0 : off + esize(v, off); }
int prev_off(const Bytes& v, int off) {
  int prev = -1;
  for (int o = 0; o < off; o += esize(v, o)) prev = o;
  return prev;
}
Bytes take(Bytes& v, int off) {
  Bytes e(v.begin() + off, v.begin() + off + esize(v, off));
  v.erase(v.begin() + off, v.begin() + off + static_cast<long>(e.size()));
  return e;
}
void put_at(Bytes& v, int off, const Bytes& e) { v.insert(v.begin() + off, e.begin(), e.end()); }

// The last entry boundary before `limit` (0 when the first entry reaches it).
int boundary_before(const Bytes& v, int limit, int end) {
  int half = 0;
  for (int o = 0; o < limit && o < end; o += esize(v, o)) half = o;
  return half;
}

// The three parts of a split block.
struct Parts {
  Bytes left, mid, right;
};

// Splits a full block to insert `item` at `ins`: the split point is the last
// entry boundary before bend/2 + 4; the new entry is the middle when it goes
// exactly there, else the entry at the split point moves up.
Parts split_insert(const Bytes& v, int ins, const Bytes& item) {
  const int bend = static_cast<int>(v.size());
  const int half = boundary_before(v, bend / 2 + 4, bend);
  Parts s;
  if (ins == half) {
    s.mid = item;
    s.left.assign(v.begin(), v.begin() + half);
    s.right.assign(v.begin() + half, v.end());
    return s;
  }
  const int ms = esize(v, half);
  s.mid.assign(v.begin() + half, v.begin() + half + ms);
  s.left.assign(v.begin(), v.begin() + half);
  s.right.assign(v.begin() + half + ms, v.end());
  if (ins < half)
    put_at(s.left, ins, item);
  else
    put_at(s.right, ins - half - ms, item);
  return s;
}

// Splits a block that outgrew its space while entries were deleted or moved
// (it holds every entry already) at the last boundary before size/2 + 4.
Parts split_oversize(const Bytes& v) {
  const int size = static_cast<int>(v.size());
  const int half = boundary_before(v, size / 2 + 4, size);
  const int ms = esize(v, half);
  return {Bytes(v.begin(), v.begin() + half), Bytes(v.begin() + half, v.begin() + half + ms),
          Bytes(v.begin() + half + ms, v.end())};
}

class Txn {
 public:
  explicit Txn(IX_DESC& ix) : ix_(ix), dx(ix.dx) {}

  // The block at p, as changed so far in this transaction.
  Node& get(RECPOS p) {
    auto it = nodes_.find(p);
    if (it != nodes_.end()) {
      if (it->second.freed) bp_err::error(bp_err::kRead, p + kHeaderSize);
      return it->second;
    }
    const BLOCK& b = bp_io::get_block(ix_, p);
    Node n{b.p0(), Bytes(b.entries(), b.entries() + b.bend())};
    return nodes_.emplace(p, std::move(n)).first->second;
  }

  // A position for a new block: the head of the free list, else the end of
  // the file.
  RECPOS alloc() {
    RECPOS p;
    if (dx.ff != NULLREC) {
      p = dx.ff;
      auto it = nodes_.find(p);
      if (it != nodes_.end()) {
        if (!it->second.freed) bp_err::error(bp_err::kRead, p + kHeaderSize);
        dx.ff = it->second.next_free;
        nodes_.erase(it);
      } else {
        const BLOCK& b = bp_io::get_raw(ix_, p);
        if (b.p0() != FREE_MARK || (b.brec() != NULLREC && b.brec() <= 0))
          bp_err::error(bp_err::kRead, p + kHeaderSize);
        dx.ff = b.brec();
      }
    } else {
      if (file_end_ < 0) file_end_ = bp_io::file_length(ix_.ixfile);
      p = file_end_;
      file_end_ += kHeaderSize + kBlockSize;
      fresh_.insert(p);
    }
    nodes_[p] = Node{};
    return p;
  }

  // Puts block p on the free list.
  void release(RECPOS p) {
    Node& n = get(p);
    n.freed = true;
    n.ent.clear();
    n.next_free = dx.ff;
    dx.ff = p;
  }

  // Writes every changed block back: new blocks at once, so that the file
  // has grown before the next allocation; the others through the cache.
  void commit() {
    for (auto& [p, n] : nodes_) {
      if (n.ent.size() > static_cast<std::size_t>(IXB_SPACE))
        bp_err::error(bp_err::kWrite, p + kHeaderSize);
      BLOCK b;
      le::put32(b.raw.data(), static_cast<std::uint32_t>(n.freed ? n.next_free : p));
      le::put16(b.raw.data() + 4, static_cast<std::uint16_t>(n.ent.size()));
      le::put32(b.raw.data() + 6, static_cast<std::uint32_t>(n.freed ? FREE_MARK : n.p0));
      std::copy(n.ent.begin(), n.ent.end(), b.raw.begin() + kBlockHead);
      bp_io::put_block(ix_, p, b, fresh_.count(p) != 0);
    }
    if (dx.ff != ix_.dx.ff || dx.nl != ix_.dx.nl) {
      ix_.dx = dx;
      ix_.root_dirty = 1;
    }
  }

 private:
  IX_DESC& ix_;
  std::map<RECPOS, Node> nodes_;
  std::set<RECPOS> fresh_;
  RECPOS file_end_ = -1;

 public:
  IX_DISK dx;
};

// Splits the root into two new blocks under a root holding only the middle
// entry; the tree grows by one level.
void split_root(Txn& t, Parts s) {
  if (t.dx.nl >= MAX_LEVELS) bp_err::error(bp_err::kWrite, 0);
  Node& root = t.get(0);
  const RECPOS right = t.alloc();
  Node& r = t.get(right);
  r.p0 = idxptr(s.mid, 0);
  r.ent = std::move(s.right);
  set_idxptr(s.mid, 0, right);
  const RECPOS left = t.alloc();
  Node& l = t.get(left);
  l.p0 = root.p0;
  l.ent = std::move(s.left);
  root.p0 = left;
  root.ent = std::move(s.mid);
  ++t.dx.nl;
}

// Moves the right part of a split into a new block; returns the middle
// entry, pointing to that block, for the parent.
Bytes split_off(Txn& t, Node& n, Parts s) {
  const RECPOS right = t.alloc();
  Node& r = t.get(right);
  r.p0 = idxptr(s.mid, 0);
  r.ent = std::move(s.right);
  set_idxptr(s.mid, 0, right);
  n.ent = std::move(s.left);
  return std::move(s.mid);
}

// Block `cpos` fell below half full: merge it with a neighbour through the
// separating entry of the parent, or, when both do not fit into one block,
// share their entries out again. The right neighbour is taken, except for
// the last child, which takes its left one.
void combine(Txn& t, RECPOS cpos, RECPOS ppos, int c) {
  Node& parent = t.get(ppos);
  if (parent.ent.empty()) return;
  const int after = next_off(parent.ent, c);
  int sep;
  RECPOS apos, bpos;
  if (after < static_cast<int>(parent.ent.size())) {
    sep = after;
    apos = cpos;
    bpos = idxptr(parent.ent, sep);
  } else {
    sep = c;
    bpos = cpos;
    const int before = prev_off(parent.ent, sep);
    apos = before < 0 ? parent.p0 : idxptr(parent.ent, before);
  }
  Node& a = t.get(apos);
  Node& b = t.get(bpos);
  Bytes down = take(parent.ent, sep);
  set_idxptr(down, 0, b.p0);
  Bytes all = a.ent;
  put_at(all, static_cast<int>(all.size()), down);
  put_at(all, static_cast<int>(all.size()), b.ent);
  if (all.size() <= static_cast<std::size_t>(IXB_SPACE)) {
    a.ent = std::move(all);
    t.release(bpos);
    return;
  }
  Parts s = split_oversize(all);
  a.ent = std::move(s.left);
  b.p0 = idxptr(s.mid, 0);
  b.ent = std::move(s.right);
  set_idxptr(s.mid, 0, bpos);
  put_at(parent.ent, sep, s.mid);
}

}  // namespace

Found find_ix(const EntryView& e, IX_DESC& ix, bool stop_on_equal) {
  Found f;
  RECPOS p = 0;
  int level = 0;
  for (;;) {
    const BLOCK& b = bp_io::get_block(ix, p);
    const std::uint8_t* ents = b.entries();
    const int bend = b.bend();
    int o = 0, last = -1, cmp = 1;
    while (o < bend) {
      cmp = ix.compare(e, bp_io::view_at(ents + o));
      if (cmp <= 0) break;
      last = o;
      o += bp_io::entry_size(ents + o);
    }
    if (o < bend && cmp == 0) {
      f = {true, level, o};
      if (stop_on_equal) {
        ix.pos[level] = {p, static_cast<std::int16_t>(o)};
        ix.level = static_cast<std::int16_t>(level);
        return f;
      }
    }
    ix.pos[level] = {p, static_cast<std::int16_t>(last)};
    const RECPOS child = last < 0 ? b.p0() : le::gets32(ents + last);
    if (child == NULLREC) break;
    if (level + 1 >= MAX_LEVELS) bp_err::error(bp_err::kRead, child + kHeaderSize);
    ++level;
    p = child;
  }
  ix.level = static_cast<std::int16_t>(level);
  return f;
}

bool insert_ix(IX_DESC& ix, std::span<const std::uint8_t> stored) {
  Txn t(ix);
  int l = ix.level;
  Bytes item(stored.begin(), stored.end());
  bool split = false;
  int leaf_off = -1;
  for (;;) {
    Node& n = t.get(ix.pos[l].cblock);
    const int ins = next_off(n.ent, ix.pos[l].coffset);
    if (n.ent.size() + item.size() <= static_cast<std::size_t>(kSplitSize)) {
      put_at(n.ent, ins, item);
      leaf_off = ins;
      break;
    }
    split = true;
    Parts s = split_insert(n.ent, ins, item);
    if (l == 0) {
      split_root(t, std::move(s));
      break;
    }
    item = split_off(t, n, std::move(s));
    --l;
  }
  t.commit();
  if (!split) ix.pos[ix.level].coffset = static_cast<std::int16_t>(leaf_off);
  return !split;
}

void delete_at(IX_DESC& ix) {
  Txn t(ix);
  std::array<IX_POS, MAX_LEVELS> path = ix.pos;
  const int top = ix.level;
  const int o = path[top].coffset;
  Node& n = t.get(path[top].cblock);
  const RECPOS right = idxptr(n.ent, o);
  int leaf = top;
  if (right == NULLREC) {
    take(n.ent, o);
  } else {
    // An inner entry gives way to its successor, the first entry of the
    // leftmost leaf under its right child, which keeps its child pointer.
    for (RECPOS child = right; child != NULLREC; child = t.get(child).p0) {
      if (leaf + 1 >= MAX_LEVELS) bp_err::error(bp_err::kRead, child + kHeaderSize);
      path[++leaf] = {child, -1};
    }
    Node& lf = t.get(path[leaf].cblock);
    if (lf.ent.empty()) bp_err::error(bp_err::kRead, path[leaf].cblock + kHeaderSize);
    Bytes succ = take(lf.ent, 0);
    set_idxptr(succ, 0, right);
    take(n.ent, o);
    put_at(n.ent, o, succ);
  }
  for (int l = leaf; l > 0; --l) {
    Node& c = t.get(path[l].cblock);
    if (c.ent.size() > static_cast<std::size_t>(IXB_SPACE)) {
      Bytes mid = split_off(t, c, split_oversize(c.ent));
      Node& parent = t.get(path[l - 1].cblock);
      put_at(parent.ent, next_off(parent.ent, path[l - 1].coffset), mid);
    } else if (c.ent.size() < static_cast<std::size_t>(kCombSize)) {
      combine(t, path[l].cblock, path[l - 1].cblock, path[l - 1].coffset);
    }
  }
  Node& root = t.get(0);
  if (root.ent.size() > static_cast<std::size_t>(IXB_SPACE)) {
    split_root(t, split_oversize(root.ent));
  } else if (root.ent.empty() && root.p0 != NULLREC) {
    const RECPOS child = root.p0;
    Node& c = t.get(child);
    root.ent = c.ent;
    root.p0 = c.p0;
    t.release(child);
    --t.dx.nl;
  }
  t.commit();
}

void overwrite_at(IX_DESC& ix, std::span<const std::uint8_t> key_and_data) {
  Txn t(ix);
  Node& n = t.get(ix.pos[ix.level].cblock);
  std::copy(key_and_data.begin(), key_and_data.end(),
            n.ent.begin() + ix.pos[ix.level].coffset + kEntryHead);
  t.commit();
}

}  // namespace bp_tree
