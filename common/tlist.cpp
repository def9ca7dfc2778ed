// Lists of item pointers and the sorted set of message numbers.
#include "common/tlist.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

// ---- TLIST ------------------------------------------------------------------

TLIST::TLIST(int aLimit, int aDelta) : delta_(aDelta) { TLIST::setLimit(aLimit); }

TLIST::~TLIST() { TLIST::freeall(); }

void TLIST::setLimit(int n) {
  n = std::clamp(n, count_, kMaxListLimit);
  if (n == limit_) return;
  if (n == 0) {
    std::vector<void*>().swap(slots_);  // really give the memory back
  } else {
    std::vector<void*> grown(std::size_t(n), nullptr);
    std::copy_n(slots_.begin(), count_, grown.begin());
    slots_.swap(grown);
  }
  limit_ = n;
}

void* TLIST::getItem(int i) const {
  assert(i >= 0 && i < count_);
  return slots_[std::size_t(i)];
}

void TLIST::remove(int i) {
  assert(i >= 0 && i < count_);
  std::copy(slots_.begin() + i + 1, slots_.begin() + count_, slots_.begin() + i);
  slots_[std::size_t(--count_)] = nullptr;
}

bool TLIST::insert(void* item) {
  if (!reserveOne()) return false;
  placeAt(count_, item);
  return true;
}

void TLIST::freeitem(void*) {}

void TLIST::freeall() {
  count_ = 0;
  setLimit(0);
}

bool TLIST::reserveOne() {
  if (count_ < limit_) return true;
  // Grow by delta, but always by at least one slot: a delta of 0 (or less)
  // would otherwise leave no room for the new item.
  const std::int64_t want = std::max<std::int64_t>(std::int64_t(limit_) + delta_,
                                                   std::int64_t(count_) + 1);
  setLimit(int(std::min<std::int64_t>(want, kMaxListLimit)));
  return count_ < limit_;
}

void TLIST::placeAt(int index, void* item) {
  assert(count_ < limit_ && index >= 0 && index <= count_);
  std::copy_backward(slots_.begin() + index, slots_.begin() + count_,
                     slots_.begin() + count_ + 1);
  slots_[std::size_t(index)] = item;
  ++count_;
}

// ---- TSTRLIST ---------------------------------------------------------------

TSTRLIST::~TSTRLIST() { TSTRLIST::freeall(); }

void TSTRLIST::freeitem(void* item) {
  // dupText() allocated the text as a char array; hand it back to a
  // unique_ptr of the same kind to release it.
  std::unique_ptr<char[]> text(static_cast<char*>(item));
}

void TSTRLIST::freeall() {
  for (void* item : view()) freeitem(item);
  // Forget the freed items, so that a second freeall() (a derived destructor
  // and then ours) never frees anything twice.
  clearItems();
}

char* TSTRLIST::dupText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  auto copy = std::make_unique<char[]>(text.size() + 1);  // zero-filled
  std::memcpy(copy.get(), text.data(), text.size());
  return copy.release();
}

bool TSTRLIST::insertText(std::string_view text) {
  std::unique_ptr<char[]> copy(dupText(text));
  if (!insert(copy.get())) return false;  // refused: the copy is freed here
  copy.release();                         // now owned by the list
  return true;
}

// ---- TSLIST -----------------------------------------------------------------

bool TSLIST::insert(void* item) {
  int index = 0;
  if (search(item, index) && duplicates_ == 0) return false;
  return insert_at(index, item);
}

bool TSLIST::search(const void* item, int& index) const {
  int lo = 0;
  int hi = count() - 1;
  bool found = false;
  while (hi >= lo) {
    const int mid = lo + (hi - lo) / 2;
    const int c = compare(getItem(mid), item);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ == 0) lo = mid;  // ends the loop at the equal item
      }
    }
  }
  index = lo;
  return found;
}

int TSLIST::compare(const void* a, const void* b) const {
  // strcmp compares as unsigned char, so bytes above 7Fh sort after ASCII.
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

bool TSLIST::insert_at(int index, void* item) {
  if (!reserveOne()) return false;
  placeAt(index, item);
  return true;
}

// ---- T_list_long ------------------------------------------------------------

void T_list_long::setbasemode(int mode) {
  switch (mode) {
    case 0: basemode_ = false; break;
    case 1: basemode_ = list_.empty(); break;
    case 2: basemode_ = baseuid_ != 0; break;
    default: break;
  }
}

int T_list_long::search(std::uint32_t n, bool& found) const {
  const auto it = std::lower_bound(list_.begin(), list_.end(), n);
  found = it != list_.end() && *it == n;
  return static_cast<int>(it - list_.begin());
}

bool T_list_long::insert(std::uint32_t n) {
  bool found = false;
  const int index = search(n, found);
  // Grow as soon as the count reaches the allocated size, so that an empty
  // set allocates on its first insert.
  if (count() + 1 >= size_) {
    size_ += kGrowth;
    list_.reserve(std::size_t(size_));
  }
  list_.insert(list_.begin() + index, n);
  return found;
}

bool T_list_long::remove(std::uint32_t n) {
  bool found = false;
  const int index = search(n, found);
  if (found) list_.erase(list_.begin() + index);
  return found;
}

void T_list_long::freeall() {
  std::vector<std::uint32_t>().swap(list_);
  size_ = 0;
}

int T_list_long::getcount() const { return basemode_ ? 1 : count(); }

std::uint32_t T_list_long::getuid(int i) const {
  if (basemode_) return baseuid_;
  assert(i >= 0 && i < count());
  return list_[std::size_t(i)];
}
