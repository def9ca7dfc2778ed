// The Version 7 nodelist: records decoded from their bytes, the test
// writer checked against a record spelled out by hand, searching and
// walking both indexes across several leaf blocks, the .dtp file present
// and absent, and damaged files that must neither crash nor hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/le.h"
#include "editor/nodelist/v7/v7nodelist.h"
#include "tests/common/scratch_dir.h"
#include "tests/nodelist/v7writer.h"

using nodelist::NodeEntry;
using nodelist::NodePos;
using nodelist::V7Nodelist;
using nodelist::V7Record;

namespace {

// A view of the string's bytes as unsigned, without copying them.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Flag names by bit number. Node bit 0 is Hub and bit 4 is CM. Modem bit 0 has no name, bit 1 is
// V32B and bit 2 is V34.
const nodelist::FlagNames kNodeFlags{"Hub", "Host", "Region", "Zone", "CM"};
const nodelist::FlagNames kModemFlags{"", "V32B", "V34"};

// baud300 32 stands for 9600 baud and flags 0x0010 sets the CM bit. The .dtp line is written with
// underscores for blanks, as nodelist lines have them.
v7test::Node node(aka a, std::string sysop, std::string board = "BBS", std::string city = "Town") {
  v7test::Node n;
  n.address = a;
  n.sysop = std::move(sysop);
  n.board = std::move(board);
  n.city = std::move(city);
  n.phone = "49-30-" + std::to_string(a.node);
  n.baud300 = 32;
  n.flags = 0x0010;
  n.line = "," + std::to_string(a.node) + "," + n.board + "," + n.city + "," + n.sysop + "," + n.phone + ",9600,CM,XA";
  std::replace(n.line.begin(), n.line.end(), ' ', '_');
  return n;
}

// Net 2:240 with the odd nodes 1 to 59 (sysops "Jo S001" ...), two points
// of node 5, John Q Public at node 12 with a line of his own, and a node in
// zone 1: enough for several leaves of 128-byte blocks in both indexes.
std::vector<v7test::Node> network() {
  // Nodes are pushed in descending order, so write has to sort them. That makes 30 odd nodes; with
  // John Q Public, the two points and the zone 1 node there are 34 in all.
  std::vector<v7test::Node> nodes;
  for (std::int16_t n = 59; n >= 1; n -= 2) {
    char name[16];
    std::snprintf(name, sizeof name, "Jo S%03d", n);
    nodes.push_back(node({2, 240, n, 0}, name));
  }
  v7test::Node p = node({2, 240, 12, 0}, "John Q Public", "Some BBS", "Berlin");
  p.flags = 0x0011;
  p.modem = 0x06;
  p.line = "Hub,12,Some_BBS,Berlin,John_Q_Public,49-30-12,9600,CM,XA,V34,IBN";
  nodes.push_back(p);
  // Point 2 comes before point 1 for the same reason.
  for (std::int16_t pt : {2, 1}) {
    v7test::Node q = node({2, 240, 5, pt}, "Pat Point" + std::to_string(pt));
    q.flags = nodelist::kV7PointFlag;
    q.line = "Point," + std::to_string(pt) + ",Pt,Town,Pat_Point" + std::to_string(pt) + ",-Unpublished-,300,";
    nodes.push_back(q);
  }
  nodes.push_back(node({1, 100, 1, 0}, "Al Zone-One"));
  return nodes;
}

class V7Files : public testing::Test {
 protected:
  // Writes nodex.dat, .ndx, .sdx and, unless switched off, .dtp into the scratch directory, and
  // keeps the strings in files.
  void make(const v7test::Options& o = {}) {
    files = v7test::write(network(), o);
    v7test::save(files, dir.path(), "nodex");
  }
  std::unique_ptr<V7Nodelist> open() {
    return V7Nodelist::open(dir.path(), "nodex", "nodex.sdx", kNodeFlags, kModemFlags);
  }
  // Every entry from the first on (or from the last back), at most limit.
  static std::vector<NodeEntry> walk(V7Nodelist& nl, bool byAddress, bool forward, int limit = 1000) {
    std::vector<NodeEntry> out;
    // The limit ends a walk through damaged links that would otherwise loop forever.
    std::optional<NodePos> p = forward ? nl.first(byAddress) : nl.last(byAddress);
    for (; p && static_cast<int>(out.size()) < limit; p = forward ? nl.next(*p) : nl.prev(*p))
      out.push_back(nl.entry(*p));
    return out;
  }
  ScratchDir dir;
  v7test::Files files;
};

}  // namespace

