// The keywords with rules of their own: colours, the nodelist, flag names,
// semaphores, filters, printers, identities and the value faults.
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"
#include "editor/tui/palette.h"

namespace {

using SpecialKeywordTest = ConfigTest;

// Each line of the file sets one palette entry or is refused, and reading goes on after a refused
// line. A colour pair puts the background in the high nibble: "14 on 1" gives 1*16+14 = 0x1E, and
// "Pink On Blue" gives 0 for the unknown foreground and 0x10 in all.
TEST_F(SpecialKeywordTest, Colours) {
  const std::string f = (dir() / "korved.cfg").string();
  // Entry 10 is preset to another value, so the expected 0x1E shows that the first line wrote it.
  setPaletteEntry(10, 0x77);
  const std::string err = readCfg(
      "Color Header Subj 14 on 1\n"        // numbers
      "Color Menu Frame Single\n"          // frame entries are palette entries too
      "Color Help frame none\n"
      "Color Startup Frame Double\n"
      "Color Reader Emphasis LRed\n"       // no background: 0
      "Color Status Clock Pink On Blue\n"  // unknown colour word: 0
      "Color List Border White\n"
      "Color List Border White Over Red\n" // fourth field must be On
      "Color Lists Border White\n"         // unknown group
      "Color List Lining White\n"          // unknown item
      "Color Menu Frame Thick\n"           // unknown style
      "Color Menu Frame\n");               // too few fields
  EXPECT_EQ(paletteEntry(10), 0x1E);
  EXPECT_EQ(paletteEntry(47), 1);
  EXPECT_EQ(paletteEntry(102), 0);
  EXPECT_EQ(paletteEntry(63), 2);
  EXPECT_EQ(paletteEntry(88), 12);
  EXPECT_EQ(paletteEntry(22), 0x10);
  EXPECT_EQ(paletteEntry(77), 15);
  EXPECT_EQ(err, f + ": invalid value Over in line 8.\n" +
                     f + ": invalid value Lists in line 9.\n" +
                     f + ": invalid value Lining in line 10.\n" +
                     f + ": invalid value Thick in line 11.\n" +
                     f + ", line 12: wrong number of fields.\n");
}

// Each group's Frame item has its own palette entry. Presetting 9 makes the expected 2 for Double
// show that the line itself wrote it.
TEST_F(SpecialKeywordTest, EveryFrameItemSetsItsStyleEntry) {
  struct Case { const char* group; int entry; };
  const Case cases[] = {{"Menu", 47}, {"Info", 52},  {"Area", 70},   {"List", 83},
                        {"Help", 102}, {"Dialog", 19}, {"Reader", 90}, {"Startup", 63}};
  for (const Case& c : cases) {
    setPaletteEntry(c.entry, 9);
    readCfg(std::string("Color ") + c.group + " Frame Double\n");
    EXPECT_EQ(paletteEntry(c.entry), 2) << c.group;
  }
}

// Each kind takes its own number of fields, and every refused line here ends with nodelistKind at
// 0.
TEST_F(SpecialKeywordTest, NodelistKinds) {
  const std::string f = (dir() / "korved.cfg").string();
  struct Case { const char* line; std::uint16_t kind; const char* err; };
  const Case cases[] = {
      {"NodelistLookup Version7 /nl nodex", 0, ", line 1: wrong number of fields.\n"},
      {"NodelistLookup FrontDoor /nl", 0x8AD7, ""},
      {"NodelistLookup Kvnc /nl extra", 0, ", line 1: wrong number of fields.\n"},
      {"NodelistLookup FidoUserlist /nl/users.txt", 0x5E57, ""},
      {"NodelistLookup Bogus /nl", 0, ": invalid value Bogus in line 1.\n"},
  };
  for (const Case& c : cases) {
    const std::string err = readCfg(std::string(c.line) + "\n");
    EXPECT_EQ(config().nodelistKind, c.kind) << c.line;
    // An empty err in the table means the line must be read without any message.
    EXPECT_EQ(err, *c.err ? f + c.err : "") << c.line;
  }
  // Names are bounded fields.
  readCfg("NodelistLookup Version7 /" + std::string(100, 'd') + " averyverylongname x\n");
  // The 101-character directory is cut to 79 characters and the name to its first 12. This
  // Version7 line has one field more than the one refused in the table, and it is read.
  EXPECT_EQ(config().nodelistDir.size(), 79u);
  EXPECT_EQ(config().nodelistNames[0], "averyverylon");
  // A bad kind after a good one leaves no nodelist.
  readCfg("NodelistLookup Kvnc /nl\nNodelistLookup Bogus /nl\n");
  EXPECT_EQ(config().nodelistKind, 0);
}

// A flag is named either as B with a bit index from 0 to 15, or as the single-bit mask itself: 8
// is 1<<3 and 32768 is 1<<15. B16 lies past the last bit, 3 and 0 are not single-bit masks, and Bx
// has no index.
TEST_F(SpecialKeywordTest, NodelistFlagNames) {
  const std::string f = (dir() / "korved.cfg").string();
  const std::string err = readCfg(
      "NodelistFlag B3 Three\n"
      "NodelistFlag 8 Eight\n"
      "NodelistFlag 32768 Top\n"
      "NodelistFlag B16 No\n"
      "NodelistFlag 3 No\n"
      "NodelistFlag 0 No\n"
      "NodelistFlag Bx No\n"
      "NodelistFlag B3\n");
  // The later line wins: "8 Eight" replaces the "Three" that B3 stored in the same slot.
  EXPECT_EQ(config().nodelistFlags[3], "Eight");  // B3 and 8 are both bit 3
  EXPECT_EQ(config().nodelistFlags[15], "Top");
  EXPECT_EQ(err, f + ": invalid value B16 in line 4.\n" + f + ": invalid value 3 in line 5.\n" +
                     f + ": invalid value 0 in line 6.\n" + f + ": invalid value Bx in line 7.\n" +
                     f + ", line 8: wrong number of fields.\n");
}

// Only the three accepted lines add entries. EchoScan takes just a file, PmScan a kind word, and
// Scan a list file before the semaphore file. For an unknown event the field count decides the
// message: with three fields the event word is named as invalid, and with two the count is
// reported.
TEST_F(SpecialKeywordTest, Semaphores) {
  const std::string f = (dir() / "korved.cfg").string();
  const std::string err = readCfg(
      "Semaphore EchoScan /flags/echo.now\n"
      "Semaphore PmScan Net /flags/pm.now\n"
      "Semaphore Scan /etc/tags.lst /flags/scan.now\n"
      "Semaphore Scan All\n"                      // rescans take three fields
      "Semaphore Wakeup x y\n"                    // unknown event, three fields
      "Semaphore Wakeup x\n"                      // unknown event, other counts
      "Semaphore NetScan\n");
  const auto& s = config().semaphores;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].event, 0xA410);
  EXPECT_EQ(s[0].file, "/flags/echo.now");
  EXPECT_EQ(s[1].event, 0x737B);
  EXPECT_EQ(s[1].kind, 0x2278);
  // PmScan stores no text, unlike Scan, which keeps its list file there.
  EXPECT_EQ(s[1].text, "");
  EXPECT_EQ(s[2].kind, 0x5CC8);
  EXPECT_EQ(s[2].text, "/etc/tags.lst");
  EXPECT_EQ(s[2].file, "/flags/scan.now");
  EXPECT_EQ(err, f + ", line 4: wrong number of fields.\n" + f + ": invalid value Wakeup in line 5.\n" +
                     f + ", line 6: wrong number of fields.\n" + f + ", line 7: wrong number of fields.\n");
}

