// The user list: record length and count from the file, the refused
// lengths, the case-blind bisection to the first match, the address word of
// a line, and files whose size does not fit their records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/nodelist/userlist/userlist.h"
#include "tests/common/scratch_dir.h"

using nodelist::UserList;

namespace {

// Lines padded to 40 characters plus LF.
std::string lines(const std::vector<std::string>& texts) {
  // The loop takes t by value so that resize can pad it, or cut it, without touching the caller's
  // list; every record thus becomes exactly 41 bytes.
  std::string out;
  for (std::string t : texts) {
    t.resize(40, ' ');
    out += t + "\n";
  }
  return out;
}

// Sorted without regard to case, so the lower-case "miller, Bea" sits between "Miller, Al" and
// "Miller, Cy". Records are numbered 0 to 6, and the last has no address word.
const std::vector<std::string> kList = {
    "Adams, Ann                  2:240/1",   "Baker, Bob                  2:240/2",
    "Miller, Al                  1:100/7",   "miller, Bea                 2:240/3.1",
    "Miller, Cy                  2:240/4",   "Public, John Q              2:240/12",
    "Zorn, Zoe  (no address here)",
};

}  // namespace

TEST(UserList, RecordLengthCountAndRefusedLengths) {
  ScratchDir dir;
  dir.put("list", lines(kList));
  auto ul = UserList::open(dir / "list");
  ASSERT_TRUE(ul);
  // 40 padded characters plus the LF give 41; the file holds 7 such lines.
  EXPECT_EQ(ul->recordLength(), 41);
  EXPECT_EQ(ul->records(), 7);

  struct Case {
    const char* what;
    std::string text;
    bool usable;
  };
  // The lengths counted with the line end bracket what open accepts: 9 and 99 bytes are refused,
  // 10 and 98 (CR LF included) are taken. A first line without any end is refused too.
  const Case cases[] = {
      {"first line of 120 characters", std::string(120, 'x') + "\n", false},
      {"first line of 9 characters", "Ann 1:2/\n", false},
      {"shortest usable line", "Ann 1:2/3\n", true},
      {"line of 99 characters", std::string(98, 'x') + "\n", false},
      {"longest usable line, CR LF", std::string(96, 'x') + "\r\n", true},
      {"no line end at all", std::string(30, 'x'), false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.put("other", c.text);
    EXPECT_EQ(UserList::open(dir / "other") != nullptr, c.usable);
  }
  // A file that does not exist yields no list.
  EXPECT_FALSE(UserList::open(dir / "missing"));
}

TEST(UserList, BisectsWithoutCaseToTheFirstMatch) {
  ScratchDir dir;
  dir.put("list", lines(kList));
  auto ul = UserList::open(dir / "list");
  ASSERT_TRUE(ul);
  struct Case {
    const char* text;
    bool byAddress;
    std::int64_t record;  // -1: none
  };
  // "miller" matches records 2, 3 and 4 and must give 2, the first. "Mo" and "Ab" match nothing
  // and land on the first record not below them (5 and 0). "Zz" sorts past "Zorn", so it gets
  // nothing. An absent address falls back to a name search, and "2" sorts before every letter,
  // giving 0.
  const Case cases[] = {
      {"miller", false, 2},  {"MILLER, B", false, 3}, {"Mi", false, 2},   {"Adams", false, 0},
      {"Ab", false, 0},      {"Mo", false, 5},        {"Zz", false, -1},  {"", false, 0},
      {"2:240/12", true, 5}, {"2:240/3.1", true, 3},  {"1:100/7", true, 2},
      {"2:240/99", true, 0},  // no line has it: the text is searched as a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = ul->locate(c.text, c.byAddress);
    if (c.record < 0) {
      EXPECT_FALSE(p);
      continue;
    }
    ASSERT_TRUE(p);
    // The record number is carried in the position's a member.
    EXPECT_EQ(p->a, c.record);
  }
}

TEST(UserList, LineGivesNameAndAddress) {
  struct Case {
    std::string line;
    const char* name;
    aka address;
  };
  // The name is the line before a trailing valid address, with the blanks around it trimmed.
  // Without such an address, the whole line is the name and the address stays zero. A 60-character
  // name comes back cut short.
  const Case cases[] = {
      {"Public, John Q              2:240/12   ", "Public, John Q", {2, 240, 12, 0}},
      {"  Point, Pat 2:240/5.1", "Point, Pat", {2, 240, 5, 1}},
      {"Zorn, Zoe  (no address here)", "Zorn, Zoe  (no address here)", {}},
      {"Only 240/5", "Only 240/5", {}},  // no zone: not a valid address
      {std::string(60, 'N') + " 1:2/3", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const nodelist::NodeEntry e = UserList::entryOfLine(c.line);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.address, c.address);
    // User-list entries never count as read from a nodelist line.
    EXPECT_FALSE(e.lineRead);
  }
}

TEST(UserList, SizeThatIsNoMultipleOfTheRecordLength) {
  ScratchDir dir;
  // The third line is longer: the records after it are shifted, and the
  // file ends inside a record.
  const std::string text = lines({kList[0], kList[1]}) + "Carter, Cy                          2:240/5 \n" +
                           lines({kList[4], kList[5]});
  // The longer third line makes the size leave a remainder, so the last record is cut short.
  ASSERT_NE(text.size() % 41, 0u);
  dir.put("list", text);
  auto ul = UserList::open(dir / "list");
  ASSERT_TRUE(ul);
  // The count is the whole number of 41-byte records; the partial tail is not counted.
  EXPECT_EQ(ul->records(), static_cast<std::int64_t>(text.size() / 41));
  std::int64_t seen = 0;
  // Walking first to next and reading each entry must visit exactly the counted records.
  for (auto p = ul->first(false); p; p = ul->next(*p)) {
    ul->entry(*p);
    ++seen;
  }
  EXPECT_EQ(seen, ul->records());
  // Searches on the shifted records only have to return; validaddr sends "2:240/12" down the
  // address path.
  for (const char* text : {"Carter", "Public", "Zz", "2:240/12"}) ul->locate(text, validaddr(text));
  // Stepping past either end yields no position.
  EXPECT_FALSE(ul->next(*ul->last(false)));
  EXPECT_FALSE(ul->prev(*ul->first(false)));
}
