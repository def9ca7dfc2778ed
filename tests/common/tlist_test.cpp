/*
 * Covers four containers. TLIST is a growable pointer list. TSTRLIST owns copied texts. TSLIST
 * keeps its items sorted through an overridable compare and refuses equal items unless its third
 * constructor argument is nonzero. T_list_long is a sorted list of unsigned 32-bit numbers with a
 * base-number mode. Sorted contents and search positions are checked against std::multiset models
 * fed the same seeded random input. Ownership is checked by counting calls to freeitem in a
 * derived list.
 */
#include "common/tlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies each item's text in list order so whole lists compare in one expectation.
std::vector<std::string> texts(const TSTRLIST& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.count(); ++i) out.emplace_back(l.text(i));
  return out;
}

TEST(TList, GrowsByDeltaOrByOneWhenDeltaIsZero) {
  int items[10];
  TLIST one(0, 0);
  EXPECT_EQ(one.items(), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(one.insert(&items[i]));
    EXPECT_EQ(one.count(), i + 1);
    EXPECT_EQ(one.limit(), i + 1);
  }
  TLIST four(0, 4);
  std::vector<int> limits;
  for (int i = 0; i < 9; ++i) {
    four.insert(&items[i]);
    limits.push_back(four.limit());
  }
  // With delta 4 the limit grows by 4 only when an insert finds the list full: 4 through the 4th
  // item, 8 at the 5th, 12 at the 9th. Delta 0 grows by one per insert instead.
  EXPECT_EQ(limits, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(four.getItem(i), &items[i]);
}

// setLimit never goes below count: with three items, 0 and 2 both leave 3. On an empty list, 0
// releases the array.
TEST(TList, SetLimitNeverDropsItems) {
  TLIST l(5, 1);
  EXPECT_EQ(l.limit(), 5);
  l.setLimit(0);
  EXPECT_EQ(l.limit(), 0);
  EXPECT_EQ(l.items(), nullptr);

  int a, b, c;
  l.insert(&a);
  l.insert(&b);
  l.insert(&c);
  l.setLimit(0);
  EXPECT_EQ(l.limit(), 3);
  l.setLimit(100);
  EXPECT_EQ(l.limit(), 100);
  l.setLimit(2);
  EXPECT_EQ(l.limit(), 3);
  EXPECT_EQ(std::vector<void*>(l.begin(), l.end()),
            (std::vector<void*>{&a, &b, &c}));
}

TEST(TList, RemoveShiftsLaterItemsAndFreeallEmpties) {
  int a, b, c;
  TLIST l(2, 2);
  l.insert(&a);
  l.insert(&b);
  l.insert(&c);
  l.remove(1);
  EXPECT_EQ(std::vector<void*>(l.begin(), l.end()), (std::vector<void*>{&a, &c}));
  l.remove(1);
  l.remove(0);
  EXPECT_EQ(l.count(), 0);

  l.insert(&a);
  // freeall resets both count and limit to 0, after which inserts allocate again.
  l.freeall();
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l.limit(), 0);
  EXPECT_TRUE(l.insert(&b));  // still usable afterwards
  EXPECT_EQ(l.getItem(0), &b);
}

TEST(TStrList, OwnsItsTextsAndCanBeEmptiedAndReused) {
  TSTRLIST l(1, 2);
  EXPECT_TRUE(l.insertText("first"));
  // insertText copies only up to the first NUL, so this 7-byte view stores "sec".
  EXPECT_TRUE(l.insertText(std::string_view("sec\0ond", 7)));  // ends at NUL
  // dupText makes a copy that insert hands over to the list, which frees it on freeall or
  // destruction.
  l.insert(TSTRLIST::dupText("third"));
  EXPECT_EQ(texts(l), (std::vector<std::string>{"first", "sec", "third"}));
  l.freeall();
  EXPECT_EQ(l.count(), 0);
  EXPECT_TRUE(l.insertText("again"));
  EXPECT_EQ(texts(l), (std::vector<std::string>{"again"}));
}  // the destructor frees "again"; ASan reports any leak or double free

