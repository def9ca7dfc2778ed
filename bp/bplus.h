// B-tree index files: ordered keys with attached data in one file, a
// balanced tree of 1024-byte blocks of variable-length entries.
//
// File layout (all numbers little-endian; a block at position p is stored at
// file offset p + 11; the root block has position 0):
//   0     11    IX_BASE: id "Btree+" 1Ah 00h, rev 256 (u16), busy (u8)
//   11    1024  root BLOCK
//   1035  6     IX_DISK: ff (s32, first free block or -1), nl (s16, levels)
//   p+11  1024  every other BLOCK
// BLOCK:  0 brec (s32, own position), 4 bend (s16, bytes of entries used),
//         6 p0 (s32, child before the first entry; -1 in a leaf),
//         10 entries (1014 bytes)
// ENTRY:  0 idxptr (s32, child after this entry; -1 in a leaf),
//         4 key_length (u8), 5 dta_length (u8), 6 key bytes then data bytes
// A free block holds the next free position in its first 4 bytes and
// p0 = -2. Every block, inner or leaf, holds complete entries with data.
//
// Several index files may be open at once; they share one 8-slot block
// cache. Every file-system failure, and a block that does not hold together,
// is a fatal error (bp_err.h): it does not return.
//
// Single-threaded. An IX_DESC must not be copied while open; close it with
// close_index before it goes away.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

using RECPOS = std::int32_t;

inline constexpr int kBlockSize = 1024;
inline constexpr int kHeaderSize = 11;         // IX_BASE
inline constexpr int kBlockHead = 10;          // brec, bend, p0
inline constexpr int IXB_SPACE = kBlockSize - kBlockHead;  // 1014
inline constexpr int kRootAreaSize = kBlockSize + 6;       // root + IX_DISK
inline constexpr int kEntryHead = 6;           // idxptr, key_length, dta_length
inline constexpr int MAXKEY = 255;             // key plus data bytes
inline constexpr int MAX_LEVELS = 8;
inline constexpr int kSplitSize = IXB_SPACE;   // insert splits beyond this
inline constexpr int kCombSize = IXB_SPACE / 2;  // 507: combine below this
inline constexpr RECPOS NULLREC = -1;
inline constexpr RECPOS FREE_MARK = -2;        // p0 of a block on the free list
inline constexpr std::uint16_t kRevision = 256;
inline constexpr int EOIX = -2;                // "no such entry" result

// One block as stored: 1024 bytes, read through the accessors.
struct BLOCK {
  std::array<std::uint8_t, kBlockSize> raw{};

  RECPOS brec() const;
  std::int16_t bend() const;
  RECPOS p0() const;
  const std::uint8_t* entries() const { return raw.data() + kBlockHead; }
};

// An entry in memory: the stored layout with room for MAXKEY bytes of key
// and data together.
struct ENTRY {
  RECPOS idxptr = NULLREC;
  std::uint8_t key_length = 0;
  std::uint8_t dta_length = 0;
  std::array<std::uint8_t, MAXKEY> key{};  // key bytes, then data bytes
};

// A read-only look at the key and data of an entry, in a block or an ENTRY.
struct EntryView {
  std::span<const std::uint8_t> key;
  std::span<const std::uint8_t> data;
};

// Orders two entries: <0, 0, >0. The first argument is the entry searched
// for, the second one stored in the index.
using CompareFn = int (*)(const EntryView& a, const EntryView& b);

// The free-list head and the number of levels, stored behind the root.
struct IX_DISK {
  RECPOS ff = NULLREC;
  std::int16_t nl = 1;
};

// The cursor of one level: the block and the offset of an entry in it (-1:
// before the first entry).
struct IX_POS {
  RECPOS cblock = 0;
  std::int16_t coffset = -1;
};

// One open index file.
struct IX_DESC {
  int ixfile = -1;                 // open file descriptor
  std::int16_t root_dirty = 0;     // root or dx changed since the last write
  std::int16_t level = 0;          // level of the cursor entry, 0 = root
  std::int16_t duplicate = 0;      // 1: equal keys allowed
  CompareFn compare = nullptr;     // set to str_comp by make/open
  std::array<IX_POS, MAX_LEVELS> pos{};
  BLOCK root{};                    // the root block, kept in memory
  IX_DISK dx{};
  bool written = false;            // something was written since opening
};

// The default order: bytewise over the first key's length when the lengths
// are equal, else over the shorter length plus one byte (a missing byte
// counts as 0, as the NUL of a text key would).
int str_comp(const EntryView& a, const EntryView& b);
// The key and data of an in-memory entry.
EntryView entry_view(const ENTRY& e);

// Creates (or truncates) the file and writes an empty tree. 1; 0 when the
// block cache cannot be allocated.
int make_index(const std::string& name, IX_DESC& ix, int dup);
// Opens an existing index (read-write, or read-only when the file cannot be
// written). 1; 0 when the block cache cannot be allocated.
int open_index(const std::string& name, IX_DESC& ix, int dup);
// Writes what is dirty (and syncs a file that was written) and closes it. 1.
int close_index(IX_DESC& ix);
// Releases the shared block cache. REQUIRES: no index is open.
void free_index_cache();

// 1 and `e` filled from the index when an entry compares equal to `e` (with
// duplicates the first such entry in order); 0 otherwise. The cursor is left
// at the place.
int find_key(ENTRY& e, IX_DESC& ix);
// Like find_key; when nothing compares equal, `e` becomes the next entry in
// order and the result is 0, or EOIX when there is none.
int locate_key(ENTRY& e, IX_DESC& ix);
// 1 when an entry with exactly e's key and data bytes exists; the cursor is
// then on it.
int find_exact(ENTRY& e, IX_DESC& ix);
// Inserts `e`. 1; 0 when the key exists and duplicates are not allowed, or
// when key and data together exceed MAXKEY bytes.
int add_key(ENTRY& e, IX_DESC& ix);
// Removes the entry with exactly e's key and data. 1; 0 when there is none.
int delete_key(ENTRY& e, IX_DESC& ix);
// Overwrites the key and data of the first entry comparing equal to `e`;
// both lengths must be the same. 1; 0 when not found or lengths differ.
int update_key(ENTRY& e, IX_DESC& ix);
// The first / last entry in order, or EOIX for an empty index.
int first_key(ENTRY& e, IX_DESC& ix);
int last_key(ENTRY& e, IX_DESC& ix);
// The entry after / before the cursor, or EOIX at the end (cursor unmoved).
int next_key(ENTRY& e, IX_DESC& ix);
int prev_key(ENTRY& e, IX_DESC& ix);

// Write the header with busy 1 / 0.
void lock_index(IX_DESC& ix);
void unlock_index(IX_DESC& ix);
// The busy byte as stored in the file.
int is_locked(IX_DESC& ix);

// Sets the key (at most MAXKEY bytes) and clears the data.
void set_key(ENTRY& e, std::span<const std::uint8_t> key);
void set_key(ENTRY& e, const std::string& key);
// Sets the data, cut to the room left behind the key.
void set_data(ENTRY& e, std::span<const std::uint8_t> data);
// The key as a NUL-terminated text in a static buffer, overwritten by the
// next call.
const char* get_key(const ENTRY& e);
// The data bytes.
std::span<const std::uint8_t> get_data(const ENTRY& e);
