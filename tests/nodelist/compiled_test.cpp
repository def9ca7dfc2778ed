// The compiled nodelist on the two real nodelists, compiled by kvnc:
// positioning by address and by name with the line's fields, walking both
// indexes, and entries whose source nodelist moved, is cut short or is
// not named in nodelist.kvn any more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "editor/nodelist/compiled/compiled.h"
#include "editor/nodelist/lookup.h"
#include "tests/common/scratch_dir.h"
#include "tests/nodelist/kvnc_support.h"

namespace fs = std::filesystem;
using nodelist::CompiledNodelist;
using nodelist::NodeEntry;
using nodelist::NodePos;

namespace {

class Compiled : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(nodelisttest::compileRealNodelists(dir.path())) << "kvnc failed"; }
  std::vector<NodeEntry> walk(CompiledNodelist& nl, bool byAddress, bool forward) {
    std::vector<NodeEntry> out;
    for (auto p = forward ? nl.first(byAddress) : nl.last(byAddress); p; p = forward ? nl.next(*p) : nl.prev(*p))
      out.push_back(nl.entry(*p));
    return out;
  }
  ScratchDir dir;
};

}  // namespace

TEST_F(Compiled, PositionsByAddressAndNameAndReadsTheLine) {
  auto nl = CompiledNodelist::open(dir.path());
  ASSERT_TRUE(nl);
  struct Case {
    const char* text;
    aka address;
    const char* name;
    const char* system;
    const char* location;
    const char* phone;
    const char* baud;
    const char* flags;
  };
  const Case cases[] = {
      {"2:201/111", {2, 201, 111, 0}, "Christer Jonson", "Capital City", "Haninge", "46-8-53043088", "9600,",
       "V90C,CM,XX,INA:bejo.dyndns.org,IBN"},
      // Absent: the next address in order.
      {"2:201/112", {2, 201, 133, 0}, "Fredrik Jacobsson", "Skeleton Crew", "Nacka", "46-8-7173531", "9600,",
       "V32B,V42B,V34,VFC,MO"},
      // A Zone line is its own entry, net = zone.
      {"2:2/0", {2, 2, 0, 0}, "Ward Dossche", "Eur (122)", "B", "32-3-4480880", "33600,",
       "V34,VFC,ICM,XX,IEM,ITX,IBN,TXH"},
      // The last name alone, without regard to case: the first Felten in
      // name order ("?" sorts before "O").
      {"felten", {2, 203, 6, 0}, "Felten, Bj?rn", "Umlaut experiment", "Sweden", "-Unpublished-", "300,",
       "CM,IBN,INA:felten.yi.org"},
      // Equal names: the lowest address first.
      {"Bjorn Felten", {2, 2, 2, 0}, "Felten, Bjorn", "Fidonews Editor", "Sweden", "46-31-960447", "33600,",
       "CM,XA,V34,INA:felten.yi.org,IBN"},
      {"Philipp Giebel", {1337, 1, 102, 0}, "Giebel, Philipp", "Kuehlbox", "Frankfurt DE", "Unpublished", "9600,",
       "CM,ITN,INA:kuehlbox.wtf,IBN,U,MY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = nl->locate(c.text, validaddr(c.text));
    ASSERT_TRUE(p);
    const NodeEntry e = nl->entry(*p);
    EXPECT_TRUE(e.lineRead);
    EXPECT_EQ(e.address, c.address);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.system, c.system);
    EXPECT_EQ(e.location, c.location);
    EXPECT_EQ(e.phone, c.phone);
    EXPECT_EQ(e.baud, c.baud);
    EXPECT_EQ(e.flags, c.flags);
  }
  EXPECT_EQ(nl->entry(*nl->locate("Bjorn Felten", false)).chosenName(), "Bjorn Felten");
  EXPECT_FALSE(nl->locate("32767:1/1", true));
}

TEST_F(Compiled, WalksBothIndexesBothWays) {
  auto nl = CompiledNodelist::open(dir.path());
  ASSERT_TRUE(nl);
  for (bool byAddress : {true, false}) {
    SCOPED_TRACE(byAddress ? "by address" : "by name");
    const std::vector<NodeEntry> forward = walk(*nl, byAddress, true);
    std::vector<NodeEntry> backward = walk(*nl, byAddress, false);
    EXPECT_GT(forward.size(), 1000u);
    ASSERT_EQ(forward.size(), backward.size());
    std::reverse(backward.begin(), backward.end());
    for (std::size_t i = 0; i < forward.size(); ++i) ASSERT_EQ(forward[i].address, backward[i].address);
    EXPECT_TRUE(std::all_of(forward.begin(), forward.end(), [](const NodeEntry& e) { return e.lineRead; }));
  }
  // Address order is the compiler's: the 16-bit numbers unsigned.
  const std::vector<NodeEntry> byAddress = walk(*nl, true, true);
  auto key = [](const aka& a) {
    return std::make_tuple(std::uint16_t(a.zone), std::uint16_t(a.net), std::uint16_t(a.node), std::uint16_t(a.point));
  };
  for (std::size_t i = 1; i < byAddress.size(); ++i)
    ASSERT_LE(key(byAddress[i - 1].address), key(byAddress[i].address)) << i;
}

TEST_F(Compiled, EntriesWithoutTheirLineShowNotAvailable) {
  struct Case {
    const char* what;
    void (*damage)(const ScratchDir&);
  };
  const Case cases[] = {
      {"source nodelist moved away",
       [](const ScratchDir& d) { fs::rename(d / "tqwnet.233", d / "tqwnet.old"); }},
      {"source nodelist cut short", [](const ScratchDir& d) { fs::resize_file(d / "tqwnet.233", 400); }},
      {"nodelist.kvn without the record of the list",
       [](const ScratchDir& d) { fs::resize_file(d / "nodelist.kvn", 1 + (d / "fidonet-nodelist.122").size()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir d;
    ASSERT_TRUE(nodelisttest::compileRealNodelists(d.path()));
    c.damage(d);
    auto nl = CompiledNodelist::open(d.path());
    ASSERT_TRUE(nl);
    // Giebel's line lies far into tqwnet.233: it shows "n/a", with the name
    // and the address from the index.
    NodeEntry e = nl->entry(*nl->locate("Giebel", false));
    EXPECT_FALSE(e.lineRead);
    EXPECT_EQ(e.name, "Giebel, Philipp");
    EXPECT_EQ(e.address, (aka{1337, 1, 102, 0}));
    EXPECT_EQ(e.system, "n/a");
    EXPECT_EQ(e.location, "n/a");
    EXPECT_EQ(e.flags, "n/a");
    EXPECT_EQ(nodelist::rowText(e).substr(0, 20), " Giebel, Philipp    ");
    e = nl->entry(*nl->locate("1337:1/102", true));
    EXPECT_FALSE(e.lineRead);
    EXPECT_EQ(e.address, (aka{1337, 1, 102, 0}));
    // The other nodelist is untouched.
    EXPECT_TRUE(nl->entry(*nl->locate("2:201/111", true)).lineRead);
  }
}

TEST_F(Compiled, MissingFilesMakeItUnusable) {
  for (const char* name : {"nodelist.kvn", "nodelist.kvi", "userlist.kvi"}) {
    SCOPED_TRACE(name);
    fs::rename(dir / name, dir / "away");
    EXPECT_FALSE(CompiledNodelist::open(dir.path()));
    fs::rename(dir / "away", dir / name);
  }
  EXPECT_TRUE(CompiledNodelist::open(dir.path()));
}