TEST(V7Record, WriterMatchesARecordSpelledOutByHand) {
  // 2:240/5, Hub and CM, modem bits 02h, 9600 baud, phone "49-30-1",
  // password "PW"; board "ABC", sysop "JO Q", city "X", .dtp entry at 1Ah.
  // Unpacked: "ABC" "JO " "QX0" "000" "001" "A  " (blank-filled); with the
  // alphabet's places A 2, B 12, C 10, J 23, O 5, Q 26, X 24, '0' 29,
  // '1' 30 the words are 2*1600+12*40+10 = 3690 (0E6Ah), 23*1600+5*40 =
  // 37000 (9088h), 26*1600+24*40+29 = 42589 (A65Dh), 47589 (B9E5h),
  // 47590 (B9E6h) and 2*1600 = 3200 (0C80h).
  const std::string want = std::string("\x02\x00\xF0\x00\x05\x00\x00\x00\x00\x00\x00\x00\x11\x00\x02", 15) +
                           std::string("\x07\x02\x03\x04\x01\x0C\x20", 7) + "49-30-1" + "PW" +
                           std::string("\x6A\x0E\x88\x90\x5D\xA6\xE5\xB9\xE6\xB9\x80\x0C", 12);
  // The 22-byte head holds zone, net, node, point, cost, fee and flags as words, then the modem
  // byte. The next seven bytes give the lengths: phone 7, password 2, board 3, sysop 4, city 1,
  // packed 12. The last byte is 20h, that is 32 × 300 baud. "ABC"+"JO Q"+"X"+"0000001A" is 16
  // characters, blank-filled to 18, which makes six words or 12 bytes.
  v7test::Node n;
  n.address = {2, 240, 5, 0};
  n.flags = 0x0011;
  n.modem = 0x02;
  n.baud300 = 32;
  n.phone = "49-30-1";
  n.password = "PW";
  n.board = "ABC";
  n.sysop = "JO Q";
  n.city = "X";
  EXPECT_EQ(v7test::record(n, 0x1A), want);

  V7Record r;
  ASSERT_TRUE(nodelist::decodeV7Record(bytes(want), r));
  EXPECT_EQ(r.address, (aka{2, 240, 5, 0}));
  EXPECT_EQ(r.nodeFlags, 0x0011);
  EXPECT_EQ(r.modemType, 0x02);
  EXPECT_EQ(r.phone, "49-30-1");
  EXPECT_EQ(r.password, "PW");
  // The stored 32 is multiplied by 300.
  EXPECT_EQ(r.baud, 9600u);
  EXPECT_EQ(r.board, "ABC");
  EXPECT_EQ(r.sysop, "JO Q");
  EXPECT_EQ(r.city, "X");
  EXPECT_EQ(r.dtpOffset, 0x1Au);
}