// The line is read with no message and stores no semaphore.
TEST_F(SpecialKeywordTest, UnusedSemaphoreWordIsAcceptedWithoutEffect) {
  // Some word with the hash 1FC1h: found by search, it reads as nothing.
  EXPECT_EQ(readCfg("Semaphore BaseFirstRight /flags/x\n"), "");
  EXPECT_TRUE(config().semaphores.empty());
}

// TwitMode sets the block's default action, and both filters take it because neither gives an
// action word in its last field. From accepts three comma fields. To is refused with four and Subj
// with three. An empty TwitFrom is reported with an empty value, hence the two spaces in the first
// message.
TEST_F(SpecialKeywordTest, FilterFaultsAndDefaults) {
  const std::string f = (dir() / "korved.cfg").string();
  const std::string err = readCfg(
      "TwitMode Ignore\n"
      "TwitFrom Bot, 2:*, Sometimes\n"   // not an action word: the block's default
      "TwitSubj Win, Maybe\n"
      "TwitFrom\n"
      "TwitTo a, b, c, d\n"
      "TwitSubj a, b, c\n");
  const auto& flt = areaList().defaults.filters;
  ASSERT_EQ(flt.size(), 2u);
  EXPECT_EQ(flt[0].action, 3);
  EXPECT_EQ(flt[1].action, 3);
  EXPECT_EQ(err, f + ": invalid value  in line 4.\n" + f + ": invalid value a, b, c, d in line 5.\n" +
                     f + ": invalid value a, b, c in line 6.\n");
}