TEST(TSList, RefusesDuplicatesUnlessAllowed) {
  // A third argument of 0 makes both insert and insertText refuse a text equal to a stored one,
  // and the first copy stays in the list.
  TSLIST unique(0, 0, 0);
  EXPECT_TRUE(unique.insertText("abc"));
  std::unique_ptr<char[]> second(TSTRLIST::dupText("abc"));
  EXPECT_FALSE(unique.insert(second.get()));  // stays ours: freed by `second`
  EXPECT_EQ(unique.count(), 1);
  EXPECT_NE(unique.getItem(0), second.get());
  EXPECT_FALSE(unique.insertText("abc"));

  TSLIST dups(0, 0, 1);
  char* older = TSTRLIST::dupText("abc");
  char* newer = TSTRLIST::dupText("abc");
  dups.insertText("zzz");
  dups.insertText("aaa");
  EXPECT_TRUE(dups.insert(older));
  EXPECT_TRUE(dups.insert(newer));
  ASSERT_EQ(dups.count(), 4);
  EXPECT_EQ(dups.getItem(1), newer);  // the newer equal item comes first
  EXPECT_EQ(dups.getItem(2), older);
}

TEST(TSList, OrdersByteWise) {
  TSLIST l(4, 4, 0);
  // The expected order "", "A", "B", "a", "ab", "\x80" puts byte 0x80 last, so bytes compare as
  // unsigned values and a prefix sorts before longer texts.
  for (const char* t : {"a", "\x80", "B", "", "ab", "A"}) l.insertText(t);
  EXPECT_EQ(texts(l),
            (std::vector<std::string>{"", "A", "B", "a", "ab", "\x80"}));
}

TEST(TSList, SearchFindsPositionsInLargeSortedLists) {
  for (int duplicates : {0, 1}) {
    TSLIST l(0, 0, duplicates);  // delta 0 still grows on every insert
    std::mt19937 rng(42);
    std::multiset<std::string> model;
    for (int i = 0; i < 500; ++i) {
      const std::string t = std::to_string(rng() % 300);
      const bool stored = l.insertText(t);
      EXPECT_EQ(stored, duplicates != 0 || model.count(t) == 0);
      if (stored) model.insert(t);
    }
    EXPECT_EQ(texts(l), std::vector<std::string>(model.begin(), model.end()));

    // search reports whether the probe is present and sets index. For a missing probe, or any
    // probe when duplicates are allowed, index is the lower_bound position. Without duplicates, a
    // found index only has to hold the probe.
    for (const std::string probe : {"", "150", "299", "9999", "42"}) {
      int index = -1;
      const bool found = l.search(probe.c_str(), index);
      const auto lower = model.lower_bound(probe);
      EXPECT_EQ(found, lower != model.end() && *lower == probe) << probe;
      if (duplicates || !found)  // with duplicates: the first equal item
        EXPECT_EQ(index, std::distance(model.begin(), lower)) << probe;
      else
        EXPECT_EQ(l.text(index), probe);
    }
  }
}

// A sorted list of records, the way the file dialog keeps its entries: its
// own comparison, its own freeing, and freeall() in its destructor.
struct Entry {
  int key;
  int* freed;
};
// Allows duplicates, orders by key difference, and frees each Entry in freeitem while counting it.
// freeall in the destructor is what frees all four records.
class EntryList : public TSLIST {
 public:
  EntryList() : TSLIST(2, 2, 1) {}
  ~EntryList() override { freeall(); }
  int compare(const void* a, const void* b) const override {
    return static_cast<const Entry*>(a)->key - static_cast<const Entry*>(b)->key;
  }
  void freeitem(void* item) override {
    std::unique_ptr<Entry> e(static_cast<Entry*>(item));
    ++*e->freed;
  }
};

TEST(TSList, DerivedListFreesEachOfItsRecordsOnce) {
  int freed = 0;
  {
    EntryList l;
    for (int key : {5, 1, 3, 1})
      l.insert(std::make_unique<Entry>(Entry{key, &freed}).release());
    std::vector<int> keys;
    for (void* e : l) keys.push_back(static_cast<Entry*>(e)->key);
    EXPECT_EQ(keys, (std::vector<int>{1, 1, 3, 5}));
  }
  EXPECT_EQ(freed, 4);
}