TEST(V7Record, DecodingBoundsEveryPart) {
  v7test::Node n;
  n.address = {2, 240, 7, 3};
  n.flags = nodelist::kV7PointFlag;
  n.board = std::string(60, 'B');
  n.sysop = std::string(50, 'S');
  n.city = "CITY";
  n.phone = std::string(50, '9');
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::uint32_t> dtp;
    std::size_t board, sysop, city, phone;
  };
  // The length bytes claim 60, 50 and 50 characters. The decoder cuts the board and phone to 39
  // and the sysop to 35.
  const std::string whole = v7test::record(n, 0xABCDEF01);
  const std::string plain = v7test::record(n, std::nullopt);
  // Eight characters that are no hex digits (G is in the alphabet).
  v7test::Node g = n;
  g.city = "CITY0000000G";
  // In the fourth case, 30 packed bytes unpack to 45 characters, fewer than the board's claimed
  // 60. The board still gives its 39, but the sysop and city would start past the end and come out
  // empty. In the fifth case, 30 bytes leave 8 phone bytes after the 22-byte head.
  const Case cases[] = {
      {"lengths above the fields are cut", whole, 0xABCDEF01, 39, 35, 4, 39},
      {"plain V7: no .dtp digits", plain, std::nullopt, 39, 35, 4, 39},
      {"digits that are no hex number", v7test::record(g, std::nullopt), std::nullopt, 39, 35, 12, 39},
      {"record cut inside the packed text", whole.substr(0, 22 + 50 + 30), std::nullopt, 39, 0, 0, 39},
      {"record cut inside the phone", whole.substr(0, 30), std::nullopt, 0, 0, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V7Record r;
    ASSERT_TRUE(nodelist::decodeV7Record(bytes(c.bytes), r));
    EXPECT_EQ(r.address, (aka{2, 240, 7, 3}));
    EXPECT_EQ(r.dtpOffset, c.dtp);
    EXPECT_EQ(r.board.size(), c.board);
    EXPECT_EQ(r.sysop.size(), c.sysop);
    EXPECT_EQ(r.city.size(), c.city);
    EXPECT_EQ(r.phone.size(), c.phone);
  }
  V7Record r;
  // 21 bytes cannot hold the 22-byte fixed head, so decoding fails.
  EXPECT_FALSE(nodelist::decodeV7Record(bytes(whole.substr(0, 21)), r));
}

TEST(V7Record, UnpacksWordsThroughTheAlphabet) {
  // 17 characters are filled to 18, so one blank comes back at the end.
  EXPECT_EQ(nodelist::unpackV7(bytes(v7test::pack("JOHN Q PUBLIC-O'9"))), "JOHN Q PUBLIC-O'9 ");
  // FFFFh: 65535 / 1600 = 40 is no character of the alphabet (a blank),
  // 1638 % 40 = 38 is '9', 65535 % 40 = 15 is 'U'; an odd last byte is dropped.
  EXPECT_EQ(nodelist::unpackV7(bytes(std::string("\xFF\xFF\x01", 3))), " 9U");
}

TEST_F(V7Files, WriterMakesSeveralLeavesAndLevels) {
  make();
  for (const std::string* index : {&files.ndx, &files.sdx}) {
    const auto* c = reinterpret_cast<const std::uint8_t*>(index->data());
    // Control block offsets 10 and 14 hold the first and last leaf and offset 22 the level count.
    // The writer numbers leaves consecutively, so a difference of 3 means at least four leaves.
    EXPECT_GE(le::get32(c + 14) - le::get32(c + 10), 3u) << "leaf blocks";
    EXPECT_GE(le::get16(c + 22), 2) << "levels";
  }
}

TEST_F(V7Files, PositionsByAddressAndName) {
  make();
  auto nl = open();
  ASSERT_TRUE(nl);
  struct Case {
    const char* text;
    bool byAddress;
    aka want;
  };
  // Only points 5.1 and 5.2 exist, so 5.3 lands on the next node, 2:240/7. "S018" lands on the
  // sysop of node 19.
  const Case cases[] = {
      {"2:240/5", true, {2, 240, 5, 0}},     // the node, not its points
      {"2:240/6", true, {2, 240, 7, 0}},     // absent: the next address
      {"2:240/5.1", true, {2, 240, 5, 1}},
      {"2:240/5.3", true, {2, 240, 7, 0}},
      {"1:100/0", true, {1, 100, 1, 0}},
      {"Public", false, {2, 240, 12, 0}},    // the last name alone
      {"public", false, {2, 240, 12, 0}},
      {"John Q Public", false, {2, 240, 12, 0}},
      {"Jo S017", false, {2, 240, 17, 0}},
      {"S018", false, {2, 240, 19, 0}},      // absent: the next name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = nl->locate(c.text, c.byAddress);
    ASSERT_TRUE(p);
    EXPECT_EQ(nl->entry(*p).address, c.want);
  }
  // Searches beyond the last key of either index give no position.
  EXPECT_FALSE(nl->locate("2:999/1", true));
  EXPECT_FALSE(nl->locate("ZZZ", false));
}