// A UserName between Group and EndGroup goes into that group's settings together with its address.
// It adds nothing to the global identities and nothing to the area defaults.
TEST_F(SpecialKeywordTest, IdentityInsideAGroupBelongsToTheBlock) {
  readCfg("UserName Outside\nGroup X\nUserName Inside, 2:5020/5\nEndGroup\n");
  ASSERT_EQ(config().identities.size(), 1u);
  EXPECT_EQ(config().identities[0].name, "Outside");
  ASSERT_EQ(config().groups.size(), 1u);
  EXPECT_TRUE(config().groups[0]->settings.hasIdentity);
  EXPECT_EQ(config().groups[0]->settings.identity.name, "Inside");
  // The address 2:5020/5 gives node 5.
  EXPECT_EQ(config().groups[0]->settings.identity.addr.this_aka.node, 5);
  EXPECT_FALSE(areaList().defaults.hasIdentity);
}

// In the first loop, an unknown word, a port name that is not accepted, or an empty value each
// gives "invalid value" with the offending text. In the second loop, a line with the wrong number
// of fields, such as UserMacro with seven comma fields, gives the field-count message. Invalidate
// reports its word when two fields are present and the count when only one is.
TEST_F(SpecialKeywordTest, WordValueFaults) {
  const std::string f = (dir() / "korved.cfg").string();
  struct Case { const char* line; const char* value; };
  const Case cases[] = {
      {"AreaDisplay Some", "Some"},     {"AreaAutoNext Maybe", "Maybe"},
      {"CrosspostList Often", "Often"}, {"KillNetReply Later", "Later"},
      {"StyleMode Loud", "Loud"},       {"TwitMode Drop", "Drop"},
      {"Invalidate Kludge x", "Kludge"}, {"PrintReset PRN x", "PRN"},
      {"PrintReset LPT123 x", "LPT123"},  {"PrintInit", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readCfg(std::string(c.line) + "\n"), f + ": invalid value " + c.value + " in line 1.\n")
        << c.line;
  }
  for (const char* line : {"EditAbbrev one", "MapPath a b c", "Invalidate Tearline",
                           "MonthNames a b c", "UserDefault Joe", "AkaMatch 1:*",
                           "AddressMacro Joe", "UserMacro a,b,c,d,e,f,g"}) {
    EXPECT_EQ(readCfg(std::string(line) + "\n"), f + ", line 1: wrong number of fields.\n") << line;
  }
}

// An order number outside the known range is kept with a warning and leaves the areas unsorted. 17
// is instead stored as 0.
TEST_F(SpecialKeywordTest, AreaSortOutsideItsRange) {
  const std::string f = (dir() / "korved.cfg").string();
  EXPECT_EQ(readCfg("AreaListSort 7\n"),
            f + ": unknown area sort order 7 in line 1; the areas are not sorted.\n");
  EXPECT_EQ(config().sortMode(), 7);  // kept: the areas are then not sorted
  readCfg("AreaListSort 17\n");
  EXPECT_EQ(config().sortMode(), 0);  // would read as 1: kept as no mode at all
}

// Names and descriptions from a UTF-8 file are converted to the internal page, so each two-byte
// letter becomes one byte, for example 0x81 for the letter in J\xC3\xBCrgen. The path keeps its
// UTF-8 bytes.
TEST_F(SpecialKeywordTest, UtfEightFilesGiveTextsInTheInternalCodePage) {
  readCfg("UserName J\xC3\xBCrgen M\xC3\xBCller\nAreaDef T\xC3\xA4G \"K\xC3\xB6ln\" A Echo Jam /x/\xC3\xA4 .\n");
  ASSERT_EQ(config().identities.size(), 1u);
  EXPECT_EQ(config().identities[0].name, "J\x81rgen M\x81ller");
  ASSERT_EQ(areaList().areas.size(), 1u);
  EXPECT_EQ(areaList().areas[0].description, "K\x94ln");
  EXPECT_EQ(areaList().areas[0].path, "/x/\xC3\xA4");  // paths stay as written
  // A file that is not UTF-8 is taken as internal bytes already.
  readCfg("UserName J\x81rgen\n");
  EXPECT_EQ(config().identities[0].name, "J\x81rgen");
}

}  // namespace
