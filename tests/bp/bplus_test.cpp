// The B-tree index files: layout of a new file, walking, duplicates, splits,
// random changes against an in-memory model, and damaged files.
#include "bp/bplus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bp/bp_err.h"
#include "common/le.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes so tests can check the on-disk layout at fixed offsets.
Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds an entry from a key and optional data, with the data passed as a span over the string's
// bytes.
ENTRY make_entry(const std::string& key, const std::string& data = "") {
  ENTRY e;
  set_key(e, key);
  set_data(e, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
  return e;
}

std::string key_of(const ENTRY& e) { return std::string(get_key(e)); }
std::string data_of(const ENTRY& e) {
  auto d = get_data(e);
  return std::string(d.begin(), d.end());
}

class BplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X characters in place and returns null on failure, so the ASSERT
    // stops the test before dir_ is ever used.
    char tmpl[] = "/tmp/bptestXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path path(const std::string& name) const { return dir_ / name; }

  fs::path dir_;
};

// Every (key, data) pair in index order, checking that keys never go down.
std::vector<std::pair<std::string, std::string>> walk_forward(IX_DESC& ix) {
  std::vector<std::pair<std::string, std::string>> out;
  ENTRY e;
  // Stops at the first result other than 1, so an empty index yields an empty vector.
  for (int r = first_key(e, ix); r == 1; r = next_key(e, ix)) {
    if (!out.empty()) {
      EXPECT_LE(out.back().first, key_of(e));
    }
    out.emplace_back(key_of(e), data_of(e));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> walk_backward(IX_DESC& ix) {
  std::vector<std::pair<std::string, std::string>> out;
  ENTRY e;
  // Collected from last to first, then reversed, so it can be compared element by element with
  // walk_forward's result.
  for (int r = last_key(e, ix); r == 1; r = prev_key(e, ix)) out.emplace_back(key_of(e), data_of(e));
  std::reverse(out.begin(), out.end());
  return out;
}

TEST_F(BplusTest, NewFileLayout) {
  IX_DESC ix;
  // A last argument of 0 makes an index that refuses keys it already holds; 1, used in later
  // tests, keeps duplicates.
  ASSERT_EQ(make_index(path("a.kvi").string(), ix, 0), 1);
  ASSERT_EQ(close_index(ix), 1);
  Bytes f = read_file(path("a.kvi"));
  // 1041 bytes: an 11-byte header ending with the busy byte at offset 10, the 1024-byte root block
  // from offset 11, then the free-list head at 1035 and the two-byte level count at 1039.
  ASSERT_EQ(f.size(), 1041u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "Btree+");
  EXPECT_EQ(f[6], 0x1A);
  EXPECT_EQ(f[7], 0x00);
  EXPECT_EQ(f[8], 0x00);  // rev 256, little-endian
  EXPECT_EQ(f[9], 0x01);
  EXPECT_EQ(f[10], 0);    // not busy
  EXPECT_EQ(le::gets32(&f[11]), 0);        // brec
  EXPECT_EQ(le::gets16(&f[15]), 0);        // bend
  EXPECT_EQ(le::gets32(&f[17]), -1);       // p0: a leaf
  EXPECT_EQ(le::gets32(&f[1035]), -1);     // no free block
  EXPECT_EQ(le::gets16(&f[1039]), 1);      // one level

  ASSERT_EQ(open_index(path("a.kvi").string(), ix, 0), 1);
  ENTRY e;
  // In an empty index there is no first or last entry and nothing at or after any key, so all
  // three calls report EOIX.
  EXPECT_EQ(first_key(e, ix), EOIX);
  EXPECT_EQ(last_key(e, ix), EOIX);
  EXPECT_EQ(locate_key(e = make_entry("x"), ix), EOIX);
  close_index(ix);
}

TEST_F(BplusTest, LockByteIsWrittenAndReadBack) {
  IX_DESC ix;
  make_index(path("l.kvi").string(), ix, 0);
  EXPECT_EQ(is_locked(ix), 0);
  lock_index(ix);
  EXPECT_EQ(is_locked(ix), 1);
  // Locking writes the busy byte to the file at once, while the index is still open.
  EXPECT_EQ(read_file(path("l.kvi"))[10], 1);
  unlock_index(ix);
  EXPECT_EQ(is_locked(ix), 0);
  close_index(ix);
}

// Entries of 200 bytes (194 of key and data): five fill a block, the sixth
// splits it; the first new block lands at position 1041, stored at 1052.
TEST_F(BplusTest, SixthLargeEntrySplitsIntoFirstNewBlock) {
  IX_DESC ix;
  make_index(path("s.kvi").string(), ix, 0);
  for (int i = 0; i < 5; ++i) {
    ENTRY e = make_entry(std::string(194, static_cast<char>('a' + i)));
    ASSERT_EQ(add_key(e, ix), 1);
  }
  // Five 200-byte entries fill 1000 bytes of the root; a sixth does not fit, so adding it splits
  // the block and adds a second level.
  EXPECT_EQ(ix.root.bend(), 1000);
  EXPECT_EQ(ix.dx.nl, 1);
  ENTRY e = make_entry(std::string(194, 'f'));
  ASSERT_EQ(add_key(e, ix), 1);
  EXPECT_EQ(ix.dx.nl, 2);
  EXPECT_EQ(ix.root.bend(), 200);  // only the middle entry
  close_index(ix);

  Bytes f = read_file(path("s.kvi"));
  // File offsets are record positions plus the 11-byte header, so position 1041 sits at 1041 + 11
  // = 1052; the whole block must be present before its fields are read.
  ASSERT_GE(f.size(), 1052u + 1024u);
  EXPECT_EQ(le::gets32(&f[1052]), 1041);  // brec of the first new block
  // After the four-byte brec and the two-byte bend comes the block's p0, where -1 marks a leaf.
  EXPECT_EQ(le::gets32(&f[1052 + 6]), -1);
  // The root's copy went to the second new block, under the root's p0.
  EXPECT_EQ(le::gets32(&f[17]), 1041 + 1035);

  ASSERT_EQ(open_index(path("s.kvi").string(), ix, 0), 1);
  auto all = walk_forward(ix);
  ASSERT_EQ(all.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i].first[0], 'a' + i);
  close_index(ix);
}

TEST_F(BplusTest, FindLocateAndWalk) {
  IX_DESC ix;
  make_index(path("w.kvi").string(), ix, 0);
  // Adds the 250 even keys k0000 to k0498, each with data "d" plus its number.
  for (int i = 0; i < 500; i += 2) {
    char k[8];
    std::snprintf(k, sizeof k, "k%04d", i);
    ENTRY e = make_entry(k, "d" + std::to_string(i));
    ASSERT_EQ(add_key(e, ix), 1);
  }
  ENTRY dup = make_entry("k0010", "other");
  EXPECT_EQ(add_key(dup, ix), 0) << "no duplicates in this index";

  ENTRY e = make_entry("k0010");
  // find_key fills in the stored data and leaves the cursor on that entry, so next_key and
  // prev_key step from there.
  ASSERT_EQ(find_key(e, ix), 1);
  EXPECT_EQ(data_of(e), "d10");
  ENTRY next;
  ASSERT_EQ(next_key(next, ix), 1);
  EXPECT_EQ(key_of(next), "k0012");
  ASSERT_EQ(prev_key(next, ix), 1);
  // From k0012, two steps back pass k0010 and land on k0008.
  ASSERT_EQ(prev_key(next, ix), 1);
  EXPECT_EQ(key_of(next), "k0008");

  e = make_entry("k0011");
  // k0011 is absent: find_key fails, while locate_key also returns 0 but fills in the next greater
  // key, k0012.
  EXPECT_EQ(find_key(e, ix), 0);
  EXPECT_EQ(locate_key(e, ix), 0);
  EXPECT_EQ(key_of(e), "k0012");
  e = make_entry("k9999");
  EXPECT_EQ(locate_key(e, ix), EOIX);
  e = make_entry("a");
  EXPECT_EQ(locate_key(e, ix), 0);
  EXPECT_EQ(key_of(e), "k0000");

  ENTRY last;
  ASSERT_EQ(last_key(last, ix), 1);
  EXPECT_EQ(key_of(last), "k0498");
  // Stepping past either end reports EOIX without moving the cursor.
  EXPECT_EQ(next_key(last, ix), EOIX);
  ASSERT_EQ(prev_key(last, ix), 1) << "a failed step leaves the cursor where it was";
  EXPECT_EQ(key_of(last), "k0496");
  ASSERT_EQ(first_key(last, ix), 1);
  EXPECT_EQ(prev_key(last, ix), EOIX);
  ASSERT_EQ(next_key(last, ix), 1);
  EXPECT_EQ(key_of(last), "k0002");

  ENTRY upd = make_entry("k0020", "D20");
  // The new data "D20" has the stored length of "d20", so it is accepted; the four-byte "D200" is
  // refused.
  EXPECT_EQ(update_key(upd, ix), 1);
  ENTRY longer = make_entry("k0020", "D200");
  EXPECT_EQ(update_key(longer, ix), 0) << "lengths must stay";
  e = make_entry("k0020");
  ASSERT_EQ(find_key(e, ix), 1);
  EXPECT_EQ(data_of(e), "D20");
  close_index(ix);
}

TEST_F(BplusTest, DuplicatesAreKeptAndFoundByData) {
  IX_DESC ix;
  make_index(path("d.kvi").string(), ix, 1);
  for (int i = 0; i < 300; ++i) {
    ENTRY e = make_entry("same", "data" + std::to_string(i));
    ASSERT_EQ(add_key(e, ix), 1);
    // In between, the keys other0 to other6 each get about 43 entries, all with the data "x".
    ENTRY o = make_entry("other" + std::to_string(i % 7), "x");
    ASSERT_EQ(add_key(o, ix), 1);
  }
  for (int i : {0, 1, 150, 299}) {
    ENTRY e = make_entry("same", "data" + std::to_string(i));
    EXPECT_EQ(find_exact(e, ix), 1) << i;
  }
  ENTRY missing = make_entry("same", "data300");
  EXPECT_EQ(find_exact(missing, ix), 0);
  // Here delete_key also needs the data to match, so the absent data300 deletes nothing, even
  // though the key "same" exists.
  EXPECT_EQ(delete_key(missing, ix), 0);

  // find_key lands on the first of the equal keys: nothing before it is equal.
  ENTRY e = make_entry("same");
  ASSERT_EQ(find_key(e, ix), 1);
  ENTRY before;
  ASSERT_EQ(prev_key(before, ix), 1);
  EXPECT_NE(key_of(before), "same");

  ENTRY del = make_entry("same", "data150");
  EXPECT_EQ(delete_key(del, ix), 1);
  EXPECT_EQ(find_exact(del, ix), 0);
  auto all = walk_forward(ix);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](auto& p) { return p.first == "same"; }), 299);
  close_index(ix);
}

