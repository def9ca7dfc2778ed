// Every keyword of the tables: one row per keyword with a line and the
// setting it must produce; the tables themselves; the aliases.
#include "editor/config/keywords.h"

#include <gtest/gtest.h>

#include <set>

#include "common/crc.h"
#include "common/strutil.h"
#include "config_fixture.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"
#include "editor/tui/palette.h"
#include "editor/tui/program.h"

namespace {

using KeywordTest = ConfigTest;

// Settings the keyword lines fill when no group block is open; the reader tests show lines inside
// a group block filling the block's own copy instead.
const AreaSettings& defaults() { return areaList().defaults; }

// A row's text may hold several lines joined by newlines, read as one file. check then inspects
// the global configuration, which each readConfig call starts fresh, as the rows expecting a
// single list entry rely on.
struct Row {
  const char* text;  // configuration lines
  bool (*check)();
};

// One row per keyword (by its readable word or alias), in table order.
const Row kRows[] = {
    {"AkaMatch 2:5020/* 2:5020/1.5", [] { return config().akaRules.size() == 1 && config().akaRules[0].pattern == "2:5020/*" && config().akaRules[0].addr.this_aka.point == 5; }},
    {"MacroFile %KVCFG_T%/keys\\", [] { return config().macroFile == "X/keys"; }},
    {"DataPath %KVCFG_T%/data/", [] { return config().dataDir == "X/data"; }},
    {"AreaKeepLast no", [] { return (config().areaListOptions & 0x100) == 0; }},
    {"WriteAreaLine yes", [] { return (defaults().areaOptions & 0x20) != 0; }},
    {"AreaListFormat TA[4] D[-*]", [] { return config().areaListLayout == "TA[4] D[-*]"; }},
    {"AreaPmScanIncl A\nAreaScanIncl B\nAreaPmScan C\nAreaPmScanExcl D\nAreaScan E\nAreaScanExcl F\nAreaExcl G", [] {
       // The seven selection keywords each fill a different list; giving each its own letter makes
       // a keyword that filled the wrong list fail here.
       const Config& c = config();
       return c.personalSelection.reinclude == std::vector<std::string>{"A"} && c.scanSelection.reinclude == std::vector<std::string>{"B"} &&
              c.personalSelection.include == std::vector<std::string>{"C"} && c.personalSelection.exclude == std::vector<std::string>{"D"} &&
              c.scanSelection.include == std::vector<std::string>{"E"} && c.scanSelection.exclude == std::vector<std::string>{"F"} &&
              c.ignoredAreas == std::vector<std::string>{"G"};
     }},
    {"AttribsFrq pvt cra", [] { return config().composeAttributes == 0x0005; }},
    {"AreaSwitch2 no\nAreaSwitch1 y\nAreaSwitch0 1\nAreaCopyDirect yes\nAreaReplyDirect yes", [] { return defaults().areaOptions == (0x80 | 0x01 | 0x02 | 0x08 | 0x10); }},
    {"Address 2:5020/1\nAka 21:1/2", [] { return config().addresses.size() == 2 && mainaka.net == 5020 && config().addresses[1].this_aka.zone == 21; }},
    {"AreaListPageBar yes\nAreaListWrap no", [] { return (config().areaListOptions & 0x600) == 0x200; }},
    {"AttribsNet pvt\nAttribsEcho loc\nAttribsLocal pvt loc", [] { return config().netmailAttributes == 1 && config().echomailAttributes == 2 && config().localAttributes == 3; }},
    {"AreaAutoNext No", [] { return (defaults().areaOptions & 0xC0) == 0x00; }},
    {"AreaAutoNext yes", [] { return (defaults().areaOptions & 0xC0) == 0x40; }},
    {"AreaListSort 3", [] { return config().sortMode() == 3; }},
    {"Attributes cra", [] { return defaults().groupAttributes == 4; }},
    {"AreaFreqTo FREQS\nAreaReplyTo \"NET.REPLY\"\nAreaCopyTo SAVED", [] { return defaults().requestArea == "FREQS" && defaults().replyArea == "NET.REPLY" && defaults().copyArea == "SAVED"; }},
    {"AreaSaveLastread yes", [] { return (defaults().areaOptions2 & 0x01) != 0; }},
    {"Nop anything at all\nRem more", [] { return true; }},
    {"AreaGroupOrder BA#12,#3z#", [] { return config().groupOrder == std::vector<std::int32_t>{'B', 'A', 267, 258, 'z', '#'}; }},
    {"AreaDisplay TaggedNewMail", [] { return config().displayMode() == 6; }},
    {"AddressMacro Joe, Joe Smith, 2:5020/9, Hello, pvt", [] {
       // The comma fields go to nickname, full name, address, subject and attributes. pvt gives
       // attribute 1, the same as AttribsNet pvt; loc is 2, pvt loc 3, cra 4 and pvt cra 5 in the
       // other rows.
       const auto& b = config().addressBook;
       return b.size() == 1 && b[0].nickname == "Joe" && b[0].fullName == "Joe Smith" && b[0].addr.this_aka.node == 9 && b[0].subject == "Hello" && b[0].attributes == 1;
     }},
    {"CrosspostList No", [] { return config().copyLineMode() == 3; }},
    {"DispPageBar yes\nDispSwitch3 yes\nDispHardCr yes\nEditSwitch4 y\nEditReplyRe y\nEditFullScreen y\nEditPageBar no", [] { return defaults().displayOptions == 0x7D; }},
    {"DispMargin -2", [] { return defaults().wrapWidth == screenWidth - 2; }},
    {"DispMargin 70\nDispIndent 0", [] { return defaults().wrapWidth == 70 && defaults().textStartColumn == 1; }},
    {"ExportFile %KVCFG_T%/block.txt\nImportFile in.txt", [] { return defaults().blockFileName == "X/block.txt" && defaults().insertFileName == "in.txt"; }},
    {"EditAbbrev tnx \"thank you\"", [] { return config().abbreviations.size() == 1 && config().abbreviations[0].to == "thank you"; }},
    {"EditInternal no\nEditSaveMenu no\nEditMenu no\nGlobalSwitch7 no", [] { return config().globalSwitches == 0x78; }},
    {"EditLineWidth 20", [] { return defaults().lineWidth == 32; }},
    {"Editor %KVCFG_T%/vi -c \"set tw=72\" %s", [] { return config().editorProgram == "X/vi" && config().editorParameters == "-c \"set tw=72\" %s"; }},
    {"EditFilename %KVCFG_T%/msg.txt", [] { return config().messageFile == "X/msg.txt"; }},
    {"DisplaySwitch1 no\nDisplaySwitch2 no\nKeysExtra no", [] { return (config().displaySwitches & 0x07) == 0; }},
    {"StatuslineClock no\nStatuslineLogo no", [] { return !config().statusClock() && !config().statusLogo(); }},
    {"FidoUserNo 3\nFidoLastRead lastread.dat", [] { return config().fidoUserNumber == 3 && config().fidoLastreadFile == "lastread.dat"; }},
    {"FrqExt .7z,.lz4 xz .tgz", [] { const auto& e = config().requestExtensions; return e.size() == 31 && e[28] == ".7z" && e[29] == ".lz4" && e[30] == ".tgz"; }},
    {"HudsonSizeWarn 1000\nHudsonPath /bbs/hmb\nHudsonUserNo 2\nHudsonSysPath /bbs/lr", [] {
       const Config& c = config();
       return c.hudsonSizeLimit == 1000 && c.hudsonDir == "/bbs/hmb" && c.hudsonUserNumber == 2 && c.hudsonLastreadDir == "/bbs/lr";
     }},
    {"Invalidate Tearline \"~~~ \"\nInvalidate Origin \" # Origin:\"\nInvalidate SeenBy SEEN_BY", [] { return config().quoteTear == "~~~ " && config().quoteOrigin == " # Origin:" && config().quoteSeenBy == "SEEN_BY"; }},
    {"ImportBegin \"--- begin ---\"\nImportEnd --- end ---", [] { return defaults().insertBeginText == "--- begin ---\n" && defaults().insertEndText == "--- end ---\n"; }},
    {"IgnoreReplyTo yes\nKillNetReply Ask\nMsgListFast no\nMsgListHeader y\nMsgListWideSubj y\nMsgListWrap y\nMsgListPageBar no", [] { return defaults().listOptions == 0x75; }},
    {"JamPath %KVCFG_T%/jam/\nSquishEchoToss %KVCFG_T%/toss.log", [] { return config().announceDir == "X/jam" && config().announceLog == "X/toss.log"; }},
    {"Kludge \"MSGID:\"", [] { return config().hiddenPrefixes == std::vector<std::string>{"SEEN-BY", "MSGID:"}; }},
    {"KludgeChrs no", [] { return defaults().areaOptions2 == 0; }},
    {"MonthNames Jan Feb Mrz April Mai Jun Jul Aug Sep Okt Nov Dez", [] { return config().monthNames[2] == "Mrz" && config().monthNames[3] == "Apr" && config().monthNames[11] == "Dez"; }},
    {"MsgListReplyTree yes\nUseFlags no", [] { return defaults().moreOptions == 0x01; }},
    {"MapPath c:\\fido /srv/fido", [] { return config().pathSubstitutions.size() == 1 && config().pathSubstitutions[0].from == "c:\\fido" && config().pathSubstitutions[0].to == "/srv/fido"; }},
    {"NodelistLookup Version7 %KVCFG_T%/nl/ nodex sysop", [] {
       // KVCFG_T is set to X, so %KVCFG_T%/nl/ becomes X/nl: the variable is replaced and the
       // trailing slash dropped, as in the DataPath and JamPath rows. The two words after the
       // directory fill the first two nodelist names.
       const Config& c = config();
       return c.nodelistKind == 0x1AEE && c.nodelistDir == "X/nl" && c.nodelistNames[0] == "nodex" && c.nodelistNames[1] == "sysop";
     }},
    {"NodelistLookup Kvnc /var/lib/nodelist", [] { return config().nodelistKind == 0xE4F6 && config().nodelistDir == "/var/lib/nodelist"; }},
    {"NodelistLookup FidoUser /var/lib/users.txt", [] { return config().nodelistKind == 0x5E57; }},
    {"NodelistFlag B5 CRASH\nNodelistFlag 64 XX\nNodelistFlag2 b15 Last", [] { return config().nodelistFlags[5] == "CRASH" && config().nodelistFlags[6] == "XX" && config().nodelistFlags2[15] == "Last" && config().nodelistFlags[0] == "Hub"; }},
    {"NamesFile %KVCFG_D%/book.txt", [] { return config().addressBook.size() == 1 && config().addressBook[0].nickname == "Ann"; }},
    {"AreaDef ECHO1 \"\" A Echo Jam /x/e1/ .\nAreaDesc echo1 Described\nAreaSep A Heading text", [] {
       // AreaDesc names the area in lower case yet sets the description of ECHO1, so area names
       // match in any case. The path loses its trailing slash, and AreaSep adds a second,
       // separator record with the rest of its line as its text.
       const auto& a = areaList().areas;
       return a.size() == 2 && a[0].description == "Described" && a[0].path == "/x/e1" && a[1].isSeparator() && a[1].description == "Heading text";
     }},
    {"Group X\nMember Y\nEndGroup", [] { return config().groups.size() == 1 && config().groups[0]->patterns == std::vector<std::string>{"X", "Y"}; }},
    {"Include %KVCFG_D%/inc.cfg\nAreaFile EchoList %KVCFG_D%/none.txt", [] { return config().squishUserNumber == 11; }},
    {"OnlyFirstCc yes\nViewKludge y\nViewHidden y\nViewQuote n", [] { return defaults().showOptions == 0x0B; }},
    {"OutputFile PRN\nTemplate %KVCFG_T%/my.tpl", [] { return defaults().printDestination == "PRN" && defaults().templateFile == "X/my.tpl"; }},
    {"Origin \"Somewhere; far away\"\nTagline Bye\nTearline \"--- x\"", [] { return defaults().origins.size() == 1 && defaults().origins[0].text == "Somewhere; far away" && defaults().taglines.size() == 1 && defaults().tearLines.size() == 1; }},
    {"PrintReset lpt2 reset-cmd -x\nPrintInit LPT8: init", [] { return config().printerReset[1] == "reset-cmd -x" && config().printerInit[7] == "init" && config().printerInit[0].empty(); }},
    {"QuoteMargin 10\nQuoteString \" > \"", [] { return defaults().quoteWidth == 32 && defaults().quoteText == " > "; }},
    {"RobotName \"Area Fix\"", [] { return config().robotNames.size() == 10 && config().robotNames.back() == "Area Fix"; }},
    {"StyleCodes *_\nStyleMode Space\nStyleDelimiters .,", [] { return config().emphasisMarkers == "*_" && config().emphasisMode() == 3 && config().emphasisDelimiters == ".,"; }},
    {"Semaphore IdleTime 30\nSemaphore NetScan /tmp/net.flg", [] { return config().semaphoreInterval == 30 && config().semaphores.size() == 1 && config().semaphores[0].event == 0x9662; }},
    {"SearchFor \"needle\"", [] { return config().searchHistory == std::vector<std::string>{"needle"}; }},
    {"SquishUserNo 7", [] { return config().squishUserNumber == 7; }},
    {"TimeZoneOffset -120", [] { return config().timeZone == -120; }},
    {"TwitMode Skip", [] { return defaults().defaultFilterAction == 2; }},
    {"TwitName Spammer\nTwitFrom Bot, 1:2/3, Ignore\nTwitTo Joe, Blank\nTwitSubj Buy now", [] {
       // TwitName gets the address pattern *. Tests come out 3, 1, 2 and 4 in keyword order. A
       // filter without an action word (TwitName, TwitSubj) gets action 4, while Ignore gives 3
       // and Blank 1. TwitSubj keeps its whole text, blank included.
       const auto& f = defaults().filters;
       return f.size() == 4 && f[0].test == 3 && f[0].addressPattern == "*" && f[0].action == 4 && f[1].test == 1 && f[1].addressPattern == "1:2/3" &&
              f[1].action == 3 && f[2].test == 2 && f[2].action == 1 && f[3].test == 4 && f[3].pattern == "Buy now" && f[3].action == 4;
     }},
    {"UserDefault UUCP 2:5020/49\nUserMacro bob, bob@example.com, Hi", [] {
       // The UserMacro entry takes its full name UUCP and its address, node 49, from the
       // UserDefault line before it; its own fields give the recipient and subject.
       const auto& b = config().addressBook;
       return b.size() == 1 && b[0].recipient == "bob@example.com" && b[0].fullName == "UUCP" && b[0].addr.this_aka.node == 49 && b[0].subject == "Hi";
     }},
    {"UserName Joe Smith, 2:5020/1\nUserName \"Jo\"", [] {
       // UserName with a comma gives a name and an address; a quoted name alone still adds a
       // second identity, so each line appends one.
       const auto& ids = config().identities;
       return ids.size() == 2 && ids[0].name == "Joe Smith" && ids[0].addr.this_aka.node == 1 && ids[1].name == "Jo";
     }},
    {"WhoTo All", [] { return defaults().areaTextW == "All"; }},
    {"XlatExport LATIN-1", [] { return defaults().charset == "LATIN-1"; }},
    {"Color Header From Yellow On Blue\nColor dialog frame double\nColor Emphasis rbi 15 on 4", [] { return paletteEntry(6) == 0x1E && paletteEntry(19) == 2 && paletteEntry(29) == 0x4F; }},
};

// Reads every row as a file of its own, then checks its effect and that nothing was reported; the
// environment and the scratch files some rows need are set up first.
TEST_F(KeywordTest, EveryKeywordHasItsEffect) {
  // %KVCFG_T% in paths becomes X, so expected paths begin with X/. The rows also show a trailing
  // backslash or slash dropped: the MacroFile row gives X/keys and DataPath gives X/data.
  setenv("KVCFG_T", "X", 1);
  setenv("KVCFG_D", dir().c_str(), 1);
  // Read by the NamesFile row: the line starting with ';' is a comment, so the book ends up with
  // one entry, nicknamed Ann.
  writeFile("book.txt", "; friends\nAnn, Ann Other, 1:2/3\n");
  // Read through the Include row, which expects SquishUserNo 11 from it; the AreaFile line of that
  // row names a file that does not exist, yet nothing may be reported.
  writeFile("inc.cfg", "SquishUserNo 11\n");
  for (const Row& row : kRows) {
    const std::string err = readCfg(std::string(row.text) + "\n");
    // Some rows expect values changed on reading: EditLineWidth 20 and QuoteMargin 10 both give
    // 32, DispIndent 0 gives column 1, and DispMargin -2 gives screenWidth minus 2. MonthNames
    // keeps three letters of April. FrqExt adds .7z, .lz4 and .tgz but not xz after 28 existing
    // entries, and RobotName adds a tenth name.
    EXPECT_TRUE(row.check()) << row.text;
    EXPECT_EQ(err, "") << row.text;
  }
  // Unset so that later tests read paths with the variables not set.
  unsetenv("KVCFG_T");
  unsetenv("KVCFG_D");
}

TEST_F(KeywordTest, StatusLineClockAndLogoHaveOneSettingEachWhateverTheWord) {
  // The documented words and their aliases set the very flags the status
  // line follows; each word alone turns its own part off and on again.
  struct Case {
    const char* word;
    bool clock;  // else the logo
  };
  // The lower- and upper-case forms show that the lookup ignores case for these words too.
  for (const Case c : {Case{"StatuslineClock", true}, Case{"DisplaySwitch1", true}, Case{"statuslineclock", true},
                       Case{"StatuslineLogo", false}, Case{"DisplaySwitch2", false}, Case{"STATUSLINELOGO", false}}) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(readCfg(std::string(c.word) + " No\n"), "");
    EXPECT_EQ(config().statusClock(), !c.clock);
    EXPECT_EQ(config().statusLogo(), c.clock);
    EXPECT_EQ(config().globalSwitches, 0xFF) << "no other setting changes";
    // Both lines are in one file: the later Yes must undo the earlier No. Each readCfg starts
    // fresh, so a Yes read on its own would prove nothing.
    EXPECT_EQ(readCfg(std::string(c.word) + " No\n" + c.word + " Yes\n"), "");
    EXPECT_TRUE(config().statusClock());
    EXPECT_TRUE(config().statusLogo());
  }
}

