// Internal to bp/: file access, block checks and the shared block cache.
#pragma once

#include <cstdint>
#include <span>

#include "bp/bplus.h"

namespace bp_io {

// Size of the entry starting at p (header, key and data).
inline int entry_size(const std::uint8_t* p) { return kEntryHead + p[4] + p[5]; }
// The key and data of the stored entry at p.
EntryView view_at(const std::uint8_t* p);

// Reads or writes exactly n bytes at a file offset; fatal error kRead or
// kWrite (with the offset) on any failure.
void read_at(int fd, std::int64_t offset, std::uint8_t* buf, std::size_t n);
void write_at(int fd, std::int64_t offset, const std::uint8_t* buf, std::size_t n);
// The current length of the file.
RECPOS file_length(int fd);

// True when a block is a well-formed tree block at position pos: its own
// position (not checked for the root), a bend within the block, entries that
// end exactly at bend, and child pointers that are all absent (leaf) or all
// present (inner block).
bool block_ok(const BLOCK& b, RECPOS pos);

// Allocates the shared cache once. False when out of memory.
bool init_cache();
// Releases the cache.
void free_cache();
// The tree block at pos of this index (the root from the descriptor); fatal
// error kRead when it does not hold together. The reference stays valid
// until the next cache call.
const BLOCK& get_block(IX_DESC& ix, RECPOS pos);
// The block at pos as stored, unchecked (used for free blocks).
const BLOCK& get_raw(IX_DESC& ix, RECPOS pos);
// Stores a changed block: the root in the descriptor, others in the cache,
// written back later, or at once when write_now (new blocks, so the file
// grows before the next allocation).
void put_block(IX_DESC& ix, RECPOS pos, const BLOCK& b, bool write_now);
// Writes the root area when dirty and every dirty slot of this file.
void flush(IX_DESC& ix);
// Forgets every slot of this file.
void drop(IX_DESC& ix);
// Writes the root block and IX_DISK at offset 11.
void write_root(IX_DESC& ix);

}  // namespace bp_io
