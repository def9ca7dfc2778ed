// Choosing the origin, tagline and tear line of a message, and the rules of
// the pick lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/compose/template/choose.h"
#include "editor/compose/template/picklists.h"
#include "editor/config/arealist.h"
#include "editor/config/charmaps.h"
#include "editor/config/settings.h"
#include "editor/tui/program.h"

namespace fs = std::filesystem;

namespace {

// Entries for the pick lists. A text entry is used as it stands. A file entry names a file whose
// lines are drawn from, as FileEntriesAndTheirCuts shows.
AreaTextEntry textEntry(std::string t) { return {std::move(t), AreaTextEntry::kText}; }
AreaTextEntry fileEntry(std::string t) { return {std::move(t), AreaTextEntry::kFile}; }

// A generator that gives the listed numbers in turn.
RandomSource sequence(std::vector<std::uint32_t> values) {
  // The state is shared, so every copy of the returned function moves the same position. The index
  // wraps, so {0, 1} gives 0, 1, 0, 1 and so on. The list must not be empty.
  auto state = std::make_shared<std::pair<std::vector<std::uint32_t>, std::size_t>>(std::move(values), 0);
  return [state] {
    auto& [v, i] = *state;
    return v[i++ % v.size()];
  };
}

class ChooseTest : public testing::Test {
 protected:
  ChooseTest() {
    std::string tmpl = (fs::temp_directory_path() / "choose.XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so it is given the string's writable
    // data. Each fixture gets its own directory.
    dir_ = mkdtemp(tmpl.data());
    // The area reads its lists through this pointer, so a test that changes settings_ changes what
    // the choose functions see.
    area_.settings = &settings_;
    // What start-up sets for the tear-line tokens.
    longPid = kLongPidText;
    shortPid = kShortPidText;
  }
  // Removes the directory together with every file the test wrote into it.
  ~ChooseTest() override { fs::remove_all(dir_); }
  // Writes the content byte for byte and returns the full path, which a file entry then names.
  std::string file(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return (dir_ / name).string();
  }

  fs::path dir_;
  AreaSettings settings_;
  AreaRecord area_;
};

}  // namespace

TEST_F(ChooseTest, OriginFixedOwnOrRandom) {
  // An empty list: the area's own origin, cut to what the header keeps.
  area_.areaText = std::string(100, 'o');
  // A 100-character area text comes back as its first 79 characters.
  EXPECT_EQ(chooseOrigin(area_), std::string(79, 'o'));

  settings_.origins = {textEntry("First"), textEntry("Second"), textEntry("Third")};
  // Index 2 holds the origin row. Rows count from 1 and row 0 is random, so 2 fixes the second
  // entry and the generator is not consulted.
  area_.pickerPositions[2] = 2;  // fixed: entry 2
  EXPECT_EQ(chooseOrigin(area_, sequence({0})), "Second");
  area_.pickerPositions[2] = 0;  // random
  // A random draw takes the value modulo the entry count: 5 % 3 = 2 gives the third entry, and 3 %
  // 3 = 0 gives the first.
  EXPECT_EQ(chooseOrigin(area_, sequence({5})), "Third");
  EXPECT_EQ(chooseOrigin(area_, sequence({3})), "First");
  // Row 9 with three entries falls back to a draw: 1 % 3 = 1 gives the second entry.
  area_.pickerPositions[2] = 9;  // beyond the list (it changed): random
  EXPECT_EQ(chooseOrigin(area_, sequence({1})), "Second");
}

TEST_F(ChooseTest, TaglineAndTearLine) {
  // With no entries the tagline is empty, while the tear line falls back to the same text that
  // @longpid gives further down.
  EXPECT_EQ(chooseTagline(area_), "");
  EXPECT_EQ(chooseTearLine(area_), "Korvane/386 1.51.1+");

  settings_.taglines = {textEntry("Meow"), textEntry(std::string(90, 't'))};
  // Index 0 holds the tagline row and index 1 the tear-line row. Row 1 is the first entry, and a
  // tagline gets a leading "... ".
  area_.pickerPositions[0] = 1;
  EXPECT_EQ(chooseTagline(area_), "... Meow");
  area_.pickerPositions[0] = 0;
  // Draw 1 picks the 90-character entry. With the four-character prefix it is cut to 78
  // characters, which leaves 74 of the t's.
  EXPECT_EQ(chooseTagline(area_, sequence({1})), "... " + std::string(74, 't'));

  settings_.tearLines = {textEntry("@PID and @version"), textEntry("x@longpid" + std::string(90, '-'))};
  area_.pickerPositions[1] = 1;
  // Tokens in a tear line are expanded: @PID and @version give the short texts, and the upper-case
  // spelling still matches.
  EXPECT_EQ(chooseTearLine(area_), "KRV386 1.51 and 1.51.1");
  area_.pickerPositions[1] = 2;
  const std::string tear = chooseTearLine(area_);
  // "x", the 19-character long text and 90 dashes make 110 characters, which are cut to 79.
  EXPECT_EQ(tear.size(), 79u);
  EXPECT_EQ(tear.substr(0, 20), "xKorvane/386 1.51.1+");
}

// Lines of a file entry: a random line each time, never longer than the
// header keeps, whatever the file holds.
TEST_F(ChooseTest, FileEntriesAndTheirCuts) {
  const std::string origins = file("origins.txt", std::string(300, 'O') + "\n");
  const std::string tags = file("tags.txt", "one\ntwo\n" + std::string(120, 'T') + "\n");
  settings_.origins = {fileEntry(origins)};
  settings_.taglines = {fileEntry(tags)};
  settings_.tearLines = {fileEntry(tags)};
  ComposeHeader h;
  h.replyNumber = 4711;
  // Fills the header from the lists. The origin file's single 300-character line ends up cut to
  // 79.
  chooseForCompose(area_, h, sequence({0, 1}));
  EXPECT_EQ(fieldView(h.origin), std::string(79, 'O'));
  EXPECT_EQ(h.replyNumber, 4711u) << "the reply number is no part of any text";

  // In these runs the values 1 and 2 lead to the file's first and second line.
  EXPECT_EQ(chooseTagline(area_, sequence({0, 1})), "... one");
  EXPECT_EQ(chooseTagline(area_, sequence({0, 2})), "... two");
  // Values 0 to 7 reach every line of the file, the 120-character one too. Both cuts are therefore
  // met: 78 for a tagline with its prefix, and 79 for a tear line.
  for (std::uint32_t r = 0; r < 8; ++r) {
    EXPECT_LE(chooseTagline(area_, sequence({0, r})).size(), 78u);
    EXPECT_LE(chooseTearLine(area_, sequence({0, r})).size(), 79u);
  }
}

TEST_F(ChooseTest, PickListRowsAndStoredIndex) {
  settings_.taglines = {textEntry("Meow"), fileEntry("/tmp/tags.txt")};
  // The random label heads the rows. Text entries show as they stand, and file entries show their
  // path in angle brackets.
  EXPECT_EQ(pickListRows(settings_.taglines, "(random)"),
            (std::vector<std::string>{"(random)", "Meow", "</tmp/tags.txt>"}));

  struct Case {
    std::int32_t row, stored;
  };
  // Rows from 0 to the entry count are stored as given. Row 3 with two entries and row -1 both
  // store 0, the random row.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}}) {
    // Set to an unused value before each call, so the check sees what storePick wrote.
    area_.pickerPositions[0] = 7;
    storePick(area_, PickKind::kTagline, c.row);
    EXPECT_EQ(area_.pickerPositions[0], c.stored) << c.row;
  }
  // Origins: a row fixes the origin, the random row releases it.
  settings_.origins = {textEntry("A"), textEntry("B")};
  // Row 2 fixes "B" even though draw 0 would give "A". Storing row 0 afterwards lets draw 0 give
  // "A".
  storePick(area_, PickKind::kOrigin, 2);
  EXPECT_EQ(chooseOrigin(area_, sequence({0})), "B");
  storePick(area_, PickKind::kOrigin, 0);
  EXPECT_EQ(chooseOrigin(area_, sequence({0})), "A");
}