TEST_F(KeywordTest, EveryTableEntryIsCoveredByARow) {
  // The words of the rows, found through the tables and aliases, reach
  // every keyword of every table.
  std::set<KeywordAction> reached;
  for (const Row& row : kRows) {
    std::string_view text = row.text;
    while (!text.empty()) {
      const std::size_t nl = text.find('\n');
      const std::string_view line = text.substr(0, nl);
      // The keyword is the text up to the first blank, or the whole line. Words findKeyword does
      // not know give null and are skipped.
      if (KeywordAction a = findKeyword(line.substr(0, line.find(' ')))) reached.insert(a);
      // After the last line, find gives npos, and the empty view ends the loop.
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
  }
  // Letters past X have empty tables, as the sorted-tables test requires, so going on to Z checks
  // nothing more.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    for (const Keyword& k : keywordTable(letter)) {
      // The letter and the hash in hex name an entry that no row reaches.
      EXPECT_TRUE(reached.count(k.action)) << letter << " " << std::hex << k.crc;
    }
  }
}

TEST(KeywordTables, SortedUniqueAndOnlyForTheirLetters) {
  std::size_t total = 0;
  // Printable ASCII 32 to 126: every letter outside A to X, and B itself, must have an empty
  // table.
  for (char letter = ' '; letter < 127; ++letter) {
    const auto table = keywordTable(letter);
    if (letter < 'A' || letter > 'X' || letter == 'B') {
      EXPECT_TRUE(table.empty()) << letter;
    }
    // Strictly rising hashes mean each table is sorted and no two keywords of one letter share a
    // hash, so a hash finds at most one entry.
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].crc, table[i].crc) << letter;
    total += table.size();
  }
  // The documentation test compares its count of keyword rows with the same table total, so it
  // must find exactly this many.
  EXPECT_EQ(total, 132u);
}

