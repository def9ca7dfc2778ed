/*
 * Reads and writes index blocks by file offset, checks that a block holds together, and keeps an
 * 8-slot write-back cache of blocks shared by every open index, with slots told apart by file
 * descriptor and position. A block at position pos lives at file offset pos + kHeaderSize.
 * Position 0 is the root, which never enters the cache; it is kept in the descriptor and written
 * by write_root together with the free-list head and level count. fetch fills a slot on a miss and
 * notes whether the block checked out; get_block refuses unchecked blocks, get_raw does not. Dirty
 * slots reach the file when evicted, when written at once, or through flush, which must come
 * before drop.
 */
#include "bp/bp_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "bp/bp_err.h"
#include "common/le.h"

namespace bp_io {
namespace {

// One cache slot: the block, the file it belongs to and whether it must be
// written back.
struct MEMBLOCK {
  // 1 while the slot holds changes not yet in the file; take_slot and flush write those back.
  std::int16_t dirty = 0;
  int handle = -1;
  std::int16_t count = 0;  // kept 0
  RECPOS pos = NULLREC;
  bool ok = false;         // block_ok() of the content
  BLOCK mb;
};

struct IX_BUFFER {
  std::array<MEMBLOCK, 8> slot;
  // take_slot reuses slot (last + 1) % 8, so after a hit on slot 3 the next miss takes slot 4, and
  // with last at 7 it wraps to 0.
  int last = 0;  // the slot used last
};

std::unique_ptr<IX_BUFFER> g_cache;

// Caps an offset at INT32_MAX so it can be handed to bp_err::error as a 32-bit value.
std::int32_t clamp_offset(std::int64_t offset) {
  return offset > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(offset);
}

void write_slot(MEMBLOCK& s) {
  write_at(s.handle, std::int64_t{s.pos} + kHeaderSize, s.mb.raw.data(), kBlockSize);
  s.dirty = 0;
}

// The slot of (fd, pos), or -1.
int find_slot(int fd, RECPOS pos) {
  for (int i = 0; i < 8; ++i)
    if (g_cache->slot[i].handle == fd && g_cache->slot[i].pos == pos) return i;
  return -1;
}

// Takes the next slot in turn, writing its block back first when dirty.
MEMBLOCK& take_slot() {
  int i = (g_cache->last + 1) % 8;
  MEMBLOCK& s = g_cache->slot[i];
  // The block is written back before the slot forgets its owner, or its changes would be lost.
  if (s.dirty) write_slot(s);
  s.handle = -1;
  s.pos = NULLREC;
  g_cache->last = i;
  return s;
}

// The cache, allocated again if a caller released it while an index was
// still in use.
IX_BUFFER& cache() {
  // Fatal kRead with offset 0 when the cache cannot be allocated.
  if (!g_cache && !init_cache()) bp_err::error(bp_err::kRead, 0);
  return *g_cache;
}

MEMBLOCK& fetch(IX_DESC& ix, RECPOS pos) {
  cache();
  // Position 0 is the root held in the descriptor and negative positions are no blocks, so neither
  // is read from the file.
  if (pos <= 0) bp_err::error(bp_err::kRead, clamp_offset(std::int64_t{pos} + kHeaderSize));
  int i = find_slot(ix.ixfile, pos);
  if (i >= 0) {
    g_cache->last = i;
    return g_cache->slot[i];
  }
  MEMBLOCK& s = take_slot();
  read_at(ix.ixfile, std::int64_t{pos} + kHeaderSize, s.mb.raw.data(), kBlockSize);
  s.handle = ix.ixfile;
  s.pos = pos;
  s.dirty = 0;
  // ok is worked out once per read; put_block works it out again for new content.
  s.ok = block_ok(s.mb, pos);
  return s;
}

}  // namespace

EntryView view_at(const std::uint8_t* p) {
  const std::uint8_t* k = p + kEntryHead;
  // Bytes 4 and 5 hold the key and data lengths; the data follows the key directly after the
  // kEntryHead header.
  return {{k, p[4]}, {k + p[4], p[5]}};
}

void read_at(int fd, std::int64_t offset, std::uint8_t* buf, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    // A short transfer carries on from where it stopped: 512 bytes read as 200 and then 312 take
    // two calls, the second at offset + 200. EINTR retries, and a result of 0 (end of file) is
    // fatal like an error.
    ssize_t r = ::pread(fd, buf + done, n - done, offset + static_cast<std::int64_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) bp_err::error(bp_err::kRead, clamp_offset(offset));
    done += static_cast<std::size_t>(r);
  }
}

