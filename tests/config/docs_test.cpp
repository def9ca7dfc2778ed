// The words the documentation and the sample configuration teach users
// must be the words the reader accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <regex>
#include <sstream>

#include "common/crc.h"
#include "common/strutil.h"
#include "config_fixture.h"
#include "editor/config/arealist.h"
#include "editor/config/keywords.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"

namespace {

// A file that cannot be opened yields an empty string, which the documentation test rejects with
// ASSERT_FALSE.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Looks up a documented hash in its letter's table by linear search; null means the table has no
// such entry.
KeywordAction tableAction(char letter, std::uint16_t crc) {
  for (const Keyword& k : keywordTable(letter)) {
    if (k.crc == crc) return k.action;
  }
  return nullptr;
}

bool isAlias(const std::string& word) {
  for (const KeywordAlias& a : keywordAliases()) {
    if (a.word == word) return true;
  }
  return false;
}

TEST(Documentation, EveryDocumentedWordHashesToItsValue) {
  const std::string doc = slurp(std::string(KORVANE_SOURCE_DIR) + "/docs/configuration.md");
  ASSERT_FALSE(doc.empty());
  // | `Word` (*alias*) | A 1425h | ...   and   | `Word` | 2FAAh |
  const std::regex row(R"(^\| `([^`]+)`( \(\*alias\*\))? \| (([A-X]) )?([0-9A-F]{4})h \|)");
  std::istringstream lines(doc);
  std::string line;
  int keywords = 0, values = 0;
  std::set<std::pair<char, std::uint16_t>> seen;
  while (std::getline(lines, line)) {
    std::smatch m;
    // Groups: 1 is the word, 2 the alias mark, 4 the table letter and 5 the hex hash. A row
    // without a letter documents a value, not a keyword.
    if (!std::regex_search(line, m, row)) continue;
    const std::string word = m[1];
    const bool alias = m[2].matched;
    const auto crc = static_cast<std::uint16_t>(std::stoul(m[5], nullptr, 16));
    if (m[4].matched) {
      const char letter = m[4].str()[0];
      ++keywords;
      seen.insert({letter, crc});
      ASSERT_NE(tableAction(letter, crc), nullptr) << line;
      EXPECT_EQ(findKeyword(word), tableAction(letter, crc)) << word;
      if (alias) {
        EXPECT_TRUE(isAlias(word)) << word;
      } else {
        // Only a real keyword must hash to its documented value and start with its table letter;
        // an alias reaches the same action through the alias list instead.
        EXPECT_EQ(keywordHash(word), crc) << word;
        EXPECT_EQ(toUpperAscii(word[0]), letter) << word;
      }
    } else {
      ++values;
      EXPECT_EQ(valueHash(word), crc) << word;
    }
  }
  // Every keyword of the tables is documented.
  std::size_t total = 0;
  for (char letter = 'A'; letter <= 'X'; ++letter) total += keywordTable(letter).size();
  // Every documented entry was found in the tables, so a set size and a row count both equal to
  // the table total mean each entry is documented exactly once.
  EXPECT_EQ(seen.size(), total);
  EXPECT_EQ(static_cast<std::size_t>(keywords), total);
  EXPECT_GT(values, 60);
}

using SampleTest = ConfigTest;

TEST_F(SampleTest, SampleConfigurationReadsWithoutAFault) {
  testing::internal::CaptureStderr();
  // readConfig returns false when the file cannot be opened, as the reader tests show; the sample
  // file must also print nothing at all.
  ASSERT_TRUE(readConfig(std::string(KORVANE_SOURCE_DIR) + "/data/korved.cfg"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const Config& c = config();
  EXPECT_EQ(c.identities.size(), 2u);
  EXPECT_EQ(c.addresses.size(), 3u);
  EXPECT_EQ(c.groups.size(), 2u);
  EXPECT_EQ(c.addressBook.size(), 2u);
  // The same number that valueHash gives for kvnc in the keyword tests.
  EXPECT_EQ(c.nodelistKind, 0xE4F6);
  // Areas of every kind and format, the excluded one missing.
  int areas = 0, kinds = 0, formats = 0;
  for (const AreaRecord& a : areaList().areas) {
    if (a.isSeparator()) continue;
    ++areas;
    // Bit masks of the kinds and formats seen: 0x3E is bits 1 to 5, so kinds 1 to 5 all occur and
    // kind 0 never; 0x1E means formats 1 to 4.
    kinds |= 1 << a.kind();
    formats |= 1 << a.format();
  }
  EXPECT_EQ(areas, 9);
  EXPECT_EQ(kinds, 0x3E);
  EXPECT_EQ(formats, 0x1E);
  EXPECT_EQ(areaList().separatorCount, 4);
  // findArea gives -1 for a name with no area record.
  EXPECT_EQ(findArea("LOCAL.BAD"), -1);
  EXPECT_EQ(areaList().areas[static_cast<std::size_t>(findArea("FIDO.TECH"))].description, "Technical talk");
  EXPECT_TRUE(c.areaListOptions & arealistopt::kPageBar);  // the ELSE branch was read
  // A new setup shows the quotes of a reply and translated names in the list.
  const AreaSettings* tech = areaList().areas[static_cast<std::size_t>(findArea("FIDO.TECH"))].settings;
  ASSERT_NE(tech, nullptr);
  EXPECT_TRUE(tech->showOptions & 0x04);
  EXPECT_FALSE(tech->listOptions & 0x08);
}

}  // namespace