TEST(KeywordTables, AliasesAreReadableAndNeverShadowAKeyword) {
  for (const KeywordAlias& a : keywordAliases()) {
    // The alias is only consulted when the hash finds nothing.
    const char letter = toUpperAscii(a.word[0]);
    // If the alias hashed to an entry of its letter, the hash lookup would return that entry and
    // the alias would never be used.
    for (const Keyword& k : keywordTable(letter)) EXPECT_NE(k.crc, keywordHash(a.word)) << a.word;
    EXPECT_NE(findKeyword(a.word), nullptr) << a.word;
    // The alias must work in upper case too, so alias matching ignores case.
    EXPECT_EQ(findKeyword(upperAscii(a.word)), findKeyword(a.word)) << a.word;
  }
}

TEST(KeywordTables, WordsAreFoundByHashInAnyCase) {
  // Any word with the right hash and first letter is the keyword.
  EXPECT_NE(findKeyword("ADDRESS"), nullptr);
  EXPECT_EQ(findKeyword("address"), findKeyword("Address"));
  EXPECT_EQ(findKeyword("aka"), findKeyword("Address"));  // two words, one action
  EXPECT_EQ(findKeyword("Bogus"), nullptr);
  // The same number that the Kvnc nodelist row and the sample configuration expect in
  // nodelistKind.
  EXPECT_EQ(valueHash("kvnc"), 0xE4F6);
  EXPECT_EQ(valueHash("Echo"), keywordHash("ECHO"));
}

}  // namespace