void write_at(int fd, std::int64_t offset, const std::uint8_t* buf, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd, buf + done, n - done, offset + static_cast<std::int64_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) bp_err::error(bp_err::kWrite, clamp_offset(offset));
    done += static_cast<std::size_t>(r);
  }
}

RECPOS file_length(int fd) {
  off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) bp_err::error(bp_err::kRead, 0);
  // Lengths within two block sizes of INT32_MAX are refused, leaving room below INT32_MAX for a
  // block appended at the returned position.
  if (end > INT32_MAX - 2 * kBlockSize) bp_err::error(bp_err::kWrite, INT32_MAX);
  return static_cast<RECPOS>(end);
}

bool block_ok(const BLOCK& b, RECPOS pos) {
  if (pos != 0 && b.brec() != pos) return false;
  const int bend = b.bend();
  if (bend < 0 || bend > IXB_SPACE) return false;
  const RECPOS p0 = b.p0();
  // p0 NULLREC marks a leaf; an inner block needs a positive leftmost child.
  if (p0 != NULLREC && p0 <= 0) return false;
  const bool leaf = p0 == NULLREC;
  const std::uint8_t* e = b.entries();
  int off = 0;
  // Each entry must lie whole inside bend, so the walk ends exactly on bend: with bend 20 and
  // entries of 8 and 12 bytes, off goes 0, 8, 20.
  while (off < bend) {
    if (off + kEntryHead > bend) return false;
    const int size = entry_size(e + off);
    if (size - kEntryHead > MAXKEY || off + size > bend) return false;
    const RECPOS child = le::gets32(e + off);
    if (leaf ? child != NULLREC : child <= 0) return false;
    off += size;
  }
  return true;
}

bool init_cache() {
  if (g_cache) return true;
  // nothrow turns an allocation failure into a false return instead of an exception.
  g_cache.reset(new (std::nothrow) IX_BUFFER);
  return g_cache != nullptr;
}

void free_cache() { g_cache.reset(); }

const BLOCK& get_block(IX_DESC& ix, RECPOS pos) {
  if (pos == 0) return ix.root;
  MEMBLOCK& s = fetch(ix, pos);
  if (!s.ok) bp_err::error(bp_err::kRead, clamp_offset(std::int64_t{pos} + kHeaderSize));
  return s.mb;
}

const BLOCK& get_raw(IX_DESC& ix, RECPOS pos) { return fetch(ix, pos).mb; }

void put_block(IX_DESC& ix, RECPOS pos, const BLOCK& b, bool write_now) {
  // Marks the file as changed, so close_index syncs it.
  ix.written = true;
  if (pos == 0) {
    ix.root = b;
    ix.root_dirty = 1;
    return;
  }
  cache();
  int i = find_slot(ix.ixfile, pos);
  // A miss takes a new slot, which may first write another dirty block back.
  MEMBLOCK& s = i >= 0 ? g_cache->slot[i] : take_slot();
  if (i >= 0) g_cache->last = i;
  s.mb = b;
  s.handle = ix.ixfile;
  s.pos = pos;
  s.ok = block_ok(b, pos);
  s.dirty = 1;
  if (write_now) write_slot(s);
}

void write_root(IX_DESC& ix) {
  std::uint8_t area[kRootAreaSize];
  // The root area is the root block followed by the free-list head (4 bytes) and the level count
  // (2 bytes), little-endian.
  std::memcpy(area, ix.root.raw.data(), kBlockSize);
  le::put32(area + kBlockSize, static_cast<std::uint32_t>(ix.dx.ff));
  le::put16(area + kBlockSize + 4, static_cast<std::uint16_t>(ix.dx.nl));
  write_at(ix.ixfile, kHeaderSize, area, sizeof area);
  ix.root_dirty = 0;
  ix.written = true;
}

void flush(IX_DESC& ix) {
  if (ix.root_dirty) write_root(ix);
  if (!g_cache) return;
  for (MEMBLOCK& s : g_cache->slot)
    if (s.handle == ix.ixfile && s.dirty) write_slot(s);
}

// This only forgets: dirty slots of this file are discarded unwritten, so flush must come first.
void drop(IX_DESC& ix) {
  if (!g_cache) return;
  for (MEMBLOCK& s : g_cache->slot) {
    if (s.handle != ix.ixfile) continue;
    s.handle = -1;
    s.pos = NULLREC;
    s.dirty = 0;
  }
}

}  // namespace bp_io
