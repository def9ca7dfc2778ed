// Thread building on constructed reply trees: root search, depth-first
// order, tree prefixes, loops in the links, parents outside the area, the
// depth limit and the Escape test; and the links read from a base.
#include "editor/msgbase/list/threadlist.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/msglist/fakebase.h"

namespace {

// Links by position; a position missing from the map cannot be read.
struct TreeSource : ThreadSource {
  std::map<std::int32_t, ThreadLinks> tree;
  int reads = 0;
  bool links(std::int32_t pos, ThreadLinks& out) override {
    ++reads;
    const auto it = tree.find(pos);
    if (it == tree.end()) return false;
    out = it->second;
    return true;
  }
  void link(std::int32_t parent, std::int32_t child) {
    tree[parent].replies.push_back(child);
    tree[child].parent = parent;
  }
};

std::vector<std::int32_t> positions(const ThreadResult& r) {
  std::vector<std::int32_t> p;
  for (const ThreadEntry& e : r.entries) p.push_back(e.position);
  return p;
}

// Prefixes with the tree characters spelt as "+" (branch), "|" (line) and
// "`" (last).
std::vector<std::string> prefixes(const ThreadResult& r) {
  std::vector<std::string> out;
  for (const ThreadEntry& e : r.entries) {
    std::string s = e.prefix;
    for (char& c : s) c = c == kTreeBranch ? '+' : c == kTreeLine ? '|' : c == kTreeLast ? '`' : c;
    out.push_back(s);
  }
  return out;
}

// 1
// +-2
// | +-4
// | `-5
// |   `-7
// `-3
//   `-6
TreeSource sampleTree() {
  TreeSource t;
  t.tree[1] = {};
  t.link(1, 2);
  t.link(1, 3);
  t.link(2, 4);
  t.link(2, 5);
  t.link(3, 6);
  t.link(5, 7);
  return t;
}

TEST(ThreadList, FindsTheRootAndWalksDepthFirstWithTreePrefixes) {
  TreeSource t = sampleTree();
  const ThreadResult r = buildThread(t, 7);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(positions(r), (std::vector<std::int32_t>{1, 2, 4, 5, 7, 3, 6}));
  EXPECT_EQ(prefixes(r), (std::vector<std::string>{"", "+", "|+", "|`", "| `", "`", " `"}));
  EXPECT_EQ(threadIndexOf(r.entries, 7), 4u);
  EXPECT_EQ(threadIndexOf(r.entries, 99), r.entries.size());
}

TEST(ThreadList, LoopsInTheLinksEnd) {
  // 1 -> 2 -> 3 -> 1 by parents, and each lists the next as its reply.
  TreeSource t;
  t.tree[1] = {3, {2}};
  t.tree[2] = {1, {3}};
  t.tree[3] = {2, {1}};
  const ThreadResult r = buildThread(t, 1);
  ASSERT_TRUE(r.ok);
  // The search stops at 2, whose parent 1 was met already; the walk from 2
  // skips 1's link back to 2.
  EXPECT_EQ(positions(r), (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_LT(t.reads, 10);

  // A message that lists itself as its parent and its own reply.
  TreeSource self;
  self.tree[4] = {4, {4, 5}};
  self.tree[5] = {4, {}};
  const ThreadResult s = buildThread(self, 5);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(positions(s), (std::vector<std::int32_t>{4, 5}));
}

TEST(ThreadList, AParentOutsideTheAreaMakesTheMessageTheRoot) {
  TreeSource t;
  t.tree[3] = {0, {4}};  // replyTo set, but its number had no position
  t.tree[4] = {3, {}};
  const ThreadResult r = buildThread(t, 4);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(positions(r), (std::vector<std::int32_t>{3, 4}));
}

TEST(ThreadList, ReadFailuresDepthLimitAndEscape) {
  // The root search cannot read a parent: no thread, and the position said.
  TreeSource broken;
  broken.tree[2] = {1, {}};
  const ThreadResult b = buildThread(broken, 2);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.failedPos, 1);

  // A reply that cannot be read is listed without children.
  TreeSource partial;
  partial.tree[1] = {0, {2, 3}};
  partial.tree[3] = {1, {}};
  EXPECT_EQ(positions(buildThread(partial, 1)), (std::vector<std::int32_t>{1, 2, 3}));

  // A chain of 100 replies stops 64 levels below the root.
  TreeSource chain;
  chain.tree[1] = {};
  for (int i = 1; i < 100; ++i) chain.link(i, i + 1);
  const ThreadResult c = buildThread(chain, 1);
  ASSERT_EQ(c.entries.size(), static_cast<std::size_t>(kMaxThreadDepth + 1));
  EXPECT_EQ(c.entries.back().depth, kMaxThreadDepth);
  EXPECT_EQ(c.entries.back().prefix.size(), static_cast<std::size_t>(kMaxThreadDepth));

  // Escape after three messages: the walk ends with what it has.
  TreeSource s = sampleTree();
  int asked = 0;
  const ThreadResult e = buildThread(s, 1, [&] { return ++asked > 3; });
  EXPECT_EQ(positions(e), (std::vector<std::int32_t>{1, 2, 4}));
}

TEST(ThreadList, BaseSourceTurnsNumbersIntoPositionsAndSkipsTheSibling) {
  using msglist_test::FakeBase;
  FakeBase base(5);
  // Message 2 (number 20) replies to 10; its entries: 30, a number not in
  // the area, 0-terminated; 50 is its JAM sibling (entry 3).
  base.msgs[1].replyTo = 10;
  base.msgs[1].replies = {30, 77, 50};
  base.msgs[1].nextReplyIndex = 3;
  BaseThreadSource src(base);
  ThreadLinks l;
  ASSERT_TRUE(src.links(2, l));
  EXPECT_EQ(l.parent, 1);
  EXPECT_EQ(l.replies, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(base.readsByFlag[readflag::kChain], 1);
  EXPECT_EQ(base.selected, 0) << "every select was released";

  base.failRead.insert(4);
  EXPECT_FALSE(src.links(4, l));
  EXPECT_EQ(src.error(), msgerr::kRead);
  EXPECT_EQ(base.selected, 0);
  EXPECT_FALSE(src.links(9, l));
  EXPECT_EQ(src.error(), msgerr::kRange);
}

}  // namespace