// Random inserts and deletes checked against a std::multiset after every
// step and across close and reopen. Key sizes vary up to the 255-byte limit,
// so blocks split, merge and share out entries, blocks go through the free
// list and the root grows and shrinks.
class RandomOpsTest : public BplusTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomOpsTest, MatchesModel) {
  // The seed depends only on the parameter, so each run repeats exactly the same steps.
  const int dup = GetParam();
  std::mt19937 rng(1234 + dup);
  IX_DESC ix;
  const std::string name = path("r.kvi").string();
  make_index(name, ix, dup);
  std::multiset<std::pair<std::string, std::string>> model;
  std::vector<std::pair<std::string, std::string>> present;
  auto random_key = [&] {
    // One key in four may be up to 230 bytes long, so only a few entries fill a block.
    std::uniform_int_distribution<int> len(1, rng() % 4 == 0 ? 230 : 20);
    std::string k(static_cast<std::size_t>(len(rng)), 'a');
    // With duplicates allowed, keys use only three letters, so equal keys turn up often.
    for (char& c : k) c = static_cast<char>('a' + rng() % (dup ? 3 : 26));
    return k;
  };
  auto check_all = [&] {
    auto fwd = walk_forward(ix);
    std::multiset<std::pair<std::string, std::string>> got(fwd.begin(), fwd.end());
    ASSERT_EQ(got, model);
    ASSERT_EQ(walk_backward(ix), fwd);
  };
  int max_levels = 1;
  bool saw_free = false;
  for (int step = 0; step < 3000; ++step) {
    // An empty index always grows; for the first 1500 steps two in three steps add an entry,
    // afterwards one in three, so the tree first grows and then shrinks.
    const bool grow = present.empty() || (step < 1500 ? rng() % 3 != 0 : rng() % 3 == 0);
    if (grow) {
      // Each entry's data is its step number, so every (key, data) pair is unique and find_exact
      // can tell pairs apart.
      std::string k = random_key(), d = std::to_string(step);
      ENTRY e = make_entry(k, d);
      const bool exists = std::any_of(model.begin(), model.end(), [&](auto& p) { return p.first == k; });
      ASSERT_EQ(add_key(e, ix), (!dup && exists) ? 0 : 1);
      if (dup || !exists) {
        model.emplace(k, d);
        present.emplace_back(k, d);
      }
    } else {
      // present mirrors the model for picking entries at random; the chosen entry is overwritten
      // by the last one and the last is popped.
      std::size_t i = rng() % present.size();
      ENTRY e = make_entry(present[i].first, present[i].second);
      ASSERT_EQ(delete_key(e, ix), 1) << "step " << step;
      // Erasing by iterator removes one copy, where erasing by value would remove every equal
      // pair.
      model.erase(model.find(present[i]));
      present[i] = present.back();
      present.pop_back();
      ASSERT_EQ(find_exact(e, ix), 0);
    }
    max_levels = std::max<int>(max_levels, ix.dx.nl);
    saw_free = saw_free || ix.dx.ff != NULLREC;
    if (step % 25 == 0) check_all();
    // Every 100 steps, step 0 included, the index is closed and reopened, so all state must
    // survive in the file.
    if (step % 100 == 0) {
      close_index(ix);
      ASSERT_EQ(open_index(name, ix, dup), 1);
    }
  }
  check_all();
  for (auto& [k, d] : present) {
    ENTRY e = make_entry(k, d);
    ASSERT_EQ(find_exact(e, ix), 1);
  }
  EXPECT_GE(max_levels, 3);
  EXPECT_TRUE(saw_free);
  // Empty it completely: the tree goes back to a single empty root.
  for (auto& [k, d] : present) {
    ENTRY e = make_entry(k, d);
    ASSERT_EQ(delete_key(e, ix), 1);
  }
  // After every remaining entry is deleted, the tree must be back to a single empty root.
  EXPECT_EQ(ix.dx.nl, 1);
  EXPECT_EQ(ix.root.bend(), 0);
  ENTRY e;
  EXPECT_EQ(first_key(e, ix), EOIX);
  close_index(ix);
}

