// The importers of text area lists: AREAS.BBS, bbtarea.ini, the text
// tosser configuration and the Squish configuration. One table per format:
// the korved.cfg lines around the import, the tosser file, and the areas,
// addresses and messages it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/config/arealist.h"
#include "editor/config/settings.h"
#include "tests/config/config_fixture.h"
#include "tests/import/import_support.h"

namespace {

using importtest::addressTexts;
using importtest::describeAll;

// One import case: the korved.cfg text, the tosser file's content, and the area lines, address
// list and reports it must give.
struct Case {
  const char* name;
  std::string before;  // korved.cfg lines before the import
  std::string file;    // the tosser file
  std::vector<std::string> areas;
  std::vector<std::string> addresses;
  std::string err;     // "@" stands for the tosser file's path
};

class TextImport : public ConfigTest {
 protected:
  // Writes the case's file as name (below a directory for the directory
  // formats), imports it with word and checks the outcome.
  void check(const Case& c, const std::string& word, const std::string& name, bool directory = false) {
    SCOPED_TRACE(c.name);
    // writeFile returns the full path, which replaces "@" in the expected reports.
    const std::string file = writeFile(name, c.file);
    // Directory formats get the folder with a trailing separator and must find the file there by
    // its name.
    const std::string arg = directory ? (dir() / "tosser/").string() : file;
    const std::string err = readCfg(c.before + "AreaFile " + word + " " + arg + "\n");
    std::string want = c.err;
    // Replaces every "@", because one case may expect several reports.
    for (std::size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, file);
    EXPECT_EQ(err, want);
    EXPECT_EQ(describeAll(), c.areas);
    EXPECT_EQ(addressTexts(), c.addresses);
  }
};

TEST_F(TextImport, AreasBbs) {
  // Expected: a first line with "!" inside is a header, and ";" lines and trailing comments are
  // dropped. "!" and "$" prefixes give types 13 and 14, and a number gives a Hudson board on
  // HudsonPath. "P" lines, "#" lines and a lone location give no area. AkaMatch turns 2:5020/99
  // into 2:5020/1.7, while 1:2/3 stays.
  const Case cases[] = {
      {"every location, the address through the aka rules, the header line and pass-through areas",
       "Address 2:5020/1\nAkaMatch 2:5020/* 2:5020/1.7\nHudsonPath /bbs/hmb/\n",
       "My BBS of old ! John Sysop\n"
       "; a comment\n"
       "!/fido/jam/talk FIDO.TALK 2:5020/99\n"
       "$/fido/sq/dev FIDO.DEV 1:2/3\n"
       "12 HUDSON.TWELVE\n"
       "/fido/msg/local/ LOCAL.MSG ; comment after the line\n"
       "P/fido/pass PASS.P\n"
       "#/fido/pass PASS.HASH\n"
       "#PASS.CRASHEXPORT\n"
       "/only/a/location\n",
       {"FIDO.TALK|FIDO.TALK|/fido/jam/talk|0||13|2:5020/1.7|",
        "FIDO.DEV|FIDO.DEV|/fido/sq/dev|0||14|1:2/3|",
        "HUDSON.TWELVE|HUDSON.TWELVE|/bbs/hmb|12||12|2:5020/1|",
        "LOCAL.MSG|LOCAL.MSG|/fido/msg/local|0||11|2:5020/1|"},
       {"2:5020/1"},
       ""},
      {"a first line without '!' inside is an area like any other",
       "Address 2:5020/1\n", "!/fido/jam/first FIRST\n/fido/second SECOND\n",
       {"FIRST|FIRST|/fido/jam/first|0||13|2:5020/1|", "SECOND|SECOND|/fido/second|0||11|2:5020/1|"},
       {"2:5020/1"},
       ""},
      {"boards outside 1-200 are refused like defined ones; duplicates are reported",
       "HudsonPath /h\n", "0 ZERO\n201 BIG\n200 MAX\n1 MAX\n",
       {"MAX|MAX|/h|200||12|0/0|"},
       {},
       "@: invalid value 0 in line 1.\n@: invalid value 201 in line 2.\nArea MAX is already defined.\n"},
  };
  // The third case has no Address line, so its area carries 0/0 and no address is listed.
  for (const Case& c : cases) check(c, "AreasBbs", "areas.bbs");
}

TEST_F(TextImport, BbtArea) {
  // Expected: a section head with leading blanks counts, and keys match in any case. GROUP=Fun
  // gives F and MAINAKA sets the address. Unknown keys are ignored, and a section with an unknown
  // BASETYP gives no area.
  const Case cases[] = {
      {"every key; the first DESC, PATH and ORIGIN count; sections without BASETYP are dropped",
       "Address 2:5020/1\nHudsonPath /hmb\n",
       "; bbtarea.ini\n"
       "  [FIDO.JAM]\n"
       "DESC= Jam area\nDESC=second\nPATH=/b/jam/\nPATH=/other\nBASETYP=J\nGROUP=Fun\nTYP=E\n"
       "MAINAKA=2:5020/1.4\nORIGIN=Our origin\nORIGIN=later\nUNKNOWN=x\n"
       "[NO.BASETYP]\nDESC=dropped\nPATH=/b/x\nTYP=E\n"
       "[NET]\nbasetyp=n\npath=/b/net\ntyp=N\n"
       "[HUDSON]\nBASETYP=H\nNR=17\nTYP=x\n"
       "[SQUISH]\nBASETYP=S\nPATH=/b/sq\n"
       "[BAD.TYPE]\nBASETYP=X\nPATH=/b/bad\n",
       {"FIDO.JAM|Jam area|/b/jam|0|F|13|2:5020/1.4|Our origin", "NET|NET|/b/net|0||21|2:5020/1|",
        "HUDSON|HUDSON|/hmb|17||32|2:5020/1|", "SQUISH|SQUISH|/b/sq|0||34|2:5020/1|"},
       {"2:5020/1"},
       ""},
  };
  // The file name is upper case inside the tosser folder, and the folder is what gets passed.
  for (const Case& c : cases) check(c, "BbtArea", "tosser/BBTAREA.INI", true);
}

TEST_F(TextImport, TextTosserConfiguration) {
  // Expected: a bare "address" adds nothing and trailing blanks are dropped. A Passthrough area
  // and one with no third word (SHORT) give no area. Tabs separate words as blanks do, and only an
  // area with -a has an address.
  const Case cases[] = {
      {"addresses, the Hudson directory and every area keyword",
       "",
       "# comment\n"
       "Address 2:5020/1\naddress\nADDRESS 2:5020/1.3@fidonet   \n"
       "MsgBaseDir /var/hmb\n"
       "NetmailArea NETMAIL /fido/net -a 2:5020/1.3\n"
       "EchoArea FIDO.SQ /fido/sq Squish\n"
       "EchoArea FIDO.PASS Passthrough -a 2:5020/1\n"
       "LocalArea LOC /fido/loc x\n"
       "BadArea BAD\t/fido/bad\tx\n"
       "DupeArea DUPES /fido/dupes -b Jam\n"
       "EchoArea SHORT /fido/short\n",
       // Without -a an area has address zero, not the first address.
       {"NETMAIL|NETMAIL|/fido/net|0||21|2:5020/1.3|", "FIDO.SQ|FIDO.SQ|/fido/sq|0||14|0/0|",
        "LOC|LOC|/fido/loc|0||31|0/0|", "BAD|BAD|/fido/bad|0||31|0/0|", "DUPES|DUPES|/fido/dupes|0||31|0/0|"},
       {"2:5020/1", "2:5020/1.3@fidonet"},
       ""},
  };
  for (const Case& c : cases) check(c, "FidoConf", "fido.cfg");
  // MsgBaseDir is expected to set the configuration's Hudson directory.
  EXPECT_EQ(config().hudsonDir, "/var/hmb");
}

TEST_F(TextImport, SquishConfiguration) {
  // Expected: -$ gives type 14 and -$g a group, while other areas get group A. -p sets the address
  // and -0 drops FIDO.OFF. Local, Bad and Dupe areas all give 31, and "Origin" and a bare
  // "EchoArea" give nothing.
  const Case cases[] = {
      {"kinds, formats, groups, the -p address and -0",
       "Address 2:5020/1\n",
       "NetArea NETMAIL /sq/net -f\n"
       "EchoArea FIDO.SQ /sq/fido -$ -$gB ; the edge case\n"
       "EchoArea FIDO.MSG /sq/msg -p2:5020/1.9\n"
       "EchoArea FIDO.OFF /sq/off -$ -0\n"
       "LocalArea LOC /sq/loc -$ -f\n"
       "BadArea BAD /sq/bad\nDupeArea DUPES /sq/dupes\n"
       "Origin text\nEchoArea\n",
       {"NETMAIL|NETMAIL|/sq/net|0|A|21|2:5020/1|", "FIDO.SQ|FIDO.SQ|/sq/fido|0|B|14|2:5020/1|",
        "FIDO.MSG|FIDO.MSG|/sq/msg|0|A|11|2:5020/1.9|", "LOC|LOC|/sq/loc|0|A|31|2:5020/1|",
        "BAD|BAD|/sq/bad|0|A|31|2:5020/1|", "DUPES|DUPES|/sq/dupes|0|A|31|2:5020/1|"},
       {"2:5020/1"},
       ""},
  };
  for (const Case& c : cases) check(c, "Squish", "squish.cfg");
}

TEST_F(TextImport, MissingFilesAreReported) {
  // Every import word, directory formats included, must begin its report with the missing path and
  // leave the area list empty.
  for (const char* word : {"AreasBbs", "BbtArea", "FidoConf", "Squish", "Husky", "CrashMail", "FrontDoor",
                           "FastEcho", "FMail", "GEcho", "IMail", "WaterGate"}) {
    const std::string missing = (dir() / "missing").string();
    const std::string err = readCfg(std::string("AreaFile ") + word + " " + missing + "\n");
    // rfind at position 0 checks only that the report starts with this text, so a format may add
    // more after the path.
    EXPECT_EQ(err.rfind("Cannot read the file " + missing, 0), 0u) << word << ": " << err;
    EXPECT_TRUE(areaList().areas.empty()) << word;
  }
}

}  // namespace
