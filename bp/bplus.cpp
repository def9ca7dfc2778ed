/*
 * Public entry points of the index: creating, opening and closing a file, searching, moving a
 * cursor through the entries in key order, adding, deleting and updating entries, the busy flag in
 * the header, and filling or reading ENTRY records. The cursor is ix.level plus ix.pos, one
 * (block, offset) pair per level from the root down, where offset -1 means before the block's
 * first entry. Searches set the cursor through bp_tree::find_ix; next_key, prev_key, first_key and
 * last_key move it and put it back when no entry is left. Tree changes go through bp_tree and
 * block reads through the bp_io cache. An index must be made or opened before any other call, and
 * close_index writes back what the cache still holds.
 */
#include "bp/bplus.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "bp/bp_err.h"
#include "bp/bp_io.h"
#include "bp/bp_tree.h"
#include "common/le.h"

namespace {

// Copied into header bytes 0 to 7; open_index checks only the revision at bytes 8 and 9.
constexpr std::uint8_t kId[8] = {'B', 't', 'r', 'e', 'e', '+', 0x1A, 0x00};

int open_file(const std::string& name, int flags) {
  for (;;) {
    // Retries only an open interrupted by a signal; other failures return -1 with errno set. New
    // files get mode 0644.
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void write_header(IX_DESC& ix, std::uint8_t busy) {
  // Header layout: 8 id bytes, the little-endian revision at byte 8, and the busy flag at byte 10.
  std::uint8_t h[kHeaderSize];
  std::memcpy(h, kId, sizeof kId);
  le::put16(h + 8, kRevision);
  h[10] = busy;
  bp_io::write_at(ix.ixfile, 0, h, sizeof h);
  ix.written = true;
}

void reset_descriptor(IX_DESC& ix, int fd, int dup) {
  ix.ixfile = fd;
  ix.root_dirty = 0;
  ix.level = 0;
  // Any nonzero dup allows equal keys.
  ix.duplicate = static_cast<std::int16_t>(dup != 0);
  ix.compare = str_comp;
  ix.pos.fill(IX_POS{});
  ix.written = false;
}

void fill_entry(ENTRY& e, const std::uint8_t* stored) {
  e.idxptr = le::gets32(stored);
  e.key_length = stored[4];
  e.dta_length = stored[5];
  // Key and data are stored back to back, so one copy fills both into e.key.
  std::memcpy(e.key.data(), stored + kEntryHead, e.key_length + e.dta_length);
}

// The entry at (level, offset) of the cursor path; fatal when the offset
// does not lie on an entry of that block.
const std::uint8_t* cursor_entry(IX_DESC& ix, int level) {
  const BLOCK& b = bp_io::get_block(ix, ix.pos[level].cblock);
  const int off = ix.pos[level].coffset;
  // An offset of -1 (before the first entry), or one whose entry would cross bend, is fatal.
  if (off < 0 || off + kEntryHead > b.bend() ||
      off + bp_io::entry_size(b.entries() + off) > b.bend())
    bp_err::error(bp_err::kRead, ix.pos[level].cblock + kHeaderSize);
  return b.entries() + off;
}

int next_offset(const BLOCK& b, int off) {
  return off < 0 ? 0 : off + bp_io::entry_size(b.entries() + off);
}

// Offset of the entry before `off` (-1 when off is the first).
int prev_offset(const BLOCK& b, int off) {
  int prev = -1;
  // Linear scan from the block start: with entries at 0, 10 and 25, prev_offset(b, 25) is 10 and
  // prev_offset(b, 0) is -1.
  for (int o = 0; o < off && o < b.bend(); o = next_offset(b, o)) prev = o;
  return prev;
}

int last_offset(const BLOCK& b) { return prev_offset(b, b.bend()); }

RECPOS child_of(const BLOCK& b, int off) {
  // Offset -1 yields p0, the subtree before the first entry; an entry's pointer leads to the
  // subtree after it and is NULLREC in a leaf.
  return off < 0 ? b.p0() : le::gets32(b.entries() + off);
}

// Moves one level down to `child`, with the cursor of the new level at
// `where(block)`. Fatal past the deepest level a tree may have.
template <typename Where>
const BLOCK& descend(IX_DESC& ix, RECPOS child, Where where) {
  // Checked before the increment, so ix.pos is never indexed past MAX_LEVELS - 1.
  if (ix.level + 1 >= MAX_LEVELS) bp_err::error(bp_err::kRead, child + kHeaderSize);
  ++ix.level;
  const BLOCK& b = bp_io::get_block(ix, child);
  ix.pos[ix.level] = {child, static_cast<std::int16_t>(where(b))};
  return b;
}

// From the leaf position of the cursor, climbs to the next entry in order.
bool climb_next(IX_DESC& ix) {
  // An ancestor's cursor entry is the one just before the subtree below it, so when a block runs
  // out the next entry is the one after the ancestor's. For example, a finished leaf under p0 of
  // its parent leads to the parent's entry at offset 0.
  int l = ix.level;
  for (;;) {
    const BLOCK& b = bp_io::get_block(ix, ix.pos[l].cblock);
    int o = next_offset(b, ix.pos[l].coffset);
    if (o < b.bend()) {
      ix.pos[l].coffset = static_cast<std::int16_t>(o);
      ix.level = static_cast<std::int16_t>(l);
      return true;
    }
    if (l == 0) return false;
    --l;
  }
}

// From the leaf position of the cursor (on its entry or before the first),
// climbs to the previous entry in order.
bool climb_prev(IX_DESC& ix) {
  int l = ix.level;
  {
    const BLOCK& b = bp_io::get_block(ix, ix.pos[l].cblock);
    int o = ix.pos[l].coffset;
    // Inside the block the previous entry is one step back. At offset 0 or -1 it is the nearest
    // ancestor entry the path went through, skipping ancestors that were entered through p0.
    if (o > 0 && o <= b.bend()) {
      ix.pos[l].coffset = static_cast<std::int16_t>(prev_offset(b, o));
      return true;
    }
  }
  while (l > 0) {
    --l;
    if (ix.pos[l].coffset >= 0) {
      ix.level = static_cast<std::int16_t>(l);
      return true;
    }
  }
  return false;
}

// A copy of the cursor, put back when a walk finds no entry.
struct Cursor {
  std::int16_t level;
  std::array<IX_POS, MAX_LEVELS> pos;
};

Cursor save_cursor(const IX_DESC& ix) { return {ix.level, ix.pos}; }

int finish_walk(bool ok, ENTRY& e, IX_DESC& ix, const Cursor& saved_cursor) {
  // On failure the cursor is put back as saved and EOIX returned; on success e gets a copy of the
  // entry under the cursor.
  if (!ok) {
    ix.level = saved_cursor.level;
    ix.pos = saved_cursor.pos;
    return EOIX;
  }
  fill_entry(e, cursor_entry(ix, ix.level));
  return 1;
}

}  // namespace

// Block layout: own position at bytes 0 to 3, bend at bytes 4 and 5, p0 at bytes 6 to 9, all
// little-endian.
RECPOS BLOCK::brec() const { return le::gets32(raw.data()); }
std::int16_t BLOCK::bend() const { return le::gets16(raw.data() + 4); }
RECPOS BLOCK::p0() const { return le::gets32(raw.data() + 6); }

int str_comp(const EntryView& a, const EntryView& b) {
  const std::size_t la = a.key.size(), lb = b.key.size();
  // Equal lengths compare every byte; different lengths compare one byte past the shorter key,
  // which reads as 0. So "ab" against "abc" compares 0 with 'c' and is negative, while "ab"
  // against "ab" plus a 0 byte is equal. Data is never compared.
  const std::size_t n = la == lb ? la : std::min(la, lb) + 1;
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = i < la ? a.key[i] : 0;
    const int cb = i < lb ? b.key[i] : 0;
    if (ca != cb) return ca - cb;
  }
  return 0;
}

EntryView entry_view(const ENTRY& e) {
  // The view points into e and is valid only while e is unchanged.
  return {{e.key.data(), e.key_length}, {e.key.data() + e.key_length, e.dta_length}};
}

int make_index(const std::string& name, IX_DESC& ix, int dup) {
  if (!bp_io::init_cache()) return 0;
  // O_TRUNC empties an existing file. Failing to open is fatal; 0 is returned only when the cache
  // cannot be allocated.
  int fd = open_file(name, O_RDWR | O_CREAT | O_TRUNC);
  if (fd < 0) bp_err::error(bp_err::kOpenClose, 0);
  reset_descriptor(ix, fd, dup);
  ix.root.raw.fill(0);
  le::put32(ix.root.raw.data(), 0);
  le::put16(ix.root.raw.data() + 4, 0);
  // brec 0, bend 0 and p0 NULLREC make the root an empty leaf.
  le::put32(ix.root.raw.data() + 6, static_cast<std::uint32_t>(NULLREC));
  ix.dx = IX_DISK{};
  write_header(ix, 0);
  bp_io::write_root(ix);
  return 1;
}

int open_index(const std::string& name, IX_DESC& ix, int dup) {
  if (!bp_io::init_cache()) return 0;
  int fd = open_file(name, O_RDWR);
  // A reader (the editor's lookup) may have no write access to the files.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = open_file(name, O_RDONLY);
  if (fd < 0) bp_err::error(bp_err::kOpenClose, 0);
  reset_descriptor(ix, fd, dup);
  std::uint8_t h[kHeaderSize];
  bp_io::read_at(fd, 0, h, sizeof h);
  if (le::get16(h + 8) != kRevision) bp_err::error(bp_err::kRevision, 0);
  std::uint8_t area[kRootAreaSize];
  bp_io::read_at(fd, kHeaderSize, area, sizeof area);
  std::memcpy(ix.root.raw.data(), area, kBlockSize);
  ix.dx.ff = le::gets32(area + kBlockSize);
  ix.dx.nl = le::gets16(area + kBlockSize + 4);
  // The root, the level count (1 to MAX_LEVELS) and the free-list head (NULLREC or positive) are
  // all checked before any other block is read.
  if (!bp_io::block_ok(ix.root, 0) || ix.dx.nl < 1 || ix.dx.nl > MAX_LEVELS ||
      (ix.dx.ff != NULLREC && ix.dx.ff <= 0))
    bp_err::error(bp_err::kRead, kHeaderSize);
  ix.pos[0] = {0, -1};
  return 1;
}

int close_index(IX_DESC& ix) {
  if (ix.ixfile < 0) return 1;
  bp_io::flush(ix);
  // Forgetting the slots keeps a later file that reuses this descriptor number from matching stale
  // blocks.
  bp_io::drop(ix);
  // Only a file changed since it was opened is synced; EINVAL, from a file that cannot be synced,
  // is not treated as an error.
  if (ix.written && ::fsync(ix.ixfile) != 0 && errno != EINVAL)
    bp_err::error(bp_err::kWrite, 0);
  if (::close(ix.ixfile) != 0 && errno != EINTR) bp_err::error(bp_err::kOpenClose, 0);
  // A second close_index then returns at once.
  ix.ixfile = -1;
  return 1;
}

void free_index_cache() { bp_io::free_cache(); }

int find_key(ENTRY& e, IX_DESC& ix) {
  // Without duplicates the walk stops at the first equal entry; with them it runs to the leaf and
  // reports the first equal entry in order. On a miss the cursor is left just before where e would
  // go.
  bp_tree::Found f = bp_tree::find_ix(entry_view(e), ix, !ix.duplicate);
  if (!f.found) return 0;
  ix.level = static_cast<std::int16_t>(f.level);
  ix.pos[f.level].coffset = static_cast<std::int16_t>(f.offset);
  fill_entry(e, cursor_entry(ix, ix.level));
  return 1;
}

int locate_key(ENTRY& e, IX_DESC& ix) {
  if (find_key(e, ix)) return 1;
  const Cursor saved = save_cursor(ix);
  // On a miss e gets the first entry above the key and 0 is returned; EOIX is returned when no
  // entry follows.
  return finish_walk(climb_next(ix), e, ix, saved) == 1 ? 0 : EOIX;
}

int find_exact(ENTRY& e, IX_DESC& ix) {
  ENTRY cur = e;
  if (!find_key(cur, ix)) return 0;
  const EntryView want = entry_view(e);
  auto same = [](std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  };
  for (;;) {
    const EntryView have = entry_view(cur);
    // Entries with an equal key are walked in order until one matches key and data byte for byte,
    // since compare may call different bytes equal.
    if (ix.compare(want, have) != 0) return 0;
    if (same(want.key, have.key) && same(want.data, have.data)) {
      e.idxptr = cur.idxptr;
      return 1;
    }
    if (next_key(cur, ix) != 1) return 0;
  }
}

int add_key(ENTRY& e, IX_DESC& ix) {
  if (e.key_length + e.dta_length > MAXKEY) return 0;
  bp_tree::Found f = bp_tree::find_ix(entry_view(e), ix, !ix.duplicate);
  // The walk has left the cursor at the leaf position where e belongs, which insert_ix inserts
  // after.
  if (f.found && !ix.duplicate) return 0;
  e.idxptr = NULLREC;
  std::vector<std::uint8_t> stored(kEntryHead + e.key_length + e.dta_length);
  le::put32(stored.data(), static_cast<std::uint32_t>(NULLREC));
  stored[4] = e.key_length;
  stored[5] = e.dta_length;
  std::memcpy(stored.data() + kEntryHead, e.key.data(), e.key_length + e.dta_length);
  // After a split the cursor path no longer matches the blocks, so it is found again by key; this
  // also copies the stored entry into e.
  if (!bp_tree::insert_ix(ix, stored)) find_key(e, ix);
  return 1;
}

int delete_key(ENTRY& e, IX_DESC& ix) {
  if (e.key_length + e.dta_length > MAXKEY || !find_exact(e, ix)) return 0;
  bp_tree::delete_at(ix);
  // Walks again, so the cursor sits before the first remaining entry not below the deleted key,
  // where next_key can continue.
  bp_tree::find_ix(entry_view(e), ix, !ix.duplicate);
  return 1;
}

int update_key(ENTRY& e, IX_DESC& ix) {
  if (e.key_length + e.dta_length > MAXKEY) return 0;
  ENTRY cur = e;
  if (!find_key(cur, ix)) return 0;
  // Only entries of the same lengths are overwritten in place, and the first entry with an equal
  // key is the one changed.
  if (cur.key_length != e.key_length || cur.dta_length != e.dta_length) return 0;
  bp_tree::overwrite_at(ix, {e.key.data(), std::size_t(e.key_length) + e.dta_length});
  return 1;
}

int first_key(ENTRY& e, IX_DESC& ix) {
  ix.level = 0;
  ix.pos[0] = {0, -1};
  // An empty root means an empty index.
  if (ix.root.bend() == 0) return EOIX;
  return next_key(e, ix);
}

int last_key(ENTRY& e, IX_DESC& ix) {
  const Cursor saved = save_cursor(ix);
  ix.level = 0;
  // Follows the last entry's child at each level down to the last entry of the rightmost leaf.
  ix.pos[0] = {0, static_cast<std::int16_t>(last_offset(ix.root))};
  RECPOS child = child_of(ix.root, ix.pos[0].coffset);
  while (child != NULLREC) {
    const BLOCK& b = descend(ix, child, [](const BLOCK& blk) { return last_offset(blk); });
    child = child_of(b, ix.pos[ix.level].coffset);
  }
  bool ok = ix.pos[ix.level].coffset >= 0 || climb_prev(ix);
  return finish_walk(ok, e, ix, saved);
}

int next_key(ENTRY& e, IX_DESC& ix) {
  const Cursor saved = save_cursor(ix);
  // When the cursor entry has a subtree after it, the walk goes down through p0 to the leftmost
  // leaf with offset -1, so climb_next lands on that leaf's first entry. In a leaf this step is
  // skipped, and climb_next steps on or climbs.
  RECPOS child = child_of(bp_io::get_block(ix, ix.pos[ix.level].cblock), ix.pos[ix.level].coffset);
  while (child != NULLREC) {
    const BLOCK& b = descend(ix, child, [](const BLOCK&) { return -1; });
    child = b.p0();
  }
  return finish_walk(climb_next(ix), e, ix, saved);
}

int prev_key(ENTRY& e, IX_DESC& ix) {
  const Cursor saved = save_cursor(ix);
  const BLOCK& cur = bp_io::get_block(ix, ix.pos[ix.level].cblock);
  const int off = ix.pos[ix.level].coffset;
  // In a leaf, or before a block's first entry, the previous entry is reached by climbing.
  if (cur.p0() == NULLREC || off < 0) return finish_walk(climb_prev(ix), e, ix, saved);
  // Inner entry: the last entry of the subtree just before it.
  ix.pos[ix.level].coffset = static_cast<std::int16_t>(prev_offset(cur, off));
  RECPOS child = child_of(cur, ix.pos[ix.level].coffset);
  while (child != NULLREC) {
    const BLOCK& b = descend(ix, child, [](const BLOCK& blk) { return last_offset(blk); });
    child = child_of(b, ix.pos[ix.level].coffset);
  }
  bool ok = ix.pos[ix.level].coffset >= 0 || climb_prev(ix);
  return finish_walk(ok, e, ix, saved);
}

// The busy flag is byte 10 of the header, and the whole header is rewritten to set it.
void lock_index(IX_DESC& ix) { write_header(ix, 1); }
void unlock_index(IX_DESC& ix) { write_header(ix, 0); }

int is_locked(IX_DESC& ix) {
  std::uint8_t busy = 0;
  // Read straight from the file, not from the descriptor.
  bp_io::read_at(ix.ixfile, 10, &busy, 1);
  return busy;
}

void set_key(ENTRY& e, std::span<const std::uint8_t> key) {
  // Keys longer than MAXKEY are cut to MAXKEY bytes. The data length is reset, so set_data must
  // follow set_key.
  e.key_length = static_cast<std::uint8_t>(std::min<std::size_t>(key.size(), MAXKEY));
  std::memcpy(e.key.data(), key.data(), e.key_length);
  e.dta_length = 0;
}

void set_key(ENTRY& e, const std::string& key) {
  set_key(e, {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
}

void set_data(ENTRY& e, std::span<const std::uint8_t> data) {
  // Data gets only the room left after the key and is cut to fit it.
  const std::size_t room = MAXKEY - e.key_length;
  e.dta_length = static_cast<std::uint8_t>(std::min(data.size(), room));
  std::memcpy(e.key.data() + e.key_length, data.data(), e.dta_length);
}

const char* get_key(const ENTRY& e) {
  // One buffer serves every call, so each call overwrites the string returned before.
  static char buf[MAXKEY + 1];
  std::memcpy(buf, e.key.data(), e.key_length);
  buf[e.key_length] = '\0';
  return buf;
}

std::span<const std::uint8_t> get_data(const ENTRY& e) {
  return {e.key.data() + e.key_length, e.dta_length};
}
