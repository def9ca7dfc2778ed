// Lists: a growable array of untyped item pointers (TLIST), a variant that
// owns its items (TSTRLIST), a sorted variant with binary search (TSLIST),
// and a sorted multiset of 32-bit numbers with a one-number fallback
// (T_list_long, used for the marked messages of an area).
//
// TLIST keeps the capacity accounting of the program: `limit` slots are
// allocated, `count` of them are in use, and insert() grows by `delta` slots
// (at least one). Item indexes are not range-checked beyond debug asserts;
// callers keep them below count(). Memory comes from operator new, so running
// out of it ends the program through the allocation stop's new handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Largest number of slots a list may have.
inline constexpr int kMaxListLimit = 0x3FFFFFFF;

class TLIST {
 public:
  // An empty list with `aLimit` slots allocated, growing by `aDelta`.
  TLIST(int aLimit, int aDelta);
  // Releases the slot array. The items are not touched: a TLIST does not own
  // them.
  virtual ~TLIST();
  TLIST(const TLIST&) = delete;
  TLIST& operator=(const TLIST&) = delete;

  // Sets the number of slots to n, raised to count() and capped at
  // kMaxListLimit; no item is lost. 0 on an empty list releases the array.
  virtual void setLimit(int n);
  // Item i (REQUIRES: 0 <= i < count()).
  virtual void* getItem(int i) const;
  // Takes slot i out of the list, moving later items down; the item itself
  // is not freed (REQUIRES: 0 <= i < count()).
  virtual void remove(int i);
  // Appends an item, growing by delta slots (at least one) when full.
  // Returns false when the item was not stored and so stays the caller's
  // (only when the list is at kMaxListLimit; sorted lists also refuse
  // duplicates).
  virtual bool insert(void* item);
  // Frees one item; a TLIST owns nothing, so this does nothing.
  virtual void freeitem(void* item);
  // Empties the list and releases the slot array (count and limit 0).
  virtual void freeall();

  int count() const { return count_; }
  int limit() const { return limit_; }
  int delta() const { return delta_; }
  // The first slot, or nullptr while no slots are allocated.
  void* const* items() const { return limit_ ? slots_.data() : nullptr; }
  // The items in use, in list order.
  std::span<void* const> view() const { return {slots_.data(), std::size_t(count_)}; }
  auto begin() const { return view().begin(); }
  auto end() const { return view().end(); }

 protected:
  // Makes room for one more item at the end of the used slots; false when
  // the list cannot grow.
  bool reserveOne();
  // Moves items [index, count) up one place, stores item at index, count+1.
  // REQUIRES: count() < limit(), 0 <= index <= count().
  void placeAt(int index, void* item);
  // Forgets every item without freeing it (the slot array stays).
  void clearItems() { count_ = 0; }

 private:
  std::vector<void*> slots_;  // size() == limit_
  int count_ = 0;
  int limit_ = 0;
  int delta_ = 0;
};

// A list that owns its items. Plain items are texts made by dupText() (or
// insertText()); a derived list that keeps other heap blocks overrides
// freeitem() and must call freeall() in its own destructor, because by the
// time ~TSTRLIST runs only TSTRLIST's freeitem() can be reached.
class TSTRLIST : public TLIST {
 public:
  TSTRLIST(int aLimit, int aDelta) : TLIST(aLimit, aDelta) {}
  ~TSTRLIST() override;

  // Frees a text made by dupText().
  void freeitem(void* item) override;
  // Frees every item and empties the list (the slot array stays allocated).
  void freeall() override;

  // A heap copy of `text` (up to its first NUL), NUL-terminated, for storing
  // in a TSTRLIST; freed by TSTRLIST::freeitem().
  static char* dupText(std::string_view text);
  // Stores a copy of `text` through insert(); false (and nothing kept) when
  // the list refused it.
  bool insertText(std::string_view text);
  // Item i as text (REQUIRES: the item is a text, 0 <= i < count()).
  const char* text(int i) const { return static_cast<const char*>(getItem(i)); }
};

// An owning list kept in ascending order of compare(), with binary search.
class TSLIST : public TSTRLIST {
 public:
  // `duplicates` 0: an item equal to one present is refused; otherwise it is
  // kept, in front of the equal items already present.
  TSLIST(int aLimit, int aDelta, int duplicates)
      : TSTRLIST(aLimit, aDelta), duplicates_(duplicates) {}

  // Inserts at the sorted position; false when refused as a duplicate (the
  // item stays the caller's).
  bool insert(void* item) override;
  // Binary search for `item`: sets `index` to the position where it belongs
  // (with duplicates: the first equal item) and returns whether an equal item
  // is present.
  virtual bool search(const void* item, int& index) const;
  // Orders two items; the default compares them byte-wise as texts.
  virtual int compare(const void* a, const void* b) const;
  // Stores item at index, moving later items up (REQUIRES: 0 <= index <=
  // count()); false when the list cannot grow.
  virtual bool insert_at(int index, void* item);

  int duplicates() const { return duplicates_; }

 private:
  int duplicates_;
};

// A sorted multiset of 32-bit numbers, with a "base mode" in which it
// presents itself as the single number set by setbasenum() (the current
// message when none is marked).
class T_list_long {
 public:
  T_list_long() = default;

  // Sets and reads the fallback number.
  void setbasenum(std::uint32_t n) { baseuid_ = n; }
  std::uint32_t getbasenum() const { return baseuid_; }
  // Mode 0: base mode off. 1: on when the set is empty. 2: on when the base
  // number is not 0. Other modes change nothing.
  void setbasemode(int mode);
  bool basemode() const { return basemode_; }

  // Lower bound of n: the first index whose number is not below n (count
  // when all are); `found` tells whether that index holds n.
  int search(std::uint32_t n, bool& found) const;
  // Inserts n at its sorted place (again, if already present); returns
  // whether it was already present.
  bool insert(std::uint32_t n);
  // Removes one n; returns whether it was present.
  bool remove(std::uint32_t n);
  // Removes every number and releases the storage.
  void freeall();

  // 1 in base mode, else the number of numbers held.
  int getcount() const;
  // The base number in base mode, else number i (REQUIRES: 0 <= i < count).
  std::uint32_t getuid(int i) const;
  // Numbers held, ignoring base mode.
  int count() const { return static_cast<int>(list_.size()); }
  // Slots allocated (grows in steps of 256).
  int size() const { return size_; }

 private:
  static constexpr int kGrowth = 256;

  std::uint32_t baseuid_ = 0;
  bool basemode_ = false;
  int size_ = 0;
  std::vector<std::uint32_t> list_;  // ascending
};
