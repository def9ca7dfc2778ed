// Internal to bp/: searching and the changes that restructure the tree.
#pragma once

#include <cstdint>
#include <span>

#include "bp/bplus.h"

namespace bp_tree {

// Result of a walk from the root towards an entry.
struct Found {
  bool found = false;  // an entry compared equal
  int level = 0;       // where the (first, in order) equal entry is
  int offset = -1;
};

// Walks from the root to a leaf, leaving in ix.pos for each level the last
// entry that compares below `e` (-1: none), and ix.level at the leaf. With
// stop_on_equal the walk ends at the first equal entry, the cursor on it.
Found find_ix(const EntryView& e, IX_DESC& ix, bool stop_on_equal);
// Inserts the stored form of an entry (idxptr -1) after the cursor entry of
// the leaf level ix.level, splitting blocks up to the root as needed.
// Returns true when no block split; the cursor is then on the new entry.
bool insert_ix(IX_DESC& ix, std::span<const std::uint8_t> stored);
// Removes the entry under the cursor (ix.level, its offset), combining
// blocks that fall below half full and lowering the tree when the root
// empties.
void delete_at(IX_DESC& ix);
// Overwrites key and data of the cursor entry (same lengths).
void overwrite_at(IX_DESC& ix, std::span<const std::uint8_t> key_and_data);

}  // namespace bp_tree