INSTANTIATE_TEST_SUITE_P(DupAndUnique, RandomOpsTest, ::testing::Values(0, 1));

// Negates the usual comparison, so an index that uses it keeps its keys in descending order.
int reverse_comp(const EntryView& a, const EntryView& b) { return -str_comp(a, b); }

// Two indexes filled in turn share the eight cache slots: dirty blocks of
// one are written back when the other needs the slot.
TEST_F(BplusTest, SeveralIndexesOpenAtOnce) {
  IX_DESC a, b;
  make_index(path("a.kvi").string(), a, 0);
  make_index(path("b.kvi").string(), b, 1);
  b.compare = reverse_comp;
  for (int i = 0; i < 2000; ++i) {
    char k[16];
    // 7919 shares no factor with 2000, so (i * 7919) % 2000 takes each value from 0 to 1999
    // exactly once, in scrambled order.
    std::snprintf(k, sizeof k, "%06d", (i * 7919) % 2000);
    ENTRY ea = make_entry(k, "A"), eb = make_entry(k, "B");
    ASSERT_EQ(add_key(ea, a), 1);
    ASSERT_EQ(add_key(eb, b), 1);
  }
  // Closing a first means that a's later reopen checks that its blocks reached the file.
  close_index(a);
  ENTRY e;
  int n = 0;
  // "999999" sorts above every key, so the first check passes; after that, each key must be no
  // greater than the one before.
  std::string prev = "999999";
  for (int r = first_key(e, b); r == 1; r = next_key(e, b), ++n) {
    EXPECT_GE(prev, key_of(e));
    EXPECT_EQ(data_of(e), "B");
    prev = key_of(e);
  }
  EXPECT_EQ(n, 2000);
  close_index(b);
  open_index(path("a.kvi").string(), a, 0);
  auto as = walk_forward(a);
  ASSERT_EQ(as.size(), 2000u);
  EXPECT_EQ(as.front().first, "000000");
  EXPECT_EQ(as.back().first, "001999");
  close_index(a);
}

}  // namespace