TEST_F(V7Files, WalksInOrderAcrossLeavesBothWays) {
  // With six-byte keys, nodes carry no point word while points keep eight bytes, so both key sizes
  // share one index.
  make({.blockSize = 128, .dtp = true, .sixByteKeys = true});
  auto nl = open();
  ASSERT_TRUE(nl);
  std::vector<v7test::Node> nodes = network();
  for (bool byAddress : {true, false}) {
    SCOPED_TRACE(byAddress ? "by address" : "by name");
    const std::vector<NodeEntry> forward = walk(*nl, byAddress, true);
    std::vector<NodeEntry> backward = walk(*nl, byAddress, false);
    ASSERT_EQ(forward.size(), nodes.size());
    std::reverse(backward.begin(), backward.end());
    // The reversed backward walk must name the same systems in the same order.
    for (std::size_t i = 0; i < forward.size(); ++i) EXPECT_EQ(forward[i].address, backward[i].address);
    for (std::size_t i = 1; i < forward.size(); ++i) {
      const aka& a = forward[i - 1].address;
      const aka& b = forward[i].address;
      // Addresses must rise strictly; names may repeat but never fall.
      if (byAddress)
        EXPECT_LT(std::tie(a.zone, a.net, a.node, a.point), std::tie(b.zone, b.net, b.node, b.point));
      else
        EXPECT_LE(forward[i - 1].name, forward[i].name);
    }
  }
}

TEST_F(V7Files, DtpLineGivesNamesAndFlagsWithoutItTheRecordDoes) {
  make();
  auto withDtp = open();
  ASSERT_TRUE(withDtp && withDtp->hasDtp());
  // With .dtp, the fields come from the nodelist line with its underscores turned back into
  // blanks, and the flags are the line's own.
  NodeEntry e = withDtp->entry(*withDtp->locate("2:240/12", true));
  EXPECT_TRUE(e.lineRead);
  EXPECT_EQ(e.name, "John Q Public");
  EXPECT_EQ(e.system, "Some BBS");
  EXPECT_EQ(e.location, "Berlin");
  EXPECT_EQ(e.phone, "49-30-12");
  EXPECT_EQ(e.baud, "9600,");
  EXPECT_EQ(e.flags, "CM,XA,V34,IBN");
  EXPECT_EQ(withDtp->entry(*withDtp->locate("2:240/5.2", true)).sysop, "Pat Point2");

  // Without the .dtp file, open falls back to the packed record. Its text is upper-cased and its
  // flags are rebuilt from the two name tables.
  std::filesystem::remove(dir / "nodex.dtp");
  auto plain = open();
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->hasDtp());
  e = plain->entry(*plain->locate("2:240/12", true));
  EXPECT_TRUE(e.lineRead);
  EXPECT_EQ(e.system, "SOME BBS");
  EXPECT_EQ(e.location, "BERLIN");
  EXPECT_EQ(e.sysop, "JOHN Q PUBLIC");
  EXPECT_EQ(e.baud, "9600,");
  // Node flags 0x0011 and modem 0x06 give these four names.
  EXPECT_EQ(e.flags, "Hub,CM,V32B,V34");  // node bits 0 and 4, modem bits 1 and 2
  e = plain->entry(*plain->locate("Public", false));
  EXPECT_EQ(e.address, (aka{2, 240, 12, 0}));
  e = plain->entry(*plain->locate("Pat Point1", false));
  EXPECT_EQ(e.address, (aka{2, 240, 5, 1}));
}