// insert returns whether the number was already there, yet always inserts it. remove takes out one
// copy and returns whether it found one. search returns the insertion index: 0 for 0, 1 for 10 in
// {3, 10}, and 2 for 0xFFFFFFFF.
TEST(TListLong, KeepsNumbersAscendingWithDuplicates) {
  T_list_long l;
  EXPECT_FALSE(l.insert(10));
  EXPECT_FALSE(l.insert(3));
  EXPECT_FALSE(l.insert(7));
  EXPECT_EQ(l.getcount(), 3);
  EXPECT_EQ((std::vector<std::uint32_t>{l.getuid(0), l.getuid(1), l.getuid(2)}),
            (std::vector<std::uint32_t>{3, 7, 10}));

  EXPECT_FALSE(l.remove(4));
  EXPECT_EQ(l.getcount(), 3);

  EXPECT_TRUE(l.insert(7));  // reported as present, and inserted again
  EXPECT_EQ(l.getcount(), 4);
  EXPECT_TRUE(l.remove(7));
  EXPECT_TRUE(l.remove(7));
  EXPECT_FALSE(l.remove(7));
  EXPECT_EQ(l.getcount(), 2);

  bool found = true;
  EXPECT_EQ(l.search(0, found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(l.search(10, found), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(l.search(0xFFFFFFFFu, found), 2);
  EXPECT_FALSE(found);
}

TEST(TListLong, GrowsFromEmptyInSteps) {
  T_list_long l;
  EXPECT_EQ(l.size(), 0);
  l.insert(1);
  EXPECT_GE(l.size(), 1);  // the first insert allocates

  std::mt19937 rng(7);
  std::multiset<std::uint32_t> model{1};
  for (int i = 0; i < 1000; ++i) {
    // Every third number gets 0x80000000 added, so values past the signed 32-bit range must still
    // sort as unsigned.
    const std::uint32_t n = rng() % 700 + (i % 3 == 0 ? 0x80000000u : 0u);
    l.insert(n);
    model.insert(n);
    // The list always keeps spare room after an insert, and its size ends as a multiple of 256.
    ASSERT_LT(l.count(), l.size());
  }
  EXPECT_EQ(l.size() % 256, 0);
  std::vector<std::uint32_t> got;
  for (int i = 0; i < l.getcount(); ++i) got.push_back(l.getuid(i));
  EXPECT_EQ(got, std::vector<std::uint32_t>(model.begin(), model.end()));

  l.freeall();
  EXPECT_EQ(l.getcount(), 0);
  EXPECT_EQ(l.size(), 0);
  l.insert(9);
  EXPECT_EQ(l.getuid(0), 9u);
}

TEST(TListLong, BaseModeStandsInForAnEmptySet) {
  T_list_long l;
  l.setbasenum(7);
  EXPECT_EQ(l.getbasenum(), 7u);
  // Mode 1 on an empty list makes the base number the single visible item.
  l.setbasemode(1);
  EXPECT_TRUE(l.basemode());
  EXPECT_EQ(l.getcount(), 1);
  EXPECT_EQ(l.getuid(0), 7u);

  l.setbasemode(0);
  EXPECT_EQ(l.getcount(), 0);
  l.insert(5);
  l.setbasemode(1);  // marks exist: they are used, not the base number
  EXPECT_FALSE(l.basemode());
  EXPECT_EQ(l.getcount(), 1);
  EXPECT_EQ(l.getuid(0), 5u);

  l.setbasemode(2);  // on whenever the base number is set
  EXPECT_TRUE(l.basemode());
  EXPECT_EQ(l.getuid(0), 7u);
  l.setbasemode(3);  // unknown modes change nothing
  EXPECT_TRUE(l.basemode());
  l.setbasenum(0);
  l.setbasemode(2);
  EXPECT_FALSE(l.basemode());
}

}  // namespace