// Where a text is asked for, the random row draws an entry other than the
// random row, and every entry can come up.
TEST_F(ChooseTest, RandomRowDrawsAnEntry) {
  // With no entries there is nothing to draw, and row 0 comes back.
  EXPECT_EQ(randomEntryRow(0, sequence({3})), 0);
  std::vector<int> seen(4, 0);
  // Twelve consecutive values over three entries land four times on each of rows 1 to 3 and never
  // on row 0.
  for (std::uint32_t r = 0; r < 12; ++r) {
    const std::int32_t row = randomEntryRow(3, sequence({r}));
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 3);
    ++seen[static_cast<std::size_t>(row)];
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 4, 4, 4}));

  settings_.taglines = {textEntry("Meow")};
  settings_.tearLines = {textEntry("@pid")};
  settings_.origins = {textEntry(std::string(85, 'x'))};
  // Row 1 names the first entry, and each kind then gets its own treatment: the prefix for the
  // tagline, token expansion for the tear line, and the 79-character cut for the origin.
  EXPECT_EQ(pickedText(area_, PickKind::kTagline, 1), "... Meow");
  EXPECT_EQ(pickedText(area_, PickKind::kTearLine, 1), "KRV386 1.51");
  EXPECT_EQ(pickedText(area_, PickKind::kOrigin, 1), std::string(79, 'x'));
  // Row 0 passed here gives the tear line's built-in text rather than a draw from the list.
  EXPECT_EQ(pickedText(area_, PickKind::kTearLine, 0), "Korvane/386 1.51.1+");
}

TEST(AreaChoices, EditableSettingsAndWriteCharsets) {
  // Starts from a fresh global area list, so the defaults pointer is the one compared below.
  resetAreaList();
  AreaRecord area;
  area.settings = &areaList().defaults;
  // Settings of the defaults or of a group block can be edited and come back as given. Settings
  // held anywhere else give nullptr.
  EXPECT_EQ(editableSettings(area), &areaList().defaults);
  config().groups.push_back(std::make_unique<GroupBlock>());
  area.settings = &config().groups.back()->settings;
  EXPECT_EQ(editableSettings(area), &config().groups.back()->settings);
  AreaSettings foreign;
  area.settings = &foreign;
  EXPECT_EQ(editableSettings(area), nullptr);
  // Drops the group block so that later tests do not see it.
  config().groups.clear();

  CharMaps& maps = charMaps();
  // The maps are global, so this copy is put back at the end.
  const CharMaps saved = maps;
  maps.writeLevel1.clear();
  maps.writeLevel2.clear();
  CharMap m;
  m.target = "LATIN-1";
  maps.writeLevel2.push_back(m);
  m.target = "latin-1";
  maps.writeLevel1.push_back(m);
  m.target = "ASCII";
  maps.writeLevel1.push_back(m);
  // "IBMPC" comes first without any map naming it. The targets of both levels follow, and the two
  // spellings of latin-1 give a single entry.
  EXPECT_EQ(writeCharsetNames(), (std::vector<std::string>{"IBMPC", "LATIN-1", "ASCII"}));
  maps = saved;
}