TEST_F(V7Files, SysopIndexNameWithoutExtensionGetsNdx) {
  files = v7test::write(network());
  v7test::save(files, dir.path(), "nodex");
  dir.put("sysop.ndx", files.sdx);
  // A sysop index name without extension gets ".ndx". A missing index, or a missing base file set,
  // makes open fail.
  EXPECT_TRUE(V7Nodelist::open(dir.path(), "nodex", "sysop", kNodeFlags, kModemFlags));
  EXPECT_FALSE(V7Nodelist::open(dir.path(), "nodex", "nosuch", kNodeFlags, kModemFlags));
  EXPECT_FALSE(V7Nodelist::open(dir.path(), "other", "sysop", kNodeFlags, kModemFlags));
}

TEST_F(V7Files, TruncatedDataShowsNotAvailable) {
  make();
  // Records that lie past the cut cannot be read, while the indexes still list every system.
  dir.put("nodex.dat", files.dat.substr(0, files.dat.size() / 2));
  auto nl = open();
  ASSERT_TRUE(nl);
  const std::vector<NodeEntry> all = walk(*nl, true, true);
  ASSERT_EQ(all.size(), network().size());
  const auto missing = std::count_if(all.begin(), all.end(), [](const NodeEntry& e) { return !e.lineRead; });
  EXPECT_GT(missing, 0);
  EXPECT_LT(missing, static_cast<long>(all.size()));
  for (const NodeEntry& e : all)
    if (!e.lineRead) {
      EXPECT_EQ(e.system, "n/a");
      EXPECT_NE(e.address.zone, 0);  // the address still comes from the index
    }
}

TEST_F(V7Files, DamagedIndexesAreRefusedOrEndTheirWalk) {
  make();
  const auto* ctl = reinterpret_cast<const std::uint8_t*>(files.ndx.data());
  // Control offset 2 holds the root and 10 the first leaf; in a block, offset 8 is the next-leaf
  // link and 12 the key count.
  const std::uint32_t root = le::get32(ctl + 2), firstLeaf = le::get32(ctl + 10);
  const std::size_t leaf1 = v7test::blockAt(files.ndx, firstLeaf);
  const std::uint32_t secondLeaf = le::get32(ctl + leaf1 + 8);
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::string s = files.ndx;
    le::put32(reinterpret_cast<std::uint8_t*>(s.data()) + at, value);
    return s;
  };
  struct Case {
    const char* what;
    std::string ndx;
    bool usable;
    std::size_t maxEntries;  // by address
  };
  const std::size_t all = network().size();
  // An inner block's offset 0 is its first child, so writing the root there makes a cycle. The
  // broken control blocks and the oversized key count must be refused. Bad leaf links may be
  // opened, but the walk has to lose at least one entry instead of looping.
  const Case cases[] = {
      {"root block pointing at itself", patched(v7test::blockAt(files.ndx, root), root), false, 0},
      {"block size 0", std::string(2, '\0') + files.ndx.substr(2), false, 0},
      {"root outside the file", patched(2, 5000), false, 0},
      {"cut to the control block", files.ndx.substr(0, 26), false, 0},
      {"first leaf linking to itself", patched(leaf1 + 8, firstLeaf), true, all - 1},
      {"second leaf linking back to the first", patched(v7test::blockAt(files.ndx, secondLeaf) + 8, firstLeaf), true,
       all - 1},
      {"link outside the file", patched(leaf1 + 8, 70000), true, all - 1},
      {"key count beyond the block", patched(leaf1 + 12, 0x7FFF), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.put("nodex.ndx", c.ndx);
    auto nl = open();
    ASSERT_EQ(nl != nullptr, c.usable);
    if (!nl) continue;
    EXPECT_LE(walk(*nl, true, true).size(), c.maxEntries);
    EXPECT_LE(walk(*nl, true, false).size(), c.maxEntries);
    // A search through the damaged index only has to return.
    nl->locate("2:240/30", true);
  }
}
